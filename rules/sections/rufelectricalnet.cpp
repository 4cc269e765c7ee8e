#include "rules/sections/rufelectricalnet.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

const char *const topologyWords[] = {"DAISYCHAIN", "DATABUS", "DIFFPAIR", "FREE",  "REMOTESTAR",
                                     "SERIESTERM", "STAR",    "USER",     "HTREE", "NULL"};

using Limit = rufNetLimit<rufElectricalNet>;

const Limit limits[] = {
    {"maxleng", "maxleng", &rufElectricalNet::maxleng},
    {"minleng", "minleng", &rufElectricalNet::minleng},
    {"maximpedance", "maximpedance", &rufElectricalNet::maximpedance},
    {"minimpedance", "minimpedance", &rufElectricalNet::minimpedance},
    {"pinpairmaxdelay", "pinpairmaxdelay", &rufElectricalNet::pinpairmaxdelay},
    {"pinpairmindelay", "pinpairmindelay", &rufElectricalNet::pinpairmindelay},
    {"maxstub", "maxstub", &rufElectricalNet::maxstub},
    {"calcmaxstub", "calcmaxstub", &rufElectricalNet::calcmaxstub},
    {"maxxtalk", "maxxtalk", &rufElectricalNet::maxxtalk},
    {"maxovershoot", "maxovershoot", &rufElectricalNet::maxovershoot},
    {"calcmaxcharimp", "calcmaxcharimp", &rufElectricalNet::calcmaxcharimp},
    {"calcmincharimp", "calcmincharimp", &rufElectricalNet::calcmincharimp},
    {"calcmaxxtalk", "calcmaxxtalk", &rufElectricalNet::calcmaxxtalk},
    {"calcmaxovershoot", "calcmaxovershoot", &rufElectricalNet::calcmaxovershoot},
    {"samelngtlc", "samelengtlc", &rufElectricalNet::samelengtlc},
    {"pinpairmaxleng", "pinpairmaxleng", &rufElectricalNet::pinpairmaxleng},
    {"pinpairminleng", "pinpairminleng", &rufElectricalNet::pinpairminleng},
    {"shieldgap", "shieldgap", &rufElectricalNet::shieldgap},
    {"period", "period", &rufElectricalNet::period},
    {"riesetime", "risetime", &rufElectricalNet::risetime},
    {"voltamplitude", "voltamplitude", &rufElectricalNet::voltamplitude},
};

// The order in which the writer puts the limits.
const char *const limitWriteOrder[] = {
    "maxleng",        "minleng",        "maxstub",         "maximpedance", "minimpedance",
    "maxxtalk",       "maxovershoot",   "calcmaxcharimp",  "calcmaxxtalk", "calcmaxovershoot",
    "calcmincharimp", "calcmaxstub",    "pinpairmaxdelay", "samelengtlc",  "pinpairmindelay",
    "pinpairmaxleng", "pinpairminleng", "shieldgap",       "period",       "risetime",
    "voltamplitude"};

// The limits of an electrical-net pin pair: ".ruf" keyword and XML attribute alike.
struct PairLimit
{
    const char *name;
    double rufEnetPinPair::*member;
};

const PairLimit pairLimits[] = {
    {"maxleng", &rufEnetPinPair::maxleng},           {"minleng", &rufEnetPinPair::minleng},
    {"maxdelay", &rufEnetPinPair::maxdelay},         {"mindelay", &rufEnetPinPair::mindelay},
    {"maximpedance", &rufEnetPinPair::maximpedance}, {"minimpedance", &rufEnetPinPair::minimpedance},
};

} // namespace

QString topologyStyleName(int code)
{
    if (code < rufTopologyDaisyChain || code > rufTopologyNull)
        return QString();
    return QLatin1String(topologyWords[code - rufTopologyDaisyChain]);
}

int topologyStyleCode(QStringView word)
{
    for (int i = 0; i <= rufTopologyNull - rufTopologyDaisyChain; ++i) {
        if (word == QLatin1String(topologyWords[i]))
            return rufTopologyDaisyChain + i;
    }
    return 0;
}

bool rufPinPairEnd::parse(rufCbParse *parser)
{
    if (!readHead(parser, netName))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("functerm"))
            readPinOfFuncTerm(parser, funcTerm.functionid, funcTerm.terminal);
        else if (keyword == QLatin1String("junction"))
            junction = parser->readValueText();
        else if (keyword == QLatin1String("junctionvia"))
            junctionVia = parser->readValueText();
        else
            parser->skipList();
    }
    return true;
}

void rufPinPairEnd::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!readText(attributes, "junction", junction))
        readText(attributes, "junctionvia", junctionVia);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("functerm")) {
            const QXmlStreamAttributes pin = xml.attributes();
            funcTerm.functionid = pin.value(QLatin1String("comp")).toString();
            funcTerm.terminal = pin.value(QLatin1String("pin")).toString();
        }
        xml.skipCurrentElement();
    }
}

