#include "rules/sections/rufpinpairgroupgroup.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

using R = rufPinPairGroupGroup;
using Field = rufField<R>;

// In the order the writer puts them; the name is the one after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "pinpairgrpgrpname", &R::name).writtenAlways(),
    Field::nameList("list", "pinpairgrplist", &R::list),
    Field::switchNumber("sameleng", "sameleng", &R::sameLeng, "samelengtolerance", "samelengtolerance",
                        &R::sameLengthTolerance),
    Field::properties(&R::properties),
};

} // namespace

bool rufPinPairGroupGroup::parse(rufCbParse *parser)
{
    if (readHead(parser, name))
        rufFields::parseLists(parser, *this, fields);
    return true;
}

void rufPinPairGroupGroup::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, fields);
}

void rufPinPairGroupGroup::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("pinpairgroupgroup"), *this, fields);
}
