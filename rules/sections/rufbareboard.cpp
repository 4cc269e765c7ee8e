#include "rules/sections/rufbareboard.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

namespace {

// A layer number: unsigned, the rule file's head value, always written.
template <class Layer, quint32 Layer::*M>
constexpr rufFieldHooks<Layer> layerNumber = {
    nullptr,
    [](Layer &layer, QStringView value) { layer.*M = rufFields::toUInt(value); },
    [](const Layer &layer) { return QString::number(layer.*M); },
    nullptr,
    nullptr,
};

// The head of "(keyword V1 V2 ... (sub ...) ...)": each value in turn to onValue, then every sub-list into
// its field of the table.
template <class Layer, std::size_t N, class OnValue>
void parseLayer(rufCbParse *parser, Layer &layer, const rufField<Layer> (&fields)[N], int values,
                OnValue onValue)
{
    rufFields::ListHead head(parser);
    QString text;
    for (int i = 0; i < values; ++i) {
        head.value(text);
        onValue(i, text);
    }
    while (head.nextKeyword()) {
        if (!rufFields::parse(parser, layer, fields, rufFields::headForms))
            parser->skipList();
    }
}

using Conductor = rufConductorLayer;
using ConductorField = rufField<Conductor>;

// "(place above)", any other word below; always written. An element without it is below.
constexpr rufFieldHooks<Conductor> conductorPlace = {
    [](Conductor &layer, rufCbParse *parser) {
        layer.place =
            rufFields::readListValue(parser) == QLatin1String("above") ? Conductor::Above : Conductor::Below;
    },
    [](Conductor &layer, QStringView word) {
        layer.place = word == QLatin1String("above") ? Conductor::Above : Conductor::Below;
    },
    [](const Conductor &layer) {
        return layer.place == Conductor::Above ? QStringLiteral("above") : QStringLiteral("below");
    },
    nullptr,
    nullptr,
};

// "(embedmode DISABLE)" gives 0, any other word 1; only 0 is written.
constexpr rufFieldHooks<Conductor> embedMode = {
    [](Conductor &layer, rufCbParse *parser) {
        layer.embedMode = rufFields::readListValue(parser) == QLatin1String("DISABLE") ? 0 : 1;
    },
    [](Conductor &layer, QStringView word) { layer.embedMode = word == QLatin1String("DISABLE") ? 0 : 1; },
    [](const Conductor &layer) { return layer.embedMode == 0 ? QStringLiteral("DISABLE") : QString(); },
    nullptr,
    nullptr,
};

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

using Dielectric = rufDielectricLayer;
using DielectricField = rufField<Dielectric>;

const DielectricField dielectricFields[] = {
    DielectricField::custom(nullptr, "from", layerNumber<Dielectric, &Dielectric::from>),
    DielectricField::custom(nullptr, "to", layerNumber<Dielectric, &Dielectric::to>),
    DielectricField::number("thickness", "thickness", &Dielectric::thickness),
    DielectricField::number("dielectricconstant", "dielectricconstant", &Dielectric::dielectricConstant),
    DielectricField::number("losstangent", "losstangent", &Dielectric::lossTangent),
    DielectricField::text("material", "material", &Dielectric::material),
    DielectricField::properties(&Dielectric::properties),
};

using Physical = rufPhysicalLayer;
using PhysicalField = rufField<Physical>;

// "ABOVE", any other word below; always written. An element without it is below.
int physicalPlaceOfWord(QStringView word)
{
    return word == QLatin1String("ABOVE") ? Physical::Above : Physical::Below;
}

constexpr rufFieldHooks<Physical> physicalPlace = {
    nullptr,
    [](Physical &layer, QStringView word) { layer.place = physicalPlaceOfWord(word); },
    [](const Physical &layer) {
        return layer.place == Physical::Above ? QStringLiteral("ABOVE") : QStringLiteral("BELOW");
    },
    nullptr,
    nullptr,
};

const PhysicalField physicalFields[] = {
    PhysicalField::custom(nullptr, "place", physicalPlace),
    PhysicalField::custom(nullptr, "conductivelayernumber",
                          layerNumber<Physical, &Physical::conductiveLayerNumber>),
    PhysicalField::number("thickness", "thickness", &Physical::thickness),
    PhysicalField::number("dielectricconstant", "dielectricconstant", &Physical::dielectricConstant),
    PhysicalField::number("losstangent", "losstangent", &Physical::lossTangent),
    PhysicalField::text("material", "material", &Physical::material),
    PhysicalField::properties(&Physical::properties),
};

using BoardField = rufField<rufBareBoard>;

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
            parseLayer(parser, layer, conductorFields, 1, [&](int, const QString &text) {
                layer.conductiveLayerNumber = rufFields::toUInt(text);
            });
            return true;
        })
        .withReadXml([](rufConductorLayer &layer, rufXmlIn &xml) {
            rufFields::readAttributes(xml, layer, conductorFields);
            if (xml.attribute(u"place").isEmpty())
                layer.place = rufConductorLayer::Below;
            rufFields::readChildren(xml, layer, conductorFields, [] { return false; });
        });

const rufCodec<rufDielectricLayer> rufDielectricLayer::codec =
    rufFields::codec<dielectricFields>("dielectric")
        .withParse([](rufDielectricLayer &layer, rufCbParse *parser) {
            parseLayer(parser, layer, dielectricFields, 2, [&](int index, const QString &text) {
                (index == 0 ? layer.from : layer.to) = rufFields::toUInt(text);
            });
            return true;
        })
        .withReadXml([](rufDielectricLayer &layer, rufXmlIn &xml) {
            rufFields::readXml(xml, layer, dielectricFields);
        });

const rufCodec<rufPhysicalLayer> rufPhysicalLayer::codec =
    rufFields::codec<physicalFields>("physical")
        .withParse([](rufPhysicalLayer &layer, rufCbParse *parser) {
            parseLayer(parser, layer, physicalFields, 2, [&](int index, const QString &text) {
                if (index == 0)
                    layer.place = physicalPlaceOfWord(text);
                else
                    layer.conductiveLayerNumber = rufFields::toUInt(text);
            });
            return true;
        })
        .withReadXml([](rufPhysicalLayer &layer, rufXmlIn &xml) {
            rufFields::readAttributes(xml, layer, physicalFields);
            if (xml.attribute(u"place").isEmpty())
                layer.place = rufPhysicalLayer::Below;
            rufFields::readChildren(xml, layer, physicalFields, [] { return false; });
        });

const rufCodec<rufBareBoard> rufBareBoard::codec =
    rufFields::codec<boardFields>("bareboard").withForms(rufFields::headForms);
