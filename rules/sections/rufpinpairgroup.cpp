#include "rules/sections/rufpinpairgroup.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

void readPinXml(QXmlStreamReader &xml, rufFuncTerm &end)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    end.functionid = attributes.value(QLatin1String("comp")).toString();
    end.terminal = attributes.value(QLatin1String("pin")).toString();
    xml.skipCurrentElement();
}

void writePinXml(QXmlStreamWriter &xml, const char *element, const rufFuncTerm &end)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QStringLiteral("comp"), rufXml::safeText(end.functionid));
    xml.writeAttribute(QStringLiteral("pin"), rufXml::safeText(end.terminal));
    xml.writeEndElement();
}

using BaseField = rufField<rufBasePinPair>;
using ListField = rufField<rufPinPairList>;
using GroupField = rufField<rufPinPairGroup>;

const BaseField baseFields[] = {
    BaseField::record<&rufBasePinPair::netPinPair>("net", "net"),
    BaseField::record<&rufBasePinPair::enetPair>("enetpair", "enetpair"),
    BaseField::record<&rufBasePinPair::electricalNet>("electricalnet", "electricalnet"),
};

// Element "basepinpair" when there is a base pin pair.
const rufFieldHooks<rufPinPairList> basePinPairHooks = {
    [](rufPinPairList &list, rufCbParse *parser) { list.basePinPair.renew()->parse(parser); },
    nullptr,
    nullptr,
    [](rufPinPairList &list, rufXmlIn &xml) { list.basePinPair.renew()->readXml(xml.stream()); },
    [](const rufPinPairList &list, QXmlStreamWriter &xml) {
        if (!list.basePinPair)
            return;
        xml.writeStartElement(QStringLiteral("basepinpair"));
        list.basePinPair->writeChildrenXml(xml);
        xml.writeEndElement();
    },
};

const ListField listFields[] = {
    ListField::list<&rufPinPairList::netPinPairs>("net", "net"),
    ListField::list<&rufPinPairList::enetPairs>("enetpair", "enetpair"),
    ListField::keyed<&rufPinPairList::electricalNets, &rufElectricalNet::name>("electricalnet",
                                                                               "electricalnet"),
    ListField::custom("basepinpair", "basepinpair", basePinPairHooks).asElement(),
};

// In the order the writer puts them; the name is also the name after the keyword in the rule file.
const GroupField groupFields[] = {
    GroupField::text("pinpairgroupname", "pinpairgroupname", &rufPinPairGroup::name).writtenAlways(),
    GroupField::number("pinpairmaxdelay", "pinpairmaxdelay", &rufPinPairGroup::pinpairmaxdelay),
    GroupField::number("pinpairmaxleng", "pinpairmaxleng", &rufPinPairGroup::pinpairmaxleng),
    GroupField::number("maxleng", "maxleng", &rufPinPairGroup::maxleng),
    GroupField::number("minleng", "minleng", &rufPinPairGroup::minleng),
    GroupField::number("maxrelativelength", "maxrelativelength", &rufPinPairGroup::maxrelativelength)
        .writtenAlways(),
    GroupField::number("minrelativelength", "minrelativelength", &rufPinPairGroup::minrelativelength)
        .writtenAlways(),
    GroupField::number("pinpairmindelay", "pinpairmindelay", &rufPinPairGroup::pinpairmindelay),
    GroupField::number("pinpairminleng", "pinpairminleng", &rufPinPairGroup::pinpairminleng),
    GroupField::record<&rufPinPairGroup::pinPairList>("pinpairlist", "pinpairlist"),
    GroupField::properties(&rufPinPairGroup::properties),
    GroupField::switchNumber("samedelay", "samedelay", &rufPinPairGroup::sameDelay, "samedelaytolerance",
                             "samedelaytolerance", &rufPinPairGroup::sameDelayTolerance),
    GroupField::switchNumber("sameleng", "sameleng", &rufPinPairGroup::sameLeng, "samelengthtolerance",
                             "samelengtolerance", &rufPinPairGroup::sameLengthTolerance),
};

} // namespace

bool rufNetPinPair::parse(rufCbParse *parser)
{
    if (!readHead(parser, netName))
        return true;
    while (parser->nextKeyword()) {
        if (parser->token != QLatin1String("pinpair")) {
            parser->skipList();
            continue;
        }
        // The first pin fills end1 (while it has no component), the second end2; the pin pair is then
        // complete and further lists in it are passed over.
        bool complete = false;
        while (parser->nextKeyword()) {
            if (parser->token != QLatin1String("functerm") || complete) {
                parser->skipList();
                continue;
            }
            rufFuncTerm pin;
            readPinOfFuncTerm(parser, pin.functionid, pin.terminal);
            if (end1.functionid.isEmpty()) {
                end1 = pin;
            } else {
                end2 = pin;
                complete = true;
            }
        }
    }
    return true;
}

void rufNetPinPair::readXml(QXmlStreamReader &xml)
{
    netName = xml.attributes().value(QLatin1String("netname")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("pin1"))
            readPinXml(xml, end1);
        else if (xml.name() == QLatin1String("pin2"))
            readPinXml(xml, end2);
        else
            xml.skipCurrentElement();
    }
}

void rufNetPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("net"));
    xml.writeAttribute(QStringLiteral("netname"), rufXml::safeText(netName));
    writePinXml(xml, "pin1", end1);
    writePinXml(xml, "pin2", end2);
    xml.writeEndElement();
}

bool rufBasePinPair::parse(rufCbParse *parser)
{
    bool known = true;
    while (parser->nextKeyword()) {
        if (!rufFields::parse(parser, *this, baseFields)) {
            parser->skipList();
            known = false;
        }
    }
    return known;
}

void rufBasePinPair::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, baseFields);
}

void rufBasePinPair::writeChildrenXml(QXmlStreamWriter &xml) const
{
    rufFields::writeChildren(xml, *this, baseFields);
}

const rufCodec<rufPinPairList> rufPinPairList::codec = rufFields::codec<listFields>("pinpairlist");

const rufCodec<rufPinPairGroup> rufPinPairGroup::codec =
    rufFields::codec<groupFields>("pinpairgroup").withHead([](rufPinPairGroup &record, rufCbParse *parser) {
        return readHead(parser, record.name);
    });
