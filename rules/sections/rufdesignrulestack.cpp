#include "rules/sections/rufdesignrulestack.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

namespace {

// Layer numbers are unsigned; a negative or non-numeric number gives 0.
uint layerNumber(QStringView text)
{
    return text.toUInt(nullptr, 10);
}

// The number of a layer record: the first value of its rule-file list, the attribute "layer" in XML.
template <class Layer>
const rufFieldHooks<Layer> layerHooks = {
    nullptr,
    [](Layer &record, QStringView value) { record.layer = layerNumber(value); },
    [](const Layer &record) { return QString::number(record.layer); },
    nullptr,
    nullptr,
};

using TraceField = rufField<rufLayerTraceRule>;

const TraceField traceFields[] = {
    TraceField::custom(nullptr, "layer", layerHooks<rufLayerTraceRule>),
    TraceField::number("width", "width", &rufLayerTraceRule::width).writtenAlways(),
    TraceField::number("minwidth", "minwidth", &rufLayerTraceRule::minWidth).writtenAlways(),
    TraceField::number("minlandoverlap", "minlandoverlap", &rufLayerTraceRule::minLandOverlap)
        .writtenAlways(),
    TraceField::number("maxwirewidth", "maxwirewidth", &rufLayerTraceRule::maxWireWidth).writtenAlways(),
    TraceField::number("minwirewidth", "minwirewidth", &rufLayerTraceRule::minWireWidth).writtenAlways(),
};

using SpaceField = rufField<rufDiffPairSpace>;

const SpaceField spaceFields[] = {
    SpaceField::custom(nullptr, "layer", layerHooks<rufDiffPairSpace>),
    SpaceField::number("diffpairspace", "space", &rufDiffPairSpace::space).writtenAlways(),
};

using DesignField = rufField<rufDiffPairDesign>;

// Rule file only.
const DesignField designFields[] = {
    DesignField::number("width", nullptr, &rufDiffPairDesign::width),
    DesignField::number("space", nullptr, &rufDiffPairDesign::space),
};

// "(layer N (sub ...) ...)": returns N; each sub-list is handed to subList, which consumes it.
template <class SubList> uint parseLayer(rufCbParse *parser, SubList subList)
{
    uint layer = 0;
    rufFields::walkList(
        parser,
        [&](int index) {
            if (index == 0)
                layer = layerNumber(parser->token);
        },
        subList);
    return layer;
}

// A layer list whose sub-lists are the table's; returns its number.
template <class Layer, std::size_t N>
uint parseLayerFields(rufCbParse *parser, Layer &record, const rufField<Layer> (&fields)[N])
{
    return parseLayer(parser, [&] {
        if (!rufFields::parse(parser, record, fields, rufFields::valueForms))
            parser->skipList();
    });
}

// Reads a stack: the name, then every "layer" list through readLayer; other lists are skipped.
template <class Stack, class ReadLayer> void parseStack(rufCbParse *parser, Stack &stack, ReadLayer readLayer)
{
    rufFields::walkNamed(parser, stack.name, [&] {
        if (parser->token == QLatin1String("layer"))
            readLayer();
        else
            parser->skipList();
    });
}

// Reads a stack element: the name attribute, then every child named layerElement through readLayer, which
// reads the child's attributes; every child is skipped to its end tag.
template <class Stack, class ReadLayer>
void readStackXml(rufXmlIn &xml, Stack &stack, const char *nameAttribute, const char *layerElement,
                  ReadLayer readLayer)
{
    stack.name = rufFields::attributeOf(xml, QLatin1String(nameAttribute)).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String(layerElement))
            readLayer(xml);
        xml.skipCurrentElement();
    }
}

// Writes a stack element: the name attribute, then one child per layer in ascending layer order.
template <class Stack, class WriteLayer>
void writeStackXml(QXmlStreamWriter &xml, const Stack &stack, const char *element, const char *nameAttribute,
                   WriteLayer writeLayer)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QLatin1String(nameAttribute), rufXml::safeText(stack.name));
    for (auto layer = stack.layers.cbegin(); layer != stack.layers.cend(); ++layer)
        writeLayer(layer.key(), layer.value());
    xml.writeEndElement();
}

