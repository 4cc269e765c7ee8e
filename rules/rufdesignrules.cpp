#include "rules/rufdesignrules.h"
#include "rules/rufxml.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"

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

const rufFieldHooks<rufDesignRules> japaneseHooks =
    rufFieldHooks<rufDesignRules>::ruleFileOnly(parseJapanese);
const rufFieldHooks<rufDesignRules> designHooks = rufFieldHooks<rufDesignRules>::ruleFileOnly(parseDesign);

using Field = rufField<rufDesignRules>;

// The top-level lists of a rule file and the child elements of "designrules", in the order they are written.
const Field topFields[] = {
    Field::custom("japanese", "", japaneseHooks),
    Field::custom("design", "", designHooks),
    Field::record<&rufDesignRules::header>("header", "header"),
    Field::record<&rufDesignRules::boardSpec>("boardspec", "boardspec"),
    Field::record<&rufDesignRules::rule>("rule", "rule"),
    Field::record<&rufDesignRules::netlistAttribute>("netlistattribute", "netlistattribute"),
    Field::record<&rufDesignRules::assign>("assign", "assign"),
    Field::properties(&rufDesignRules::properties),
};

} // namespace

bool rufDesignRules::parse(rufCbParse *parser)
{
    for (bool list = parser->firstKeyword(); list; list = parser->nextKeyword()) {
        if (!rufFields::parse(parser, *this, topFields))
            parser->skipList(); // unknown lists
    }
    return true;
}

void rufDesignRules::readXml(rufXmlIn &xml)
{
    designName = xml.attribute(u"designname").toString();
    rufFields::readChildren(xml, *this, topFields, [] { return false; });
}

void rufDesignRules::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("designrules"));
    // Filtered before renaming, so that a name is renamed on its first save, as it will be on the next.
    QString name = rufXml::safeText(designName);
    xml.writeAttribute(QStringLiteral("designname"),
                       name.replace(QLatin1String(".cir"), QLatin1String(".ruf")));
    rufFields::writeChildren(xml, *this, topFields);
    xml.writeEndElement();
}
