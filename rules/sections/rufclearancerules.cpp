#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"
#include "rules/sections/rufbuildupviarule.h"
#include "rules/sections/rufholerule.h"
#include "rules/sections/rufplacementrule.h"
#include "rules/sections/rufsectionread.h"
#include "rules/sections/rufsolderresistrule.h"
#include "rules/sections/ruftestrule.h"

namespace {

// Any other word is the last one's code, and the last word is written for any other code.
const rufCodeWord directionWords[] = {
    {rufCompDrcGroup::Narrow, "NARROW"},
    {rufCompDrcGroup::Wide, "WIDE"},
    {rufCompDrcGroup::All, "ALL"},
};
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
    ClearanceField::custom(
        "placementlayer", "placementlayer",
        rufFields::wordHooks<C, &C::placementLayer, placementLayerWords, C::BothSides, rufSectionRead::text>),
};

using PlacementField = rufField<rufPlacementRule>;

const PlacementField placementFields[] = {
    rufEntryListField<&rufPlacementRule::clearances, rufEntryNames::clearance>(),
    rufEntryListField<&rufPlacementRule::heightClearances, rufEntryNames::heightClearance>(),
    PlacementField::list<&rufPlacementRule::compDrcGroupClearances>("compdrcgroupclearance",
                                                                    "compdrcgroupclearance"),
};

using HoleField = rufField<rufHoleRule>;

const HoleField holeFields[] = {
    HoleField::number("interstitialholeclearance", "interstitialholeclearance",
                      &rufHoleRule::interstitialHoleClearance),
    rufEntryListField<&rufHoleRule::clearances, rufEntryNames::clearance>(),
};

using TestField = rufField<rufTestRule>;

const TestField testFields[] = {
    TestField::number("probegap", "probegap", &rufTestRule::probeGap),
    rufEntryListField<&rufTestRule::clearances, rufEntryNames::clearance>(),
};

constexpr char flowName[] = "flow";
constexpr char reflowName[] = "reflow";

// An element Name that holds the "clearance" entries of M; written also when it holds none.
template <auto M, const char *Name>
const rufFieldHooks<rufSolderResistRule> entryGroupHooks = {
    [](rufSolderResistRule &rule, rufCbParse *parser) {
        rufClearanceEntry::parseList(parser, rufEntryNames::clearance, rule.*M);
    },
    nullptr,
    nullptr,
    [](rufSolderResistRule &rule, rufXmlIn &xml) {
        rufClearanceEntry::readXmlList(xml, rufEntryNames::clearance, rule.*M);
    },
    [](const rufSolderResistRule &rule, QXmlStreamWriter &xml) {
        xml.writeStartElement(QLatin1String(Name));
        rufClearanceEntry::writeXmlList(xml, QLatin1String(rufEntryNames::clearance), rule.*M);
        xml.writeEndElement();
    },
};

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
    rufEntryListField<&rufBuildupViaRule::clearances, rufEntryNames::clearance>(),
    rufEntryListField<&rufBuildupViaRule::sameNetClearances, rufEntryNames::sameNetClearance>(),
};

} // namespace

bool rufCompDrcGroupClearance::parse(rufCbParse *parser)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                distance = parser->token.toDouble();
        },
        [&] {
            if (parser->token == QLatin1String("compdrcgroup")) {
                // "(compdrcgroup NAME (compdirection DIR))": the first named group is group1, every later
                // one replaces group2.
                QString name;
                bool hasDirection = false;
                int direction = rufCompDrcGroup::All;
                rufSectionRead::named(parser, name, [&] {
                    if (parser->token == QLatin1String("compdirection")) {
                        direction = rufFields::codeOfWord(directionWords, rufSectionRead::text(parser),
                                                          rufCompDrcGroup::All);
                        hasDirection = true;
                    } else {
                        parser->skipList();
                    }
                });
                if (group1.name.isEmpty()) {
                    group1.name = name;
                    if (hasDirection)
                        group1.compDirection = direction;
                } else {
                    rufCompDrcGroup *group = group2.renew();
                    group->name = name;
                    group->compDirection = hasDirection ? direction : 0;
                }
            } else if (!rufFields::parse(parser, *this, clearanceFields)) {
                parser->skipList();
            }
        });
    return true;
}

void rufCompDrcGroupClearance::readXml(QXmlStreamReader &reader)
{
    rufXmlIn xml(reader);
    rufFields::readAttributes(xml, *this, clearanceFields);
    while (xml.readNextStartElement()) {
        rufCompDrcGroup *group = nullptr;
        if (xml.name() == QLatin1String("compdrcgroup1"))
            group = &group1;
        else if (xml.name() == QLatin1String("compdrcgroup2"))
            group = group2.renew();
        if (group) {
            *group = rufCompDrcGroup();
            rufFields::readAttributes(xml, *group, groupFields);
        }
        xml.skipCurrentElement();
    }
}

void rufCompDrcGroupClearance::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("compdrcgroupclearance"));
    rufFields::writeAttributes(xml, *this, clearanceFields);
    if (!group1.name.isEmpty())
        rufFields::writeXml(xml, QLatin1String("compdrcgroup1"), group1, groupFields);
    if (group2)
        rufFields::writeXml(xml, QLatin1String("compdrcgroup2"), *group2, groupFields);
    xml.writeEndElement();
}

bool rufPlacementRule::parse(rufCbParse *parser)
{
    rufFields::parseLists(parser, *this, placementFields);
    return true;
}

void rufPlacementRule::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, placementFields);
}

void rufPlacementRule::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("placementrule"), *this, placementFields);
}

bool rufHoleRule::parse(rufCbParse *parser)
{
    rufFields::parseLists(parser, *this, holeFields, rufSectionRead::fieldForms);
    return true;
}

void rufHoleRule::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, holeFields);
}

void rufHoleRule::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("holerule"), *this, holeFields);
}

bool rufTestRule::parse(rufCbParse *parser)
{
    rufFields::parseLists(parser, *this, testFields, rufSectionRead::fieldForms);
    return true;
}

void rufTestRule::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, testFields);
}

void rufTestRule::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("testrule"), *this, testFields);
}

bool rufSolderResistRule::parse(rufCbParse *parser)
{
    rufFields::parseLists(parser, *this, solderResistFields);
    return true;
}

void rufSolderResistRule::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, solderResistFields);
}

void rufSolderResistRule::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("solderresistrule"), *this, solderResistFields);
}

bool rufBuildupViaRule::parse(rufCbParse *parser)
{
    rufFields::parseLists(parser, *this, buildupViaFields);
    return true;
}

void rufBuildupViaRule::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, buildupViaFields);
}

void rufBuildupViaRule::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("buildupviarule"), *this, buildupViaFields);
}
