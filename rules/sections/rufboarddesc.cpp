/*
 * Builds the codecs for the board spec and its parts: basic parameters, default grids, grid
 * definitions, the drilling rule, and the spec that nests them. Most parts are field tables handed
 * to rufFields::codec. Custom hooks cover pairs of numbers, which the rule file writes as "(name A
 * B)" and XML writes as one empty element with two attributes. Grid definitions and the drilling
 * rule replace rule-file parsing because their list opens with a bare value, a name or a rule
 * word, before the keyword sub-lists. The spec table nests each part as a record and keys grid
 * definitions by name.
 */
#include "rules/sections/rufboarddesc.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

namespace {

// "(name X Y)" as two numbers.
void parseDoublePair(rufCbParse *parser, double &x, double &y)
{
    QString first;
    QString second;
    rufFields::readListPair(parser, first, second);
    x = first.toDouble();
    y = second.toDouble();
}

void parseUIntPair(rufCbParse *parser, quint32 &a, quint32 &b)
{
    QString first;
    QString second;
    rufFields::readListPair(parser, first, second);
    a = rufFields::toUInt(first);
    b = rufFields::toUInt(second);
}

// An empty element with two attributes.
void writePair(QXmlStreamWriter &xml, const char *element, const char *first, const QString &firstValue,
               const char *second, const QString &secondValue)
{
    // The element has no text or children; each pair is written as its own element.
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QLatin1String(first), firstValue);
    xml.writeAttribute(QLatin1String(second), secondValue);
    xml.writeEndElement();
}

using BasicField = rufField<rufBasicParameter>;

// "(placementlayer SINGLE)", any other word both sides; always written.
constexpr rufFieldHooks<rufBasicParameter> placementLayer = rufFieldHooks<rufBasicParameter>::attribute(
    [](rufBasicParameter &basic, rufCbParse *parser) {
        // Only the exact word "SINGLE" gives Single; "single" or any other word gives Both.
        basic.placementLayer = rufFields::readListValue(parser) == QLatin1String("SINGLE")
                                   ? rufBasicParameter::Single
                                   : rufBasicParameter::Both;
    },
    [](rufBasicParameter &basic, QStringView word) {
        basic.placementLayer =
            word == QLatin1String("SINGLE") ? rufBasicParameter::Single : rufBasicParameter::Both;
    },
    [](const rufBasicParameter &basic) {
        // The writer checks for Both, so any value other than Both, not only Single, is written as
        // "SINGLE".
        return basic.placementLayer == rufBasicParameter::Both ? QStringLiteral("BOTH")
                                                               : QStringLiteral("SINGLE");
    });

// "(boardsize X Y)"; the element "boardsize" with "x" and "y", always written.
constexpr rufFieldHooks<rufBasicParameter> boardSize = rufFieldHooks<rufBasicParameter>::element(
    [](rufBasicParameter &basic, rufCbParse *parser) {
        parseDoublePair(parser, basic.boardSizeX, basic.boardSizeY);
    },
    [](rufBasicParameter &basic, rufXmlIn &xml) {
        // The element carries both numbers as attributes and has no content that is read.
        basic.boardSizeX = xml.attribute(u"x").toDouble();
        basic.boardSizeY = xml.attribute(u"y").toDouble();
        xml.skipCurrentElement();
    },
    [](const rufBasicParameter &basic, QXmlStreamWriter &xml) {
        writePair(xml, "boardsize", "x", rufXml::number(basic.boardSizeX), "y",
                  rufXml::number(basic.boardSizeY));
    });

// "(corelayerfromto FROM TO)"; the element "corelayer" with "from" and "to", always written.
constexpr rufFieldHooks<rufBasicParameter> coreLayer = rufFieldHooks<rufBasicParameter>::element(
    [](rufBasicParameter &basic, rufCbParse *parser) {
        // The rule-file keyword "corelayerfromto" and the XML element "corelayer" hold the same
        // pair.
        parseUIntPair(parser, basic.coreLayerFrom, basic.coreLayerTo);
    },
    [](rufBasicParameter &basic, rufXmlIn &xml) {
        basic.coreLayerFrom = rufFields::toUInt(xml.attribute(u"from"));
        basic.coreLayerTo = rufFields::toUInt(xml.attribute(u"to"));
        xml.skipCurrentElement();
    },
    [](const rufBasicParameter &basic, QXmlStreamWriter &xml) {
        writePair(xml, "corelayer", "from", QString::number(basic.coreLayerFrom), "to",
                  QString::number(basic.coreLayerTo));
    });

