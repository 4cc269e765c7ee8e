/*
 * Reads and writes the bare-board stack-up: each layer kind and the board have a field table, and
 * each table is turned into a codec. Conductor, dielectric and physical layers replace rule-file
 * parsing with parseLayer, because their lists open with one or two bare values before the keyword
 * sub-lists, and those values fill fields that have no rule-file keyword of their own. Conductor
 * and physical layers also replace XML reading so that a missing "place" means Below, although the
 * struct default is Above. Dielectric and physical layers share the material rows, and the board
 * holds the layers as a keyed map and two lists.
 */
#include "rules/sections/rufbareboard.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

namespace {

// A layer number: unsigned, the rule file's head value, always written.
template <class Layer, quint32 Layer::*M>
constexpr rufFieldHooks<Layer> layerNumber = rufFieldHooks<Layer>::attribute(
    nullptr, [](Layer &layer, QStringView value) { layer.*M = rufFields::toUInt(value); },
    [](const Layer &layer) { return QString::number(layer.*M); });

// The head of "(keyword V1 V2 ... (sub ...) ...)": each value in turn to onValue, then every sub-list into
// its field of the table.
template <class Layer, std::size_t N, class OnValue>
void parseLayer(rufCbParse *parser, Layer &layer, const rufField<Layer> (&fields)[N], int values,
                OnValue onValue)
{
    rufFields::ListHead head(parser);
    QString text;
    // The values are taken in order before any keyword. For example, "(dielectric 2 3 (thickness
    // 0.1))" with values 2 calls onValue(0, "2") and then onValue(1, "3"), and only after that
    // reaches the thickness sub-list.
    for (int i = 0; i < values; ++i) {
        head.value(text);
        onValue(i, text);
    }
    while (head.nextKeyword()) {
        // A sub-list that the table does not take is skipped whole, so that the next nextKeyword
        // starts at the following sub-list.
        if (!rufFields::parse(parser, layer, fields, rufFields::headForms))
            parser->skipList();
    }
}

using Conductor = rufConductorLayer;
using ConductorField = rufField<Conductor>;

// "(place above)", any other word below; always written. An element without it is below.
constexpr rufFieldHooks<Conductor> conductorPlace = rufFieldHooks<Conductor>::attribute(
    [](Conductor &layer, rufCbParse *parser) {
        // The comparison is case-sensitive, so "(place Above)" reads as Below.
        layer.place =
            rufFields::readListValue(parser) == QLatin1String("above") ? Conductor::Above : Conductor::Below;
    },
    [](Conductor &layer, QStringView word) {
        // The attribute form of the same rule, used when reading XML.
        layer.place = word == QLatin1String("above") ? Conductor::Above : Conductor::Below;
    },
    [](const Conductor &layer) {
        return layer.place == Conductor::Above ? QStringLiteral("above") : QStringLiteral("below");
    });

// "(embedmode DISABLE)" gives 0, any other word 1; only 0 is written.
constexpr rufFieldHooks<Conductor> embedMode = rufFieldHooks<Conductor>::attribute(
    [](Conductor &layer, rufCbParse *parser) {
        // This is also case-sensitive: "(embedmode disable)" gives 1, and 1 is then not written at
        // all.
        layer.embedMode = rufFields::readListValue(parser) == QLatin1String("DISABLE") ? 0 : 1;
    },
    [](Conductor &layer, QStringView word) { layer.embedMode = word == QLatin1String("DISABLE") ? 0 : 1; },
    [](const Conductor &layer) { return layer.embedMode == 0 ? QStringLiteral("DISABLE") : QString(); });

// The layer number has no rule-file keyword because parseLayer takes it from the head value; in
// XML it is the "conductivelayernumber" attribute. Resistivity is written in exponent format.
const ConductorField conductorFields[] = {
    ConductorField::custom(nullptr, "conductivelayernumber",
                           layerNumber<Conductor, &Conductor::conductiveLayerNumber>),
    ConductorField::number("thickness", "thickness", &Conductor::thickness),
    ConductorField::number("resistivity", "resistivity", &Conductor::resistivity)
        .inFormat(rufNumberFormat::Exponent),
    ConductorField::number("dielectricconstant", "dielectricconstant", &Conductor::dielectricConstant),
    ConductorField::text("material", "material", &Conductor::material),
    ConductorField::custom("place", "place", conductorPlace),
    ConductorField::custom("embedmode", "embedmode", embedMode),
    ConductorField::properties(&Conductor::properties),
};

// The fields a dielectric and a physical layer share, in the order the writer puts them.
using MaterialField = rufField<rufLayerMaterial>;
// Both the dielectric table and the physical table splice in these rows after their own
// attributes, so any change here affects both elements.
const MaterialField materialRows[] = {
    MaterialField::number("thickness", "thickness", &rufLayerMaterial::thickness),
    MaterialField::number("dielectricconstant", "dielectricconstant", &rufLayerMaterial::dielectricConstant),
    MaterialField::number("losstangent", "losstangent", &rufLayerMaterial::lossTangent),
    MaterialField::text("material", "material", &rufLayerMaterial::material),
    MaterialField::properties(&rufLayerMaterial::properties),
};

using Dielectric = rufDielectricLayer;
using DielectricField = rufField<Dielectric>;

// "from" and "to" have no rule-file keyword; the dielectric codec fills them from the two head
// values.
const DielectricField dielectricFields[] = {
    DielectricField::custom(nullptr, "from", layerNumber<Dielectric, &Dielectric::from>),
    DielectricField::custom(nullptr, "to", layerNumber<Dielectric, &Dielectric::to>),
    DielectricField::rowsOf<materialRows>(),
};

using Physical = rufPhysicalLayer;
using PhysicalField = rufField<Physical>;

// "ABOVE", any other word below; always written. An element without it is below.
int physicalPlaceOfWord(QStringView word)
{
    // Physical layers use upper-case words, while conductor layers use lower-case ones ("above").
    // A physical "above" therefore reads as Below.
    return word == QLatin1String("ABOVE") ? Physical::Above : Physical::Below;
}

// There is no rule-file hook, so a "(place ...)" sub-list is not recognised for a physical layer;
// the place comes only from its first head word.
constexpr rufFieldHooks<Physical> physicalPlace = rufFieldHooks<Physical>::attribute(
    nullptr, [](Physical &layer, QStringView word) { layer.place = physicalPlaceOfWord(word); },
    [](const Physical &layer) {
        return layer.place == Physical::Above ? QStringLiteral("ABOVE") : QStringLiteral("BELOW");
    });

const PhysicalField physicalFields[] = {
    PhysicalField::custom(nullptr, "place", physicalPlace),
    PhysicalField::custom(nullptr, "conductivelayernumber",
                          layerNumber<Physical, &Physical::conductiveLayerNumber>),
    PhysicalField::rowsOf<materialRows>(),
};

// The element of a layer with a place: an element without "place" is below.
template <class Layer, const auto &Fields> void readPlacedLayerXml(Layer &layer, rufXmlIn &xml)
{
    rufFields::readAttributes(xml, layer, Fields);
    // This runs after the attributes have been read, so it overrides the struct default Above only
    // when "place" is absent or empty.
    if (xml.attribute(u"place").isEmpty())
        layer.place = Layer::Below;
    rufFields::readChildren(xml, layer, Fields, [] { return false; });
}

using BoardField = rufField<rufBareBoard>;

// Conductors are keyed by their own layer number. Dielectrics and physicals are appended in file
// order.
const BoardField boardFields[] = {
    BoardField::number("thickness", "thickness", &rufBareBoard::thickness),
    BoardField::number("thermalconductivity", "thermalconductivity", &rufBareBoard::thermalConductivity),
    BoardField::text("basematerial", "basematerial", &rufBareBoard::baseMaterial),
    BoardField::keyed<&rufBareBoard::conductors, &Conductor::conductiveLayerNumber>("conductor", "conductor"),
    BoardField::list<&rufBareBoard::dielectrics>("dielectric", "dielectric"),
    BoardField::list<&rufBareBoard::physicals>("physical", "physical"),
    BoardField::properties(&rufBareBoard::properties),
};

} // namespace

