#include "rules/rufcbparse.h"
#include "rules/rufxml.h"
#include "rules/sections/rufbuildupviarule.h"
#include "rules/sections/rufholerule.h"
#include "rules/sections/rufplacementrule.h"
#include "rules/sections/rufsectionread.h"
#include "rules/sections/rufsolderresistrule.h"
#include "rules/sections/ruftestrule.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

int directionOfWord(QStringView word)
{
    if (word == QLatin1String("NARROW"))
        return rufCompDrcGroup::Narrow;
    if (word == QLatin1String("WIDE"))
        return rufCompDrcGroup::Wide;
    return rufCompDrcGroup::All;
}

QString directionWord(int code)
{
    switch (code) {
    case rufCompDrcGroup::Narrow:
        return QStringLiteral("NARROW");
    case rufCompDrcGroup::Wide:
        return QStringLiteral("WIDE");
    default:
        return QStringLiteral("ALL");
    }
}

int placementLayerOfWord(QStringView word)
{
    if (word == QLatin1String("A"))
        return rufCompDrcGroupClearance::SideA;
    if (word == QLatin1String("B"))
        return rufCompDrcGroupClearance::SideB;
    return rufCompDrcGroupClearance::BothSides;
}

QString placementLayerWord(int code)
{
    switch (code) {
    case rufCompDrcGroupClearance::SideA:
        return QStringLiteral("A");
    case rufCompDrcGroupClearance::SideB:
        return QStringLiteral("B");
    default:
        return QStringLiteral("BOTH");
    }
}

// A record holding entry lists only: each (keyword, list) row reads its entries; other lists are skipped.
struct EntryListRow
{
    const char *keyword; // rule-file keyword and XML element of the entries
    QList<rufClearanceEntry> *entries;
};

template <size_t N> void parseEntryLists(rufCbParse *parser, const EntryListRow (&rows)[N])
{
    rufSectionRead::lists(parser, [&] {
        for (const EntryListRow &row : rows) {
            if (rufSectionRead::keywordIs(parser, row.keyword)) {
                rufClearanceEntry::parseInto(parser, *row.entries);
                return;
            }
        }
        parser->skipList();
    });
}

template <size_t N> void readEntryListsXml(QXmlStreamReader &xml, const EntryListRow (&rows)[N])
{
    rufSectionRead::children(xml, [&] {
        for (const EntryListRow &row : rows) {
            if (rufSectionRead::elementIs(xml, row.keyword)) {
                rufClearanceEntry::readXmlInto(xml, *row.entries);
                return true;
            }
        }
        return false;
    });
}

// A record of one entry list and one number beside it ("(probegap V)").
void parseEntriesAndNumber(rufCbParse *parser, QList<rufClearanceEntry> &entries, const char *numberKeyword,
                           double &number)
{
    rufSectionRead::lists(parser, [&] {
        if (rufSectionRead::keywordIs(parser, "clearance"))
            rufClearanceEntry::parseInto(parser, entries);
        else if (rufSectionRead::keywordIs(parser, numberKeyword))
            number = rufSectionRead::number(parser);
        else
            parser->skipList();
    });
}

void readEntriesAndNumberXml(QXmlStreamReader &xml, QList<rufClearanceEntry> &entries,
                             const char *numberAttribute, double &number)
{
    const QStringView value = xml.attributes().value(QLatin1String(numberAttribute));
    if (!value.isEmpty())
        number = value.toDouble();
    rufClearanceEntry::readXmlList(xml, "clearance", entries);
}

void writeEntriesAndNumberXml(QXmlStreamWriter &xml, const QString &element,
                              const QList<rufClearanceEntry> &entries, const QString &numberAttribute,
                              double number)
{
    xml.writeStartElement(element);
    const QString text = rufXml::optional(rufXml::number(number));
    if (!text.isEmpty())
        xml.writeAttribute(numberAttribute, text);
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), entries);
    xml.writeEndElement();
}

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
            if (rufSectionRead::keywordIs(parser, "compdrcgroup")) {
                // "(compdrcgroup NAME (compdirection DIR))": the first named group is group1, every later
                // one replaces group2.
                QString name;
                bool hasDirection = false;
                int direction = rufCompDrcGroup::All;
                rufSectionRead::named(parser, name, [&] {
                    if (rufSectionRead::keywordIs(parser, "compdirection")) {
                        direction = directionOfWord(rufSectionRead::text(parser));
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
                    rufCompDrcGroup *group = new rufCompDrcGroup;
                    group->name = name;
                    group->compDirection = hasDirection ? direction : 0;
                    group2.reset(group);
                }
            } else if (rufSectionRead::keywordIs(parser, "placementlayer")) {
                placementLayer = placementLayerOfWord(rufSectionRead::text(parser));
            } else {
                parser->skipList();
            }
        });
    return true;
}

void rufCompDrcGroupClearance::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    distance = attributes.value(QLatin1String("distance")).toDouble();
    placementLayer = placementLayerOfWord(attributes.value(QLatin1String("placementlayer")));
    rufSectionRead::children(xml, [&] {
        rufCompDrcGroup *group = nullptr;
        if (rufSectionRead::elementIs(xml, "compdrcgroup1"))
            group = &group1;
        else if (rufSectionRead::elementIs(xml, "compdrcgroup2"))
            group = group2.renew();
        else
            return false;
        const QXmlStreamAttributes groupAttributes = xml.attributes();
        group->name = groupAttributes.value(QLatin1String("compdrcgroupname")).toString();
        group->compDirection = directionOfWord(groupAttributes.value(QLatin1String("compdirectionmode")));
        xml.skipCurrentElement();
        return true;
    });
}