// asElement makes boardsize and corelayer child elements, while placementlayer stays an attribute.
const BasicField basicFields[] = {
    BasicField::custom("placementlayer", "placementlayer", placementLayer),
    BasicField::custom("boardsize", "boardsize", boardSize).asElement(),
    BasicField::custom("corelayerfromto", "corelayer", coreLayer).asElement(),
};

using GridField = rufField<rufDefaultGrid>;

// Every name is written, also an empty one.
const GridField gridFields[] = {
    GridField::text("artworkgrid", "artworkgrid", &rufDefaultGrid::artworkGrid).writtenAlways(),
    GridField::text("placementgrid", "placementgrid", &rufDefaultGrid::placementGrid).writtenAlways(),
    GridField::text("wiringgrid", "wiringgrid", &rufDefaultGrid::wiringGrid).writtenAlways(),
    GridField::text("viagrid", "viagrid", &rufDefaultGrid::viaGrid).writtenAlways(),
};

using GridDefField = rufField<rufGridDef>;

// "(pitch X Y)" and "(pt X Y)" give the numbers of the XML attributes.
constexpr rufFieldHooks<rufGridDef> pitch = rufFieldHooks<rufGridDef>::ruleFileOnly(
    [](rufGridDef &grid, rufCbParse *parser) { parseDoublePair(parser, grid.pitchX, grid.pitchY); });
// The rule file gives the origin as "(pt X Y)". For example, "(pt 1.5 -2)" gives originX 1.5 and
// originY -2. Neither hook has an XML name; XML carries the pitch and origin only through the four
// attributes, which in turn have no rule-file keyword.
constexpr rufFieldHooks<rufGridDef> origin = rufFieldHooks<rufGridDef>::ruleFileOnly(
    [](rufGridDef &grid, rufCbParse *parser) { parseDoublePair(parser, grid.originX, grid.originY); });

// The name is the first value of the rule-file list; every attribute is written.
const GridDefField gridDefFields[] = {
    GridDefField::text(nullptr, "gridname", &rufGridDef::gridName).writtenAlways(),
    GridDefField::number(nullptr, "pitchx", &rufGridDef::pitchX).writtenAlways(),
    GridDefField::number(nullptr, "pitchy", &rufGridDef::pitchY).writtenAlways(),
    GridDefField::number(nullptr, "originx", &rufGridDef::originX).writtenAlways(),
    GridDefField::number(nullptr, "originy", &rufGridDef::originY).writtenAlways(),
    GridDefField::custom("pitch", nullptr, pitch),
    GridDefField::custom("pt", nullptr, origin),
};

} // namespace

const rufCodec<rufBasicParameter> rufBasicParameter::codec =
    rufFields::codec<basicFields>("basicparameter").withForms(rufFields::headForms);

const rufCodec<rufDefaultGrid> rufDefaultGrid::codec =
    rufFields::codec<gridFields>("defaultgrid").withForms(rufFields::headForms);

const rufCodec<rufGridDef> rufGridDef::codec =
    rufFields::codec<gridDefFields>("griddef").withParse([](rufGridDef &grid, rufCbParse *parser) {
        // The name is the first head value: "(griddef G1 (pitch 0.5 0.5) (pt 0 0))" gives gridName
        // "G1", then pitch 0.5 by 0.5, then origin 0,0. The spec uses gridName as the key in
        // gridDefs.
        rufFields::ListHead head(parser);
        head.value(grid.gridName);
        while (head.nextKeyword()) {
            if (!rufFields::parse(parser, grid, gridDefFields, rufFields::headForms))
                parser->skipList();
        }
        return true;
    });