// The XML of a stack of layer records read and written by their table.
template <class Layer, std::size_t N>
void readLayersXml(rufXmlIn &xml, rufDesignRuleStack<Layer> &stack, const char *nameAttribute,
                   const char *layerElement, const rufField<Layer> (&fields)[N])
{
    readStackXml(xml, stack, nameAttribute, layerElement, [&](rufXmlIn &in) {
        Layer record;
        rufFields::readAttributes(in, record, fields);
        stack.layers.insert(record.layer, record);
    });
}

template <class Layer, std::size_t N>
void writeLayersXml(QXmlStreamWriter &xml, const rufDesignRuleStack<Layer> &stack, const char *element,
                    const char *nameAttribute, const char *layerElement, const rufField<Layer> (&fields)[N])
{
    writeStackXml(xml, stack, element, nameAttribute, [&](uint layer, const Layer &record) {
        // The layer is the map's key.
        Layer written = record;
        written.layer = layer;
        rufFields::writeXml(xml, QLatin1String(layerElement), written, fields);
    });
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

const rufCodec<rufLayerTraceRule> rufLayerTraceRule::codec =
    rufFields::codec<traceFields>("layertracerule")
        .withParse([](rufLayerTraceRule &rule, rufCbParse *parser) {
            rule.layer = parseLayerFields(parser, rule, traceFields);
            return true;
        });

bool rufRuleStacks::parse(rufCbParse *parser, rufUnitRuleStack &stack, UnitStackKind kind)
{
    const QLatin1String unitKeyword(kind == BoardStack ? "boardunit" : "unit");
    parseStack(parser, stack, [&] {
        // "(layer N (unit NAME))"; a layer without a unit gets the empty name.
        QString unit;
        const uint layer = parseLayer(parser, [&] {
            if (parser->token == unitKeyword)
                unit = rufFields::firstValueText(parser);
            else
                parser->skipList();
        });
        stack.layers.insert(layer, unit);
    });
    return true;
}

void rufRuleStacks::readXml(rufXmlIn &xml, rufUnitRuleStack &stack, UnitStackKind kind)
{
    readStackXml(xml, stack, unitStackNameAttribute(kind), "layerdesignruleunit", [&](rufXmlIn &in) {
        stack.layers.insert(layerNumber(in.attribute(u"layer")), in.attribute(u"unit").toString());
    });
}

void rufRuleStacks::writeXml(QXmlStreamWriter &xml, const rufUnitRuleStack &stack, UnitStackKind kind)
{
    writeStackXml(xml, stack, unitStackElement(kind), unitStackNameAttribute(kind),
                  [&](uint layer, const QString &unit) {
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

void rufRuleStacks::readXml(rufXmlIn &xml, rufTraceRuleStack &stack)
{
    readLayersXml(xml, stack, "tracerulestackname", "layertracerule", traceFields);
}

void rufRuleStacks::writeXml(QXmlStreamWriter &xml, const rufTraceRuleStack &stack)
{
    writeLayersXml(xml, stack, "tracerulestack", "tracerulestackname", "layertracerule", traceFields);
}

bool rufRuleStacks::parse(rufCbParse *parser, rufDiffPairSpaceRuleStack &stack)
{
    parseStack(parser, stack, [&] {
        // "(layer N (diffpairspace S))"; a layer without its spacing is not stored.
        rufDiffPairSpace space;
        bool hasSpace = false;
        space.layer = parseLayer(parser, [&] {
            if (parser->token == QLatin1String("diffpairspace"))
                hasSpace = true;
            if (!rufFields::parse(parser, space, spaceFields, rufFields::valueForms))
                parser->skipList();
        });
        if (hasSpace)
            stack.layers.insert(space.layer, space);
    });
    return true;
}

void rufRuleStacks::readXml(rufXmlIn &xml, rufDiffPairSpaceRuleStack &stack)
{
    readLayersXml(xml, stack, "diffpairspacerulestackname", "diffpairspace", spaceFields);
}

void rufRuleStacks::writeXml(QXmlStreamWriter &xml, const rufDiffPairSpaceRuleStack &stack)
{
    writeLayersXml(xml, stack, "diffpairspacerulestack", "diffpairspacerulestackname", "diffpairspace",
                   spaceFields);
}

bool rufRuleStacks::parse(rufCbParse *parser, rufDiffPairDesignRuleStack &stack)
{
    parseStack(parser, stack, [&] {
        // "(layer N (width W) (space S))", the two lists in either order.
        rufDiffPairDesign design;
        const uint layer = parseLayerFields(parser, design, designFields);
        stack.layers.insert(layer, design);
    });
    return true;
}
