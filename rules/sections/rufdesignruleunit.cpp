#include "rules/sections/rufdesignruleunit.h"

#include "rules/rufcbparse.h"
#include "rules/sections/rufdiffpairstackgrouping.h"
#include "rules/sections/rufsectionread.h"

namespace {

using UnitField = rufField<rufDesignRuleUnit>;
using U = rufDesignRuleUnit;

// The name is the unit's first value in the rule file; the entry lists are written in table order.
const UnitField unitFields[] = {
    UnitField::text(nullptr, "designruleunitname", &U::name).writtenAlways(),
    rufEntryListField<&U::clearances, rufEntryNames::clearance>(),
    rufEntryListField<&U::sameNetClearances, rufEntryNames::sameNetClearance>(),
    rufEntryListField<&U::innerNetClearances, rufEntryNames::innerNetClearance>(),
    rufEntryListField<&U::innerCompClearances, rufEntryNames::innerCompClearance>(),
    rufEntryListField<&U::padstackClearances, rufEntryNames::padstackClearance>(),
    rufEntryListField<&U::padstackSameNetClearances, rufEntryNames::padstackSameNetClearance>(),
};

using GroupingField = rufField<rufDiffPairStackGrouping>;

// The switch is the list's first value in the rule file.
const GroupingField groupingFields[] = {
    GroupingField::flag(nullptr, "grouping", &rufDiffPairStackGrouping::grouping).writtenAlways(),
    GroupingField::text("separator", "separator", &rufDiffPairStackGrouping::separator).writtenAlways(),
};

} // namespace

bool rufDesignRuleUnit::parse(rufCbParse *parser)
{
    rufSectionRead::named(parser, name, [&] {
        if (!rufFields::parse(parser, *this, unitFields))
            parser->skipList();
    });
    return true;
}

void rufDesignRuleUnit::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, unitFields);
}

void rufDesignRuleUnit::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("designruleunit"), *this, unitFields);
}

bool rufDiffPairStackGrouping::parse(rufCbParse *parser)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                grouping = parser->token == QLatin1String("ON");
        },
        [&] {
            if (!rufFields::parse(parser, *this, groupingFields, rufSectionRead::fieldForms))
                parser->skipList();
        });
    return true;
}

void rufDiffPairStackGrouping::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, groupingFields);
}

void rufDiffPairStackGrouping::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("diffpairdesignrulestackgrouping"), *this, groupingFields);
}