namespace {

using DrillingField = rufField<rufDrillingRule>;

// "THROUGH" or "INTERSTITIAL"; always written.
constexpr rufFieldHooks<rufDrillingRule> drillingRuleType = rufFieldHooks<rufDrillingRule>::attribute(
    nullptr,
    [](rufDrillingRule &rule, QStringView word) {
        // In XML, any word other than "THROUGH", including "through", gives Interstitial.
        rule.ruleType =
            word == QLatin1String("THROUGH") ? rufDrillingRule::Through : rufDrillingRule::Interstitial;
    },
    [](const rufDrillingRule &rule) {
        // Every value other than Through is written as "INTERSTITIAL".
        return rule.ruleType == rufDrillingRule::Through ? QStringLiteral("THROUGH")
                                                         : QStringLiteral("INTERSTITIAL");
    });

// Every "(allowed FROM TO)" and element "allowed" appends a pair, in file order.
constexpr rufFieldHooks<rufDrillingRule> allowedPairs = rufFieldHooks<rufDrillingRule>::element(
    [](rufDrillingRule &rule, rufCbParse *parser) {
        // The pair starts at 0,0 before the two numbers are read into it.
        QPair<quint32, quint32> pair(0, 0);
        parseUIntPair(parser, pair.first, pair.second);
        rule.allowed.append(pair);
    },
    [](rufDrillingRule &rule, rufXmlIn &xml) {
        // Each element is appended, so duplicate pairs are kept and document order is preserved.
        rule.allowed.append(
            qMakePair(rufFields::toUInt(xml.attribute(u"from")), rufFields::toUInt(xml.attribute(u"to"))));
        xml.skipCurrentElement();
    },
    [](const rufDrillingRule &rule, QXmlStreamWriter &xml) {
        // One "allowed" element is written per pair; an empty list writes none.
        for (const auto &pair : rule.allowed)
            writePair(xml, "allowed", "from", QString::number(pair.first), "to",
                      QString::number(pair.second));
    });

// The rule type is the word after the keyword in the rule file.
const DrillingField drillingFields[] = {
    DrillingField::custom(nullptr, "rule", drillingRuleType),
    DrillingField::custom("allowed", "allowed", allowedPairs).asElement(),
};

} // namespace

// An element without its rule word, or with any word but "THROUGH", is interstitial.
const rufCodec<rufDrillingRule> rufDrillingRule::codec =
    rufFields::codec<drillingFields>("drillingrule")
        .withParse([](rufDrillingRule &rule, rufCbParse *parser) {
            rufFields::ListHead head(parser);
            QString word;
            head.value(word);
            // The rule-file default is the opposite of the XML one: only "INTERSTITIAL" gives
            // Interstitial, and any other word, such as "through" or "BLIND", gives Through.
            rule.ruleType = word == QLatin1String("INTERSTITIAL") ? rufDrillingRule::Interstitial
                                                                  : rufDrillingRule::Through;
            while (head.nextKeyword()) {
                if (!rufFields::parse(parser, rule, drillingFields))
                    parser->skipList();
            }
            return true;
        })
        .withReadXml([](rufDrillingRule &rule, rufXmlIn &xml) {
            // The struct default is Through. This line is what makes an element without a rule
            // word read as interstitial, and it must come before readXml so that a "rule"
            // attribute that is present overrides it.
            rule.ruleType = rufDrillingRule::Interstitial;
            rufFields::readXml(xml, rule, drillingFields);
        });

namespace {

using SpecField = rufField<rufBoardSpec>;

// In the order the writer puts them.
const SpecField specFields[] = {
    SpecField::text("specname", "specname", &rufBoardSpec::specName),
    SpecField::record<&rufBoardSpec::basicParameter>("basicparameter", "basicparameter"),
    SpecField::record<&rufBoardSpec::bareBoard>("bareboard", "bareboard"),
    SpecField::record<&rufBoardSpec::defaultGrid>("defaultgrid", "defaultgrid"),
    SpecField::record<&rufBoardSpec::drillingRule>("drillingrule", "drillingrule"),
    SpecField::record<&rufBoardSpec::patternWidth>("patternwidth", "patternwidth"),
    SpecField::record<&rufBoardSpec::meshCutoutFigure>("meshcutoutfigure", "meshcutoutfigure"),
    SpecField::keyed<&rufBoardSpec::gridDefs, &rufGridDef::gridName>("griddef", "griddef"),
    SpecField::properties(&rufBoardSpec::properties),
};

} // namespace

// Each record keyword fills its part's pointer, and every "griddef" goes into gridDefs under its
// gridName.
const rufCodec<rufBoardSpec> rufBoardSpec::codec =
    rufFields::codec<specFields>("boardspec").withForms(rufFields::headForms);