const rufCodec<rufConductorLayer> rufConductorLayer::codec =
    rufFields::codec<conductorFields>("conductor")
        .withParse([](rufConductorLayer &layer, rufCbParse *parser) {
            // A conductor has one head value, its layer number: "(conductor 4 ...)" gives
            // conductiveLayerNumber 4.
            parseLayer(parser, layer, conductorFields, 1, [&](int, const QString &text) {
                layer.conductiveLayerNumber = rufFields::toUInt(text);
            });
            return true;
        })
        .withReadXml(readPlacedLayerXml<rufConductorLayer, conductorFields>);

const rufCodec<rufDielectricLayer> rufDielectricLayer::codec =
    rufFields::codec<dielectricFields>("dielectric")
        .withParse([](rufDielectricLayer &layer, rufCbParse *parser) {
            // Index 0 fills from and index 1 fills to: "(dielectric 1 2 ...)" gives from 1 and to
            // 2. XML reading keeps the plain table reader, which has no place default to apply.
            parseLayer(parser, layer, dielectricFields, 2, [&](int index, const QString &text) {
                (index == 0 ? layer.from : layer.to) = rufFields::toUInt(text);
            });
            return true;
        });

const rufCodec<rufPhysicalLayer> rufPhysicalLayer::codec =
    rufFields::codec<physicalFields>("physical")
        .withParse([](rufPhysicalLayer &layer, rufCbParse *parser) {
            parseLayer(parser, layer, physicalFields, 2, [&](int index, const QString &text) {
                // The first head value is the place word and the second is the layer number:
                // "(physical ABOVE 3 ...)" gives place Above and number 3.
                if (index == 0)
                    layer.place = physicalPlaceOfWord(text);
                else
                    layer.conductiveLayerNumber = rufFields::toUInt(text);
            });
            return true;
        })
        .withReadXml(readPlacedLayerXml<rufPhysicalLayer, physicalFields>);

// The board needs no custom parse: every part of it is a keyword sub-list.
const rufCodec<rufBareBoard> rufBareBoard::codec =
    rufFields::codec<boardFields>("bareboard").withForms(rufFields::headForms);
