/*
 * Defines the codecs of the component-group clearance and of the placement, hole, test,
 * solder-resist and build-up-via rules, each from a field table. The placement, hole, test and
 * build-up-via tables include the shared "clearance" row. Placement and build-up-via add further
 * entry lists, and solder-resist wraps its two entry lists in "flow" and "reflow" elements. The
 * group clearance has its own rule-file parse and child readers for its two groups, and writes
 * group2 only when it is set.
 */
#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"
#include "rules/sections/rufbuildupviarule.h"
#include "rules/sections/rufholerule.h"
#include "rules/sections/rufplacementrule.h"
#include "rules/sections/rufsolderresistrule.h"
#include "rules/sections/ruftestrule.h"

namespace {

// Any other word is the last one's code, and the last word is written for any other code.
const rufCodeWord directionWords[] = {
    {rufCompDrcGroup::Narrow, "NARROW"},
    {rufCompDrcGroup::Wide, "WIDE"},
    {rufCompDrcGroup::All, "ALL"},
};
// An unknown layer word gives BothSides, the last code, as with the direction words.
const rufCodeWord placementLayerWords[] = {
    {rufCompDrcGroupClearance::SideA, "A"},
    {rufCompDrcGroupClearance::SideB, "B"},
    {rufCompDrcGroupClearance::BothSides, "BOTH"},
};

using GroupField = rufField<rufCompDrcGroup>;

// The XML form of a group; its rule-file list is read beside the clearance's table.
const GroupField groupFields[] = {
    GroupField::text(nullptr, "compdrcgroupname", &rufCompDrcGroup::name).writtenAlways(),
    GroupField::custom(nullptr, "compdirectionmode",
                       rufFields::wordHooks<rufCompDrcGroup, &rufCompDrcGroup::compDirection, directionWords,
                                            rufCompDrcGroup::All>),
};

using C = rufCompDrcGroupClearance;

using ClearanceField = rufField<C>;

// The distance is the first value in the rule file; the groups are read beside the table.
const ClearanceField clearanceFields[] = {
    ClearanceField::number(nullptr, "distance", &C::distance)
        .inFormat(rufNumberFormat::Fixed5)
        .writtenAlways(),
    ClearanceField::custom("placementlayer", "placementlayer",
                           rufFields::wordHooks<C, &C::placementLayer, placementLayerWords, C::BothSides,
                                                rufFields::firstValueText>),
};

using PlacementField = rufField<rufPlacementRule>;

// Placement rows in write order: the shared clearances, then the height clearances, then the group
// clearances.
const PlacementField placementFields[] = {
    PlacementField::rowsOf<rufClearanceRows>(),
    rufEntryListField<&rufPlacementRule::heightClearances, rufEntryNames::heightClearance>(),
    PlacementField::list<&rufPlacementRule::compDrcGroupClearances>("compdrcgroupclearance",
                                                                    "compdrcgroupclearance"),
};

using HoleField = rufField<rufHoleRule>;

const HoleField holeFields[] = {
    HoleField::number("interstitialholeclearance", "interstitialholeclearance",
                      &rufHoleRule::interstitialHoleClearance),
    HoleField::rowsOf<rufClearanceRows>(),
};

using TestField = rufField<rufTestRule>;

const TestField testFields[] = {
    TestField::number("probegap", "probegap", &rufTestRule::probeGap),
    TestField::rowsOf<rufClearanceRows>(),
};

constexpr char flowName[] = "flow";
constexpr char reflowName[] = "reflow";

// An element Name that holds the "clearance" entries of M; written also when it holds none.
template <auto M, const char *Name>
const rufFieldHooks<rufSolderResistRule> entryGroupHooks = rufFieldHooks<rufSolderResistRule>::element(
    [](rufSolderResistRule &rule, rufCbParse *parser) {
        // Inside "(flow ...)" or "(reflow ...)" only "clearance" sub-lists become entries; others
        // are skipped.
        rufClearanceEntry::parseList(parser, rufEntryNames::clearance, rule.*M);
    },
    [](rufSolderResistRule &rule, rufXmlIn &xml) {
        rufClearanceEntry::readXmlList(xml, rufEntryNames::clearance, rule.*M);
    },
    [](const rufSolderResistRule &rule, QXmlStreamWriter &xml) {
        // Written even when the list is empty, so "<flow/>" appears for a rule without flow
        // clearances.
        xml.writeStartElement(QLatin1String(Name));
        rufClearanceEntry::writeXmlList(xml, QLatin1String(rufEntryNames::clearance), rule.*M);
        xml.writeEndElement();
    });

using SolderResistField = rufField<rufSolderResistRule>;

const SolderResistField solderResistFields[] = {
    SolderResistField::custom(flowName, flowName,
                              entryGroupHooks<&rufSolderResistRule::flowClearances, flowName>)
        .asElement(),
    SolderResistField::custom(reflowName, reflowName,
                              entryGroupHooks<&rufSolderResistRule::reflowClearances, reflowName>)
        .asElement(),
};

using BuildupViaField = rufField<rufBuildupViaRule>;

const BuildupViaField buildupViaFields[] = {
    BuildupViaField::rowsOf<rufClearanceRows>(),
    rufEntryListField<&rufBuildupViaRule::sameNetClearances, rufEntryNames::sameNetClearance>(),
};

// "(compdrcgroup NAME (compdirection DIR))": the first named group is group1, every later one replaces
// group2.
void parseGroup(C &clearance, rufCbParse *parser)
{
    QString name;
    bool hasDirection = false;
    int direction = rufCompDrcGroup::All;
    rufFields::walkNamed(parser, name, [&] {
        if (parser->token == QLatin1String("compdirection")) {
            direction = rufFields::codeOfWord(directionWords, rufFields::firstValueText(parser),
                                              rufCompDrcGroup::All);
            hasDirection = true;
        } else {
            parser->skipList();
        }
    });
    // The first group arriving while group1 has no name fills group1. With "(compdrcgroup G1)
    // (compdrcgroup G2) (compdrcgroup G3)", group1 is G1 and group2 ends as G3. A group with an
    // empty name leaves group1 unnamed, so the next group fills it again.
    if (clearance.group1.name.isEmpty()) {
        clearance.group1.name = name;
        // Without a direction list, group1 keeps the direction it already had.
        if (hasDirection)
            clearance.group1.compDirection = direction;
    } else {
        rufCompDrcGroup *group = clearance.group2.renew();
        group->name = name;
        // Without a direction list, group2's direction is 0, not All.
        group->compDirection = hasDirection ? direction : 0;
    }
}

} // namespace

