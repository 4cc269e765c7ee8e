#include "rules/sections/rufdesignrulestack.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

#include <type_traits>

namespace {

// Layer numbers are unsigned; a negative or non-numeric number gives 0.
uint layerNumber(QStringView text)
{
    return text.toUInt(nullptr, 10);
}

// The layer number that the trace and spacing layers share.
const rufFieldHooks<rufStackLayer> layerHooks = rufFieldHooks<rufStackLayer>::attribute(
    nullptr, [](rufStackLayer &record, QStringView value) { record.layer = layerNumber(value); },
    [](const rufStackLayer &record) { return QString::number(record.layer); });

const rufField<rufStackLayer> layerRows[] = {
    rufField<rufStackLayer>::custom(nullptr, "layer", layerHooks),
};

using TraceField = rufField<rufLayerTraceRule>;

const TraceField traceFields[] = {
    TraceField::rowsOf<layerRows>(),
    TraceField::number("width", "width", &rufLayerTraceRule::width).writtenAlways(),
    TraceField::number("minwidth", "minwidth", &rufLayerTraceRule::minWidth).writtenAlways(),
    TraceField::number("minlandoverlap", "minlandoverlap", &rufLayerTraceRule::minLandOverlap)
        .writtenAlways(),
    TraceField::number("maxwirewidth", "maxwirewidth", &rufLayerTraceRule::maxWireWidth).writtenAlways(),
    TraceField::number("minwirewidth", "minwirewidth", &rufLayerTraceRule::minWireWidth).writtenAlways(),
};

using SpaceField = rufField<rufDiffPairSpace>;

const SpaceField spaceFields[] = {
    SpaceField::rowsOf<layerRows>(),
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

// A layer list whose sub-lists are the table's; returns its number. *seen tells whether the list held the
// sub-list of the keyword required.
template <class Layer, std::size_t N>
uint parseLayerFields(rufCbParse *parser, Layer &record, const rufField<Layer> (&fields)[N],
                      QLatin1String required = QLatin1String(), bool *seen = nullptr)
{
    return parseLayer(parser, [&] {
        if (seen && parser->token == required)
            *seen = true;
        if (!rufFields::parse(parser, record, fields, rufFields::valueForms))
            parser->skipList();
    });
}

// The layers of a unit stack: "(layer N (UnitKeyword NAME))", a layer without a unit getting the empty name,
// and the element "layerdesignruleunit" with the attributes "layer" and "unit".
template <const char *UnitKeyword>
const rufFieldHooks<rufUnitRuleStack> unitLayers = rufFieldHooks<rufUnitRuleStack>::element(
    [](rufUnitRuleStack &stack, rufCbParse *parser) {
        QString unit;
        const uint layer = parseLayer(parser, [&] {
            if (parser->token == QLatin1String(UnitKeyword))
                unit = rufFields::firstValueText(parser);
            else
                parser->skipList();
        });
        stack.layers.insert(layer, unit);
    },
    [](rufUnitRuleStack &stack, rufXmlIn &xml) {
        stack.layers.insert(layerNumber(xml.attribute(u"layer")), xml.attribute(u"unit").toString());
        xml.skipCurrentElement();
    },
    [](const rufUnitRuleStack &stack, QXmlStreamWriter &xml) {
        for (auto layer = stack.layers.cbegin(); layer != stack.layers.cend(); ++layer) {
            xml.writeStartElement(QStringLiteral("layerdesignruleunit"));
            xml.writeAttribute(QStringLiteral("layer"), QString::number(layer.key()));
            xml.writeAttribute(QStringLiteral("unit"), rufXml::safeText(layer.value()));
            xml.writeEndElement();
        }
    });

// The layers of a stack of layer records, each read and written by the record's codec and stored under its
// number (a layer list its parse() refuses is not stored); a layer is written with the number it is held
// under.
template <class Layer>
const rufFieldHooks<rufDesignRuleStack<Layer>>
    recordLayers = rufFieldHooks<rufDesignRuleStack<Layer>>::element(
        [](rufDesignRuleStack<Layer> &stack, rufCbParse *parser) {
            Layer record;
            if (record.parse(parser))
                stack.layers.insert(record.layer, record);
        },
        [](rufDesignRuleStack<Layer> &stack, rufXmlIn &xml) {
            Layer record;
            record.readXml(xml);
            stack.layers.insert(record.layer, record);
        },
        [](const rufDesignRuleStack<Layer> &stack, QXmlStreamWriter &xml) {
            for (auto layer = stack.layers.cbegin(); layer != stack.layers.cend(); ++layer) {
                Layer written = layer.value();
                written.layer = layer.key();
                written.writeXml(xml);
            }
        });

// "(layer N (width W) (space S))", the two lists in either order; rule file only.
const rufFieldHooks<rufDiffPairDesignRuleStack> designLayers =
    rufFieldHooks<rufDiffPairDesignRuleStack>::ruleFileOnly(
        [](rufDiffPairDesignRuleStack &stack, rufCbParse *parser) {
            rufDiffPairDesign design;
            const uint layer = parseLayerFields(parser, design, designFields);
            stack.layers.insert(layer, design);
        });

// The fields of a stack: its name, the first value of its list and the attribute NameAttribute, and its
// layers, the "layer" lists and the child elements LayerElement.
template <class Stack, const char *NameAttribute, const char *LayerElement,
          const rufFieldHooks<Stack> &Layers>
const rufField<Stack> stackFields[] = {
    rufField<Stack>::text(nullptr, NameAttribute, &Stack::name).writtenAlways(),
    rufField<Stack>::custom("layer", LayerElement, Layers).asElement(),
};

// The codec of a stack kind: the name, then every list of the table; other lists are skipped.
template <const auto &Fields, class Stack = typename std::remove_const_t<std::remove_extent_t<
                                  std::remove_reference_t<decltype(Fields)>>>::RecordType>
constexpr rufCodec<Stack> stackCodec(const char *element)
{
    return rufFields::codec<Fields>(element).withParse([](Stack &stack, rufCbParse *parser) {
        rufFields::walkNamed(parser, stack.name, [&] {
            if (!rufFields::parse(parser, stack, Fields))
                parser->skipList();
        });
        return true;
    });
}

constexpr char unitKeyword[] = "unit";
constexpr char boardUnitKeyword[] = "boardunit";
constexpr char designStackName[] = "designrulestackname";
constexpr char boardStackName[] = "boarddesignrulestackname";
constexpr char traceStackName[] = "tracerulestackname";
constexpr char spaceStackName[] = "diffpairspacerulestackname";
constexpr char unitLayerElement[] = "layerdesignruleunit";
constexpr char traceLayerElement[] = "layertracerule";
constexpr char spaceLayerElement[] = "diffpairspace";
constexpr char noName[] = "";

} // namespace

template <>
const rufCodec<rufUnitRuleStack> rufUnitRuleStack::codec =
    stackCodec<stackFields<rufUnitRuleStack, designStackName, unitLayerElement, unitLayers<unitKeyword>>>(
        "designrulestack");
const rufCodec<rufUnitRuleStack> rufRuleStacks::boardStackCodec =
    stackCodec<stackFields<rufUnitRuleStack, boardStackName, unitLayerElement, unitLayers<boardUnitKeyword>>>(
        "boarddesignrulestack");
template <>
const rufCodec<rufTraceRuleStack> rufTraceRuleStack::codec = stackCodec<
    stackFields<rufTraceRuleStack, traceStackName, traceLayerElement, recordLayers<rufLayerTraceRule>>>(
    "tracerulestack");
template <>
const rufCodec<rufDiffPairSpaceRuleStack> rufDiffPairSpaceRuleStack::codec =
    stackCodec<stackFields<rufDiffPairSpaceRuleStack, spaceStackName, spaceLayerElement,
                           recordLayers<rufDiffPairSpace>>>("diffpairspacerulestack");
template <>
const rufCodec<rufDiffPairDesignRuleStack> rufDiffPairDesignRuleStack::codec =
    stackCodec<stackFields<rufDiffPairDesignRuleStack, noName, noName, designLayers>>("");

const rufCodec<rufLayerTraceRule> rufLayerTraceRule::codec =
    rufFields::codec<traceFields>("layertracerule")
        .withParse([](rufLayerTraceRule &rule, rufCbParse *parser) {
            rule.layer = parseLayerFields(parser, rule, traceFields);
            return true;
        });

const rufCodec<rufDiffPairSpace> rufDiffPairSpace::codec =
    rufFields::codec<spaceFields>("diffpairspace")
        .withParse([](rufDiffPairSpace &record, rufCbParse *parser) {
            bool hasSpace = false;
            record.layer =
                parseLayerFields(parser, record, spaceFields, QLatin1String("diffpairspace"), &hasSpace);
            return hasSpace;
        });