void rufCompDrcGroupClearance::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("compdrcgroupclearance"));
    xml.writeAttribute(QStringLiteral("distance"), rufXml::number5(distance));
    xml.writeAttribute(QStringLiteral("placementlayer"), placementLayerWord(placementLayer));
    const auto writeGroup = [&](const QString &element, const rufCompDrcGroup &group) {
        xml.writeStartElement(element);
        xml.writeAttribute(QStringLiteral("compdrcgroupname"), rufXml::safeText(group.name));
        xml.writeAttribute(QStringLiteral("compdirectionmode"), directionWord(group.compDirection));
        xml.writeEndElement();
    };
    if (!group1.name.isEmpty())
        writeGroup(QStringLiteral("compdrcgroup1"), group1);
    if (group2)
        writeGroup(QStringLiteral("compdrcgroup2"), *group2);
    xml.writeEndElement();
}

bool rufPlacementRule::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        if (rufSectionRead::keywordIs(parser, "clearance")) {
            rufClearanceEntry::parseInto(parser, clearances);
        } else if (rufSectionRead::keywordIs(parser, "heightclearance")) {
            rufClearanceEntry::parseInto(parser, heightClearances);
        } else if (rufSectionRead::keywordIs(parser, "compdrcgroupclearance")) {
            rufCompDrcGroupClearance record;
            record.parse(parser);
            compDrcGroupClearances.append(record);
        } else {
            parser->skipList();
        }
    });
    return true;
}

void rufPlacementRule::readXml(QXmlStreamReader &xml)
{
    rufSectionRead::children(xml, [&] {
        if (rufSectionRead::elementIs(xml, "clearance")) {
            rufClearanceEntry::readXmlInto(xml, clearances);
        } else if (rufSectionRead::elementIs(xml, "heightclearance")) {
            rufClearanceEntry::readXmlInto(xml, heightClearances);
        } else if (rufSectionRead::elementIs(xml, "compdrcgroupclearance")) {
            rufCompDrcGroupClearance record;
            record.readXml(xml);
            compDrcGroupClearances.append(record);
        } else {
            return false;
        }
        return true;
    });
}

void rufPlacementRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("placementrule"));
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), clearances);
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("heightclearance"), heightClearances);
    for (const rufCompDrcGroupClearance &record : compDrcGroupClearances)
        record.writeXml(xml);
    xml.writeEndElement();
}

bool rufHoleRule::parse(rufCbParse *parser)
{
    parseEntriesAndNumber(parser, clearances, "interstitialholeclearance", interstitialHoleClearance);
    return true;
}

void rufHoleRule::readXml(QXmlStreamReader &xml)
{
    readEntriesAndNumberXml(xml, clearances, "interstitialholeclearance", interstitialHoleClearance);
}

void rufHoleRule::writeXml(QXmlStreamWriter &xml) const
{
    writeEntriesAndNumberXml(xml, QStringLiteral("holerule"), clearances,
                             QStringLiteral("interstitialholeclearance"), interstitialHoleClearance);
}

bool rufTestRule::parse(rufCbParse *parser)
{
    parseEntriesAndNumber(parser, clearances, "probegap", probeGap);
    return true;
}

void rufTestRule::readXml(QXmlStreamReader &xml)
{
    readEntriesAndNumberXml(xml, clearances, "probegap", probeGap);
}

void rufTestRule::writeXml(QXmlStreamWriter &xml) const
{
    writeEntriesAndNumberXml(xml, QStringLiteral("testrule"), clearances, QStringLiteral("probegap"),
                             probeGap);
}

bool rufSolderResistRule::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        if (rufSectionRead::keywordIs(parser, "flow"))
            rufClearanceEntry::parseList(parser, "clearance", flowClearances);
        else if (rufSectionRead::keywordIs(parser, "reflow"))
            rufClearanceEntry::parseList(parser, "clearance", reflowClearances);
        else
            parser->skipList();
    });
    return true;
}

void rufSolderResistRule::readXml(QXmlStreamReader &xml)
{
    rufSectionRead::children(xml, [&] {
        if (rufSectionRead::elementIs(xml, "flow"))
            rufClearanceEntry::readXmlList(xml, "clearance", flowClearances);
        else if (rufSectionRead::elementIs(xml, "reflow"))
            rufClearanceEntry::readXmlList(xml, "clearance", reflowClearances);
        else
            return false;
        return true;
    });
}

void rufSolderResistRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("solderresistrule"));
    xml.writeStartElement(QStringLiteral("flow"));
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), flowClearances);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("reflow"));
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), reflowClearances);
    xml.writeEndElement();
    xml.writeEndElement();
}

bool rufBuildupViaRule::parse(rufCbParse *parser)
{
    const EntryListRow rows[] = {{"clearance", &clearances}, {"samenetclearance", &sameNetClearances}};
    parseEntryLists(parser, rows);
    return true;
}

void rufBuildupViaRule::readXml(QXmlStreamReader &xml)
{
    const EntryListRow rows[] = {{"clearance", &clearances}, {"samenetclearance", &sameNetClearances}};
    readEntryListsXml(xml, rows);
}

void rufBuildupViaRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("buildupviarule"));
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), clearances);
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("samenetclearance"), sameNetClearances);
    xml.writeEndElement();
}
