#include "rules/sections/rufenetbus.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

struct Limit
{
    const char *name; // ".ruf" keyword and XML attribute
    double rufEnetBus::*member;
};

// In the order the writer puts them.
const Limit limits[] = {
    {"maxcharimp", &rufEnetBus::maxcharimp},           {"maxxtalk", &rufEnetBus::maxxtalk},
    {"pinpairmaxdelay", &rufEnetBus::pinpairmaxdelay}, {"pinpairmaxleng", &rufEnetBus::pinpairmaxleng},
    {"samelengtlc", &rufEnetBus::samelengtlc},         {"maxovershoot", &rufEnetBus::maxovershoot},
    {"mincharimp", &rufEnetBus::mincharimp},           {"pinpairmindelay", &rufEnetBus::pinpairmindelay},
    {"pinpairminleng", &rufEnetBus::pinpairminleng},
};

struct NameList
{
    const char *name; // ".ruf" keyword and XML element
    QStringList rufEnetBus::*member;
};

const NameList nameLists[] = {
    {"electricalnetlist", &rufEnetBus::electricalNetList},
    {"enetpathlist", &rufEnetBus::enetPathList},
    {"pinpairgrouplist", &rufEnetBus::pinPairGroupList},
};

} // namespace

bool rufEnetBus::parse(rufCbParse *parser)
{
    if (!readHead(parser, enetBusId))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        bool known = false;
        for (const Limit &limit : limits) {
            if (keyword == QLatin1String(limit.name)) {
                this->*limit.member = parser->readValueDouble();
                known = true;
                break;
            }
        }
        for (const NameList &list : nameLists) {
            if (!known && keyword == QLatin1String(list.name)) {
                readInnerNameList(parser, this->*list.member);
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (keyword == QLatin1String("samedelay"))
            readSwitchNumber(parser, sameDelay, QLatin1String("samedelaytolerance"), sameDelayTolerance);
        else if (keyword == QLatin1String("stimulus"))
            stimulus = parser->readValueText();
        else if (keyword == QLatin1String("comment"))
            comment = parser->readValueText();
        else if (rufProperty::isPropertyName(keyword))
            parseProperty(parser, properties);
        else
            parser->skipList();
    }
    return true;
}

void rufEnetBus::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    enetBusId = attributes.value(QLatin1String("enetbusid")).toString();
    if (attributes.hasAttribute(QLatin1String("stimulus")))
        stimulus = attributes.value(QLatin1String("stimulus")).toString();
    if (attributes.hasAttribute(QLatin1String("comment")))
        comment = attributes.value(QLatin1String("comment")).toString();
    for (const Limit &limit : limits) {
        if (attributes.hasAttribute(QLatin1String(limit.name)))
            this->*limit.member = attributes.value(QLatin1String(limit.name)).toDouble();
    }
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        bool known = false;
        for (const NameList &list : nameLists) {
            if (element == QLatin1String(list.name)) {
                (this->*list.member).append(rufXml::readNameList(xml));
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (element == QLatin1String("samedelay")) {
            const QXmlStreamAttributes same = xml.attributes();
            sameDelay = switchOf(same);
            sameDelayTolerance = same.value(QLatin1String("samedelaytolerance")).toDouble();
            xml.skipCurrentElement();
        } else if (rufProperty::isPropertyName(element)) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufEnetBus::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetbus"));
    Attributes attributes;
    attributes.text("enetbusid", enetBusId);
    attributes.textIfSet("stimulus", stimulus);
    attributes.textIfSet("comment", comment);
    for (const Limit &limit : limits)
        attributes.numberIfSet(limit.name, this->*limit.member);
    attributes.write(xml);
    for (const NameList &list : nameLists)
        writeNameList(xml, list.name, this->*list.member);
    if (sameDelay)
        writeSwitchElement(xml, "samedelay", "samedelaytolerance", sameDelayTolerance);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
