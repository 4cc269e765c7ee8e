#include "rules/rufdesignrules.h"
#include "rules/rufxml.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufkeywords.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// "(japanese SJIS ON)": three tokens, the ")" included; a shorter list ends at its ")".
void parseJapanese(rufDesignRules &, rufCbParse *parser)
{
    for (int i = 0; i < 3; ++i) {
        if (parser->nextToken() == rufCbParse::CloseToken)
            break;
    }
}

// The sections after the design name are read as top-level lists; the ")" of "design" ends the reading.
// An empty "(design)" gives no name, and the lists after it are read as top-level lists.
void parseDesign(rufDesignRules &rules, rufCbParse *parser)
{
    if (parser->nextToken() != rufCbParse::CloseToken)
        rules.designName = QString::fromUtf8(parser->token.toLatin1());
}

// The top-level lists of a rule file and the child elements of "designrules".
const rufKeywordTable<rufDesignRules> &topKeywords()
{
    using Row = rufKeywordTable<rufDesignRules>::Row;
    static const rufKeywordTable<rufDesignRules> table{
        Row{"japanese", parseJapanese, nullptr, nullptr},
        Row{"design", parseDesign, nullptr, nullptr},
        Row{"header", [](rufDesignRules &r, rufCbParse *p) { r.header.parse(p); }, "header",
            [](rufDesignRules &r, QXmlStreamReader &x) { r.header.readXml(x); }},
        Row{"boardspec", [](rufDesignRules &r, rufCbParse *p) { r.boardSpec.renew()->parse(p); }, "boardspec",
            [](rufDesignRules &r, QXmlStreamReader &x) { r.boardSpec.renew()->readXml(x); }},
        Row{"rule", [](rufDesignRules &r, rufCbParse *p) { r.rule.renew()->parse(p); }, "rule",
            [](rufDesignRules &r, QXmlStreamReader &x) { r.rule.renew()->readXml(x); }},
        Row{"netlistattribute",
            [](rufDesignRules &r, rufCbParse *p) { r.netlistAttribute.renew()->parse(p); },
            "netlistattribute",
            [](rufDesignRules &r, QXmlStreamReader &x) { r.netlistAttribute.renew()->readXml(x); }},
        Row{"assign", [](rufDesignRules &r, rufCbParse *p) { r.assign.renew()->parse(p); }, "assign",
            [](rufDesignRules &r, QXmlStreamReader &x) { r.assign.renew()->readXml(x); }},
    };
    return table;
}

} // namespace

bool rufDesignRules::parse(rufCbParse *parser)
{
    for (bool list = parser->firstKeyword(); list; list = parser->nextKeyword()) {
        if (topKeywords().parse(*this, parser))
            continue;
        if (rufProperty::isPropertyName(parser->token)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            // Unknown lists.
            parser->skipList();
        }
    }
    return true;
}

void rufDesignRules::readXml(QXmlStreamReader &xml)
{
    designName = xml.attributes().value(QLatin1String("designname")).toString();
    while (xml.readNextStartElement()) {
        if (topKeywords().readXml(*this, xml))
            continue;
        if (rufProperty::isPropertyName(xml.name()))
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

void rufDesignRules::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("designrules"));
    // Filtered before renaming, so that a name is renamed on its first save, as it will be on the next.
    QString name = rufXml::safeText(designName);
    xml.writeAttribute(QStringLiteral("designname"),
                       name.replace(QLatin1String(".cir"), QLatin1String(".ruf")));
    header.writeXml(xml);
    if (boardSpec)
        boardSpec->writeXml(xml);
    if (rule)
        rule->writeXml(xml);
    if (netlistAttribute)
        netlistAttribute->writeXml(xml);
    if (assign)
        assign->writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
