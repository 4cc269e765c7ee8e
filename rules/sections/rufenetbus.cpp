#include "rules/sections/rufenetbus.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

using R = rufEnetBus;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "enetbusid", &R::enetBusId).writtenAlways(),
    Field::text("stimulus", "stimulus", &R::stimulus),
    Field::text("comment", "comment", &R::comment),
    Field::number("maxcharimp", "maxcharimp", &R::maxcharimp),
    Field::number("maxxtalk", "maxxtalk", &R::maxxtalk),
    Field::number("pinpairmaxdelay", "pinpairmaxdelay", &R::pinpairmaxdelay),
    Field::number("pinpairmaxleng", "pinpairmaxleng", &R::pinpairmaxleng),
    Field::number("samelengtlc", "samelengtlc", &R::samelengtlc),
    Field::number("maxovershoot", "maxovershoot", &R::maxovershoot),
    Field::number("mincharimp", "mincharimp", &R::mincharimp),
    Field::number("pinpairmindelay", "pinpairmindelay", &R::pinpairmindelay),
    Field::number("pinpairminleng", "pinpairminleng", &R::pinpairminleng),
    Field::nameList("electricalnetlist", "electricalnetlist", &R::electricalNetList).readWholeList(),
    Field::nameList("enetpathlist", "enetpathlist", &R::enetPathList).readWholeList(),
    Field::nameList("pinpairgrouplist", "pinpairgrouplist", &R::pinPairGroupList).readWholeList(),
    Field::switchNumber("samedelay", "samedelay", &R::sameDelay, "samedelaytolerance", "samedelaytolerance",
                        &R::sameDelayTolerance),
    Field::properties(&R::properties),
};

} // namespace

bool rufEnetBus::parse(rufCbParse *parser)
{
    if (readHead(parser, enetBusId))
        rufFields::parseLists(parser, *this, fields);
    return true;
}

void rufEnetBus::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, fields);
}

void rufEnetBus::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("enetbus"), *this, fields);
}
