#include "rules/sections/rufenetnetclassrule.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

using R = rufEnetNetClassRule;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "enetnetclassid", &R::enetNetClassId).writtenAlways(),
    Field::integer("maxviacount", "maxviacount", &R::maxviacount),
    Field::text("stimulus", "stimulus", &R::stimulus),
    Field::text("comment", "comment", &R::comment),
    Field::number("maxcharimp", "maxcharimp", &R::maxcharimp),
    Field::number("maxxtalk", "maxxtalk", &R::maxxtalk),
    Field::number("pinpairmaxdelay", "pinpairmaxdelay", &R::pinpairmaxdelay),
    Field::number("pinpairmaxleng", "pinpairmaxleng", &R::pinpairmaxleng),
    Field::number("samelngtlc", "samelengtlc", &R::samelengtlc),
    Field::number("maxovershoot", "maxovershoot", &R::maxovershoot),
    Field::number("mincharimp", "mincharimp", &R::mincharimp),
    Field::number("pinpairmindelay", "pinpairmindelay", &R::pinpairmindelay),
    Field::number("pinpairminleng", "pinpairminleng", &R::pinpairminleng),
    Field::number("stublength", "stublength", &R::stublength),
    Field::number("maxenetlength", "maxenetlength", &R::maxenetlength),
    Field::number("minenetlength", "minenetlength", &R::minenetlength),
    Field::number("shieldgap", "shieldgap", &R::shieldgap),
    Field::number("period", "period", &R::period),
    Field::number("risetime", "risetime", &R::risetime),
    Field::number("voltamplitute", "voltamplitude", &R::voltamplitude),
    Field::switchText("shield", "shield", &R::shield, "net", "net", &R::shieldNet),
    Field::switchNumber("samedelay", "samedelay", &R::sameDelay, "samedelaytolerance", "samedelaytolerance",
                        &R::sameDelayTolerance),
    Field::properties(&R::properties),
};

} // namespace

bool rufEnetNetClassRule::parse(rufCbParse *parser)
{
    if (readHead(parser, enetNetClassId))
        rufFields::parseLists(parser, *this, fields);
    return true;
}

void rufEnetNetClassRule::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, fields);
}

void rufEnetNetClassRule::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("enetnetclassrule"), *this, fields);
}