void rufPinPairEnd::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("net"));
    if (rufXml::isWritten(junction))
        xml.writeAttribute(QStringLiteral("junction"), rufXml::safeText(junction));
    else if (rufXml::isWritten(junctionVia))
        xml.writeAttribute(QStringLiteral("junctionvia"), rufXml::safeText(junctionVia));
    if (!funcTerm.functionid.isEmpty()) {
        xml.writeStartElement(QStringLiteral("functerm"));
        xml.writeAttribute(QStringLiteral("comp"), rufXml::safeText(funcTerm.functionid));
        xml.writeAttribute(QStringLiteral("pin"), rufXml::safeText(funcTerm.terminal));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool rufEnetPinPair::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        bool known = false;
        for (const PairLimit &limit : pairLimits) {
            if (keyword == QLatin1String(limit.name)) {
                this->*limit.member = parser->readValueDouble();
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (keyword == QLatin1String("net")) {
            rufPinPairEnd end;
            end.parse(parser);
            rufPinPairEnd::place(end, end1, end2);
        } else if (keyword == QLatin1String("tracerulestack")) {
            tracerulestack = parser->readValueText();
        } else if (rufProperty::isPropertyName(keyword)) {
            parseProperty(parser, properties);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufEnetPinPair::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const PairLimit &limit : pairLimits)
        readDouble(attributes, limit.name, this->*limit.member);
    readText(attributes, "tracerulestack", tracerulestack);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("net")) {
            rufPinPairEnd end;
            end.readXml(xml);
            rufPinPairEnd::place(end, end1, end2);
        } else if (rufProperty::isPropertyName(xml.name())) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufEnetPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetpinpair"));
    Attributes attributes;
    attributes.textIfSet("tracerulestack", tracerulestack);
    attributes.numberIfSet("maxleng", maxleng);
    attributes.numberIfSet("minleng", minleng);
    attributes.numberIfSet("maxdelay", maxdelay);
    attributes.numberIfSet("mindelay", mindelay);
    attributes.numberIfSet("minimpedance", minimpedance);
    attributes.numberIfSet("maximpedance", maximpedance);
    attributes.write(xml);
    end1.writeXml(xml);
    end2.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufElectricalNet::parse(rufCbParse *parser)
{
    if (!readHead(parser, name))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (parseLimit(parser, *this, limits))
            continue;
        if (keyword == QLatin1String("list")) {
            parser->readNameList(netList);
        } else if (keyword == QLatin1String("enetpinpair")) {
            enetPinPair.renew()->parse(parser);
        } else if (keyword == QLatin1String("enetnetclass")) {
            enetNetClass = parser->readValueText();
        } else if (keyword == QLatin1String("stimulus")) {
            stimulus = parser->readValueText();
        } else if (keyword == QLatin1String("maxviacount")) {
            maxViaCount = readValueInt(parser);
        } else if (keyword == QLatin1String("topologystyle")) {
            topologyStyle = topologyStyleCode(parser->readValueText());
        } else if (keyword == QLatin1String("samedelay")) {
            readSwitchNumber(parser, sameDelay, QLatin1String("samedelaytolerance"), sameDelayTolerance);
        } else if (keyword == QLatin1String("pinpairsameleng")) {
            readSwitchNumber(parser, pinPairSameLeng, QLatin1String("samelengthtolerance"),
                             sameLengthTolerance);
        } else if (keyword == QLatin1String("shield")) {
            readSwitchText(parser, shield, QLatin1String("net"), shieldNet);
        } else if (keyword == QLatin1String("rgb")) {
            readRgb(parser, rgb);
        } else if (rufProperty::isPropertyName(keyword)) {
            parseProperty(parser, properties);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufElectricalNet::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    name = attributes.value(QLatin1String("electricalnetname")).toString();
    readText(attributes, "enetnetclass", enetNetClass);
    readText(attributes, "stimulus", stimulus);
    QString word;
    if (readText(attributes, "topologystyle", word))
        topologyStyle = topologyStyleCode(word);
    rufNetForms::readInt(attributes, "maxviacount", maxViaCount);
    for (const Limit &limit : limits)
        readDouble(attributes, limit.name, this->*limit.member);
    readRgb(attributes, rgb);

    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("samedelay")) {
            const QXmlStreamAttributes same = xml.attributes();
            sameDelay = switchOf(same);
            sameDelayTolerance = same.value(QLatin1String("samedelaytolerance")).toDouble();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("pinpairsameleng")) {
            const QXmlStreamAttributes same = xml.attributes();
            pinPairSameLeng = switchOf(same);
            sameLengthTolerance = same.value(QLatin1String("samelengthtolerance")).toDouble();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("shield")) {
            const QXmlStreamAttributes shieldAttributes = xml.attributes();
            shield = switchOf(shieldAttributes);
            readText(shieldAttributes, "net", shieldNet);
            xml.skipCurrentElement();
        } else if (element == QLatin1String("list")) {
            netList.append(rufXml::readNameList(xml));
        } else if (element == QLatin1String("enetpinpair")) {
            enetPinPair.renew()->readXml(xml);
        } else if (rufProperty::isPropertyName(element)) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufElectricalNet::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("electricalnet"));
    Attributes attributes;
    attributes.text("electricalnetname", name);
    attributes.textIfSet("enetnetclass", enetNetClass);
    attributes.textIfSet("stimulus", stimulus);
    attributes.textIfSet("topologystyle", topologyStyleName(topologyStyle));
    attributes.countIfSet("maxviacount", maxViaCount);
    for (const char *limitName : limitWriteOrder) {
        for (const Limit &limit : limits) {
            if (qstrcmp(limit.name, limitName) == 0)
                attributes.numberIfSet(limit.name, this->*limit.member);
        }
    }
    attributes.rgb(rgb, false);
    attributes.write(xml);
    if (sameDelay)
        writeSwitchElement(xml, "samedelay", "samedelaytolerance", sameDelayTolerance);
    if (pinPairSameLeng)
        writeSwitchElement(xml, "pinpairsameleng", "samelengthtolerance", sameLengthTolerance);
    if (shield) {
        xml.writeStartElement(QStringLiteral("shield"));
        xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
        if (rufXml::isWritten(shieldNet))
            xml.writeAttribute(QStringLiteral("net"), rufXml::safeText(shieldNet));
        xml.writeEndElement();
    }
    writeNameList(xml, "list", netList);
    if (enetPinPair)
        enetPinPair->writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
