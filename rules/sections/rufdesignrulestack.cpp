#include "rules/sections/rufdesignrulestack.h"

#include "rules/rufcbparse.h"
#include "rules/rufxml.h"
#include "rules/sections/rufsectionread.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Layer numbers are unsigned; a negative or non-numeric number gives 0.
uint layerNumber(QStringView text)
{
    return text.toUInt(nullptr, 10);
}

// Reads a stack: the name, then every "layer" list through readLayer; other lists are skipped.
template <class Stack, class ReadLayer> void parseStack(rufCbParse *parser, Stack &stack, ReadLayer readLayer)
{
    rufSectionRead::named(parser, stack.name, [&] {
        if (rufSectionRead::keywordIs(parser, "layer"))
            readLayer();
        else
            parser->skipList();
    });
}

// Reads a stack element: the name attribute, then every child named layerElement through readLayer.
template <class Stack, class ReadLayer>
void readStackXml(QXmlStreamReader &xml, Stack &stack, const char *nameAttribute, const char *layerElement,
                  ReadLayer readLayer)
{
    stack.name = xml.attributes().value(QLatin1String(nameAttribute)).toString();
    rufSectionRead::children(xml, [&] {
        if (!rufSectionRead::elementIs(xml, layerElement))
            return false;
        readLayer(xml.attributes());
        xml.skipCurrentElement();
        return true;
    });
}

// Writes a stack element: the name attribute, then one child per layer in ascending layer order.
template <class Stack, class WriteLayer>
void writeStackXml(QXmlStreamWriter &xml, const Stack &stack, const QString &element,
                   const QString &nameAttribute, WriteLayer writeLayer)
{
    xml.writeStartElement(element);
    xml.writeAttribute(nameAttribute, rufXml::safeText(stack.name));
    for (auto layer = stack.layers.cbegin(); layer != stack.layers.cend(); ++layer)
        writeLayer(layer.key(), layer.value());
    xml.writeEndElement();
}

const char *unitStackElement(rufRuleStacks::UnitStackKind kind)
{
    return kind == rufRuleStacks::BoardStack ? "boarddesignrulestack" : "designrulestack";
}

const char *unitStackNameAttribute(rufRuleStacks::UnitStackKind kind)
{
    return kind == rufRuleStacks::BoardStack ? "boarddesignrulestackname" : "designrulestackname";
}

} // namespace

bool rufLayerTraceRule::parse(rufCbParse *parser)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                layer = layerNumber(parser->token);
        },
        [&] {
            const QString &keyword = parser->token;
            if (keyword == QLatin1String("width"))
                width = rufSectionRead::number(parser);
            else if (keyword == QLatin1String("minwidth"))
                minWidth = rufSectionRead::number(parser);
            else if (keyword == QLatin1String("minlandoverlap"))
                minLandOverlap = rufSectionRead::number(parser);
            else if (keyword == QLatin1String("maxwirewidth"))
                maxWireWidth = rufSectionRead::number(parser);
            else if (keyword == QLatin1String("minwirewidth"))
                minWireWidth = rufSectionRead::number(parser);
            else
                parser->skipList();
        });
    return true;
}

void rufLayerTraceRule::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    layer = layerNumber(attributes.value(QLatin1String("layer")));
    width = attributes.value(QLatin1String("width")).toDouble();
    minWidth = attributes.value(QLatin1String("minwidth")).toDouble();
    minLandOverlap = attributes.value(QLatin1String("minlandoverlap")).toDouble();
    maxWireWidth = attributes.value(QLatin1String("maxwirewidth")).toDouble();
    minWireWidth = attributes.value(QLatin1String("minwirewidth")).toDouble();
    xml.skipCurrentElement();
}

void rufLayerTraceRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("layertracerule"));
    xml.writeAttribute(QStringLiteral("layer"), QString::number(layer));
    xml.writeAttribute(QStringLiteral("width"), rufXml::number(width));
    xml.writeAttribute(QStringLiteral("minwidth"), rufXml::number(minWidth));
    xml.writeAttribute(QStringLiteral("minlandoverlap"), rufXml::number(minLandOverlap));
    xml.writeAttribute(QStringLiteral("maxwirewidth"), rufXml::number(maxWireWidth));
    xml.writeAttribute(QStringLiteral("minwirewidth"), rufXml::number(minWireWidth));
    xml.writeEndElement();
}

bool rufRuleStacks::parse(rufCbParse *parser, rufUnitRuleStack &stack, UnitStackKind kind)
{
    const char *unitKeyword = kind == BoardStack ? "boardunit" : "unit";
    parseStack(parser, stack, [&] {
        // "(layer N (unit NAME))"; a layer without a unit gets the empty name.
        uint layer = 0;
        QString unit;
        rufSectionRead::list(
            parser,
            [&](int index) {
                if (index == 0)
                    layer = layerNumber(parser->token);
            },
            [&] {
                if (rufSectionRead::keywordIs(parser, unitKeyword))
                    unit = rufSectionRead::text(parser);
                else
                    parser->skipList();
            });
        stack.layers.insert(layer, unit);
    });
    return true;
}