const rufCodec<C> C::codec =
    rufFields::codec<clearanceFields>("compdrcgroupclearance")
        .withParse([](C &clearance, rufCbParse *parser) {
            rufFields::walkList(
                parser,
                [&](int index) {
                    // Only the first bare value is the distance; later values are ignored.
                    if (index == 0)
                        clearance.distance = parser->token.toDouble();
                },
                [&] {
                    // Group lists are read by hand, and other sub-lists go to the table without
                    // valueForms. Sub-lists the table does not claim are skipped.
                    if (parser->token == QLatin1String("compdrcgroup"))
                        parseGroup(clearance, parser);
                    else if (!rufFields::parse(parser, clearance, clearanceFields))
                        parser->skipList();
                });
            return true;
        })
        .withOtherChildren([](C &clearance, rufXmlIn &xml) {
            rufCompDrcGroup *group = nullptr;
            // In XML the groups are the children compdrcgroup1 and compdrcgroup2. Each is reset to
            // a default group and then filled from its attributes.
            if (xml.name() == QLatin1String("compdrcgroup1"))
                group = &clearance.group1;
            else if (xml.name() == QLatin1String("compdrcgroup2"))
                group = clearance.group2.renew();
            if (!group)
                return false;
            *group = rufCompDrcGroup();
            rufFields::readAttributes(xml, *group, groupFields);
            xml.skipCurrentElement();
            return true;
        })
        .withMore([](const C &clearance, QXmlStreamWriter &xml) {
            // group1 is written only when it has a name, and group2 whenever it is set, named or
            // not.
            if (!clearance.group1.name.isEmpty())
                rufFields::writeXml(xml, QLatin1String("compdrcgroup1"), clearance.group1, groupFields);
            if (clearance.group2)
                rufFields::writeXml(xml, QLatin1String("compdrcgroup2"), *clearance.group2, groupFields);
        });

const rufCodec<rufPlacementRule> rufPlacementRule::codec = rufFields::codec<placementFields>("placementrule");

// The hole and test rules parse their lists with valueForms, unlike the placement, solder-resist
// and build-up-via rules.
const rufCodec<rufHoleRule> rufHoleRule::codec =
    rufFields::codec<holeFields>("holerule").withForms(rufFields::valueForms);

const rufCodec<rufTestRule> rufTestRule::codec =
    rufFields::codec<testFields>("testrule").withForms(rufFields::valueForms);

const rufCodec<rufSolderResistRule> rufSolderResistRule::codec =
    rufFields::codec<solderResistFields>("solderresistrule");

const rufCodec<rufBuildupViaRule> rufBuildupViaRule::codec =
    rufFields::codec<buildupViaFields>("buildupviarule");
