#include "rules/sections/rufdesignruleunit.h"

#include "rules/rufcbparse.h"
#include "rules/rufxml.h"
#include "rules/sections/rufdiffpairstackgrouping.h"
#include "rules/sections/rufsectionread.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The entry lists of a unit in the order they are written; each list's keyword is also its element name.
struct UnitList
{
    const char *keyword;
    QList<rufClearanceEntry> rufDesignRuleUnit::*entries;
};

const UnitList unitLists[] = {
    {"clearance", &rufDesignRuleUnit::clearances},
    {"samenetclearance", &rufDesignRuleUnit::sameNetClearances},
    {"innernetclearance", &rufDesignRuleUnit::innerNetClearances},
    {"innercompclearance", &rufDesignRuleUnit::innerCompClearances},
    {"padstackclearance", &rufDesignRuleUnit::padstackClearances},
    {"padstacksamenetclearance", &rufDesignRuleUnit::padstackSameNetClearances},
};

} // namespace

bool rufDesignRuleUnit::parse(rufCbParse *parser)
{
    rufSectionRead::named(parser, name, [&] {
        for (const UnitList &list : unitLists) {
            if (rufSectionRead::keywordIs(parser, list.keyword)) {
                rufClearanceEntry::parseInto(parser, this->*list.entries);
                return;
            }
        }
        parser->skipList();
    });
    return true;
}

void rufDesignRuleUnit::readXml(QXmlStreamReader &xml)
{
    name = xml.attributes().value(QLatin1String("designruleunitname")).toString();
    rufSectionRead::children(xml, [&] {
        for (const UnitList &list : unitLists) {
            if (rufSectionRead::elementIs(xml, list.keyword)) {
                rufClearanceEntry::readXmlInto(xml, this->*list.entries);
                return true;
            }
        }
        return false;
    });
}

void rufDesignRuleUnit::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("designruleunit"));
    xml.writeAttribute(QStringLiteral("designruleunitname"), rufXml::safeText(name));
    for (const UnitList &list : unitLists)
        rufClearanceEntry::writeXmlList(xml, QLatin1String(list.keyword), this->*list.entries);
    xml.writeEndElement();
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
            if (rufSectionRead::keywordIs(parser, "separator"))
                separator = rufSectionRead::text(parser);
            else
                parser->skipList();
        });
    return true;
}

void rufDiffPairStackGrouping::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    grouping = attributes.value(QLatin1String("grouping")) == QLatin1String("ON");
    separator = attributes.value(QLatin1String("separator")).toString();
    xml.skipCurrentElement();
}

void rufDiffPairStackGrouping::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("diffpairdesignrulestackgrouping"));
    xml.writeAttribute(QStringLiteral("grouping"), grouping ? QStringLiteral("ON") : QStringLiteral("OFF"));
    xml.writeAttribute(QStringLiteral("separator"), rufXml::safeText(separator));
    xml.writeEndElement();
}