void rufRuleStacks::readXml(QXmlStreamReader &xml, rufUnitRuleStack &stack, UnitStackKind kind)
{
    readStackXml(xml, stack, unitStackNameAttribute(kind), "layerdesignruleunit",
                 [&](const QXmlStreamAttributes &attributes) {
                     stack.layers.insert(layerNumber(attributes.value(QLatin1String("layer"))),
                                         attributes.value(QLatin1String("unit")).toString());
                 });
}

void rufRuleStacks::writeXml(QXmlStreamWriter &xml, const rufUnitRuleStack &stack, UnitStackKind kind)
{
    writeStackXml(xml, stack, QLatin1String(unitStackElement(kind)),
                  QLatin1String(unitStackNameAttribute(kind)), [&](uint layer, const QString &unit) {
                      xml.writeStartElement(QStringLiteral("layerdesignruleunit"));
                      xml.writeAttribute(QStringLiteral("layer"), QString::number(layer));
                      xml.writeAttribute(QStringLiteral("unit"), rufXml::safeText(unit));
                      xml.writeEndElement();
                  });
}

bool rufRuleStacks::parse(rufCbParse *parser, rufTraceRuleStack &stack)
{
    parseStack(parser, stack, [&] {
        rufLayerTraceRule rule;
        rule.parse(parser);
        stack.layers.insert(rule.layer, rule);
    });
    return true;
}

void rufRuleStacks::readXml(QXmlStreamReader &xml, rufTraceRuleStack &stack)
{
    stack.name = xml.attributes().value(QLatin1String("tracerulestackname")).toString();
    rufSectionRead::children(xml, [&] {
        if (!rufSectionRead::elementIs(xml, "layertracerule"))
            return false;
        rufLayerTraceRule rule;
        rule.readXml(xml);
        stack.layers.insert(rule.layer, rule);
        return true;
    });
}

void rufRuleStacks::writeXml(QXmlStreamWriter &xml, const rufTraceRuleStack &stack)
{
    writeStackXml(xml, stack, QStringLiteral("tracerulestack"), QStringLiteral("tracerulestackname"),
                  [&](uint, const rufLayerTraceRule &rule) { rule.writeXml(xml); });
}

bool rufRuleStacks::parse(rufCbParse *parser, rufDiffPairSpaceRuleStack &stack)
{
    parseStack(parser, stack, [&] {
        // "(layer N (diffpairspace S))"; a layer without its spacing is not stored.
        rufDiffPairSpace space;
        bool hasSpace = false;
        rufSectionRead::list(
            parser,
            [&](int index) {
                if (index == 0)
                    space.layer = layerNumber(parser->token);
            },
            [&] {
                if (rufSectionRead::keywordIs(parser, "diffpairspace")) {
                    space.space = rufSectionRead::number(parser);
                    hasSpace = true;
                } else {
                    parser->skipList();
                }
            });
        if (hasSpace)
            stack.layers.insert(space.layer, space);
    });
    return true;
}

void rufRuleStacks::readXml(QXmlStreamReader &xml, rufDiffPairSpaceRuleStack &stack)
{
    readStackXml(xml, stack, "diffpairspacerulestackname", "diffpairspace",
                 [&](const QXmlStreamAttributes &attributes) {
                     rufDiffPairSpace space;
                     space.layer = layerNumber(attributes.value(QLatin1String("layer")));
                     space.space = attributes.value(QLatin1String("space")).toDouble();
                     stack.layers.insert(space.layer, space);
                 });
}

void rufRuleStacks::writeXml(QXmlStreamWriter &xml, const rufDiffPairSpaceRuleStack &stack)
{
    writeStackXml(xml, stack, QStringLiteral("diffpairspacerulestack"),
                  QStringLiteral("diffpairspacerulestackname"),
                  [&](uint layer, const rufDiffPairSpace &space) {
                      xml.writeStartElement(QStringLiteral("diffpairspace"));
                      xml.writeAttribute(QStringLiteral("layer"), QString::number(layer));
                      xml.writeAttribute(QStringLiteral("space"), rufXml::number(space.space));
                      xml.writeEndElement();
                  });
}

bool rufRuleStacks::parse(rufCbParse *parser, rufDiffPairDesignRuleStack &stack)
{
    parseStack(parser, stack, [&] {
        // "(layer N (width W) (space S))", the two lists in either order.
        uint layer = 0;
        rufDiffPairDesign design;
        rufSectionRead::list(
            parser,
            [&](int index) {
                if (index == 0)
                    layer = layerNumber(parser->token);
            },
            [&] {
                if (rufSectionRead::keywordIs(parser, "width"))
                    design.width = rufSectionRead::number(parser);
                else if (rufSectionRead::keywordIs(parser, "space"))
                    design.space = rufSectionRead::number(parser);
                else
                    parser->skipList();
            });
        stack.layers.insert(layer, design);
    });
    return true;
}
