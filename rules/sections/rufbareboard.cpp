#include "rules/sections/rufbareboard.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"
#include "rules/sections/ruflisthead.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// A layer number: unsigned, the rule file's head value, always written.
template <class Layer, quint32 Layer::*M>
constexpr rufFieldHooks<Layer> layerNumber = {
    nullptr,
    [](Layer &layer, QStringView value) { layer.*M = rufRead::toUInt(value); },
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
    rufRead::ListHead head(parser);
    QString text;
    for (int i = 0; i < values; ++i) {
        head.value(text);
        onValue(i, text);
    }
    while (head.nextKeyword()) {
        if (!rufFields::parse(parser, layer, fields, rufRead::fieldForms))
            parser->skipList();
    }
}

using Conductor = rufConductorLayer;
using ConductorField = rufField<Conductor>;

// "(place above)", any other word below; always written. An element without it is below.
constexpr rufFieldHooks<Conductor> conductorPlace = {
    [](Conductor &layer, rufCbParse *parser) {
        layer.place = rufRead::scalar(parser) == QLatin1String("above") ? Conductor::Above : Conductor::Below;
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
        layer.embedMode = rufRead::scalar(parser) == QLatin1String("DISABLE") ? 0 : 1;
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

// The conductor layers, by number.
constexpr rufFieldHooks<rufBareBoard> conductors = {
    [](rufBareBoard &board, rufCbParse *parser) {
        rufKeyed::parseInto(parser, board.conductors, &Conductor::conductiveLayerNumber);
    },
    nullptr,
    nullptr,
    [](rufBareBoard &board, rufXmlIn &xml) {
        rufKeyed::readXmlInto(xml.stream(), board.conductors, &Conductor::conductiveLayerNumber);
    },
    [](const rufBareBoard &board, QXmlStreamWriter &xml) {
        for (const Conductor &layer : board.conductors)
            layer.writeXml(xml);
    },
};

const BoardField boardFields[] = {
    BoardField::number("thickness", "thickness", &rufBareBoard::thickness),
    BoardField::number("thermalconductivity", "thermalconductivity", &rufBareBoard::thermalConductivity),
    BoardField::text("basematerial", "basematerial", &rufBareBoard::baseMaterial),
    BoardField::custom("conductor", "conductor", conductors).asElement(),
    BoardField::list<&rufBareBoard::dielectrics>("dielectric", "dielectric"),
    BoardField::list<&rufBareBoard::physicals>("physical", "physical"),
    BoardField::properties(&rufBareBoard::properties),
};

} // namespace

bool rufConductorLayer::parse(rufCbParse *parser)
{
    parseLayer(parser, *this, conductorFields, 1,
               [&](int, const QString &text) { conductiveLayerNumber = rufRead::toUInt(text); });
    return true;
}

void rufConductorLayer::readXml(QXmlStreamReader &xml)
{
    rufXmlIn in(xml);
    rufFields::readAttributes(in, *this, conductorFields);
    if (in.attribute(u"place").isEmpty())
        place = Below;
    rufFields::readChildren(in, *this, conductorFields, [] { return false; });
}

void rufConductorLayer::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("conductor"), *this, conductorFields);
}

bool rufDielectricLayer::parse(rufCbParse *parser)
{
    parseLayer(parser, *this, dielectricFields, 2,
               [&](int index, const QString &text) { (index == 0 ? from : to) = rufRead::toUInt(text); });
    return true;
}

void rufDielectricLayer::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, dielectricFields);
}

void rufDielectricLayer::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("dielectric"), *this, dielectricFields);
}

bool rufPhysicalLayer::parse(rufCbParse *parser)
{
    parseLayer(parser, *this, physicalFields, 2, [&](int index, const QString &text) {
        if (index == 0)
            place = physicalPlaceOfWord(text);
        else
            conductiveLayerNumber = rufRead::toUInt(text);
    });
    return true;
}

void rufPhysicalLayer::readXml(QXmlStreamReader &xml)
{
    rufXmlIn in(xml);
    rufFields::readAttributes(in, *this, physicalFields);
    if (in.attribute(u"place").isEmpty())
        place = Below;
    rufFields::readChildren(in, *this, physicalFields, [] { return false; });
}

void rufPhysicalLayer::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("physical"), *this, physicalFields);
}

bool rufBareBoard::parse(rufCbParse *parser)
{
    rufFields::parseLists(parser, *this, boardFields, rufRead::fieldForms);
    return true;
}

void rufBareBoard::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, boardFields);
}

void rufBareBoard::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("bareboard"), *this, boardFields);
}
