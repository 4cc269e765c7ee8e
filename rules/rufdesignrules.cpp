#include "rules/rufxml.h"
#include "rules/rufdesignrules.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufowned.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

rufDesignRules::rufDesignRules() = default;

rufDesignRules::rufDesignRules(const rufDesignRules &other)
{
    *this = other;
}

rufDesignRules &rufDesignRules::operator=(const rufDesignRules &other)
{
    if (this == &other)
        return *this;
    designName = other.designName;
    header = other.header;
    properties = other.properties;
    rufOwned::copy(boardSpec, other.boardSpec);
    rufOwned::copy(rule, other.rule);
    rufOwned::copy(netlistAttribute, other.netlistAttribute);
    rufOwned::copy(assign, other.assign);
    return *this;
}

rufDesignRules::~rufDesignRules()
{
    rufOwned::release(boardSpec);
    rufOwned::release(rule);
    rufOwned::release(netlistAttribute);
    rufOwned::release(assign);
}

bool rufDesignRules::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token; // compared before any sub-reader reads on
        if (keyword == QLatin1String("japanese")) {
            // "(japanese SJIS ON)": three tokens, the ")" included; a shorter list ends at its ")".
            for (int i = 0; i < 3; ++i) {
                if (parser->nextToken() == rufCbParse::CloseToken)
                    break;
            }
        } else if (keyword == QLatin1String("design")) {
            // The sections after the name are read as top-level lists; the ")" of "design" ends the reading.
            // An empty "(design)" gives no name, and the lists after it are read as top-level lists.
            if (parser->nextToken() != rufCbParse::CloseToken)
                designName = QString::fromUtf8(parser->token.toLatin1());
        } else if (keyword == QLatin1String("rule")) {
            rufOwned::renew(rule)->parse(parser);
        } else if (rufProperty::isPropertyName(keyword)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            // Unknown lists, and the header, board spec, netlist attributes and assignments until
            // their readers exist.
            parser->skipList();
        }
    }
    return true;
}

void rufDesignRules::readXml(QXmlStreamReader &xml)
{
    designName = xml.attributes().value(QLatin1String("designname")).toString();
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("rule"))
            rufOwned::renew(rule)->readXml(xml);
        else if (rufProperty::isPropertyName(element))
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

void rufDesignRules::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("designrules"));
    QString name = designName;
    xml.writeAttribute(QStringLiteral("designname"),
                       rufXml::safeText(name.replace(QLatin1String(".cir"), QLatin1String(".ruf"))));
    if (rule)
        rule->writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
