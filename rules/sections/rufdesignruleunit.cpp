/*
 * Reads and writes design-rule units and the differential-pair stack grouping through field
 * tables. Each codec takes its XML form from its table, while its rule-file parse is written here.
 * A unit takes its first value as the name and offers each later sub-list to the table. The
 * grouping takes "ON" as its first value and then reads its sub-lists.
 */
#include "rules/sections/rufdesignruleunit.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/sections/rufdiffpairstackgrouping.h"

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

const rufCodec<rufDesignRuleUnit> rufDesignRuleUnit::codec =
    rufFields::codec<unitFields>("designruleunit").withParse([](U &unit, rufCbParse *parser) {
        // The first value becomes the name; each sub-list no field claims is skipped whole, so the
        // walk stays aligned with the next keyword.
        rufFields::walkNamed(parser, unit.name, [&] {
            if (!rufFields::parse(parser, unit, unitFields))
                parser->skipList();
        });
        // A unit is always accepted, even with no entries or only unknown lists.
        return true;
    });

const rufCodec<rufDiffPairStackGrouping> rufDiffPairStackGrouping::codec =
    rufFields::codec<groupingFields>("diffpairdesignrulestackgrouping")
        .withParse([](rufDiffPairStackGrouping &stackGrouping, rufCbParse *parser) {
            rufFields::walkList(
                parser,
                [&](int index) {
                    // Only the exact word "ON" sets grouping; "on", "OFF" or any other first value
                    // leave it false.
                    if (index == 0)
                        stackGrouping.grouping = parser->token == QLatin1String("ON");
                },
                [&] {
                    // A sub-list the table does not parse is skipped whole, keeping the walk in
                    // step.
                    if (!rufFields::parse(parser, stackGrouping, groupingFields, rufFields::valueForms))
                        parser->skipList();
                });
            // The grouping is always accepted.
            return true;
        });
