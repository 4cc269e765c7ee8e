#include "rules/sections/rufbareboard.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"
#include "rules/sections/ruflisthead.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The sub-lists every layer knows: "thickness", "dielectricconstant", "material" and properties. False for
// any other keyword (nothing read then).
template <class Layer> bool parseLayerCommon(rufCbParse *parser, Layer &layer)
{
    const QString &keyword = parser->token;
    if (keyword == QLatin1String("thickness"))
        layer.thickness = rufRead::scalar(parser).toDouble();
    else if (keyword == QLatin1String("dielectricconstant"))
        layer.dielectricConstant = rufRead::scalar(parser).toDouble();
    else if (keyword == QLatin1String("material"))
        layer.material = rufRead::scalar(parser);
    else if (rufProperty::isPropertyName(keyword))
        rufKeyed::parseInto(parser, layer.properties, &rufProperty::name);
    else
        return false;
    return true;
}

// A number attribute that is read only when present.
void readDouble(const QXmlStreamAttributes &attributes, const char *name, double &value)
{
    const QLatin1String key(name);
    if (attributes.hasAttribute(key))
        value = attributes.value(key).toDouble();
}

void readText(const QXmlStreamAttributes &attributes, const char *name, QString &value)
{
    const QLatin1String key(name);
    if (attributes.hasAttribute(key))
        value = attributes.value(key).toString();
}

// The children of a layer element: its properties; anything else is skipped.
template <class Layer> void readLayerChildren(QXmlStreamReader &xml, Layer &layer)
{
    while (xml.readNextStartElement()) {
        if (rufProperty::isPropertyName(xml.name()))
            rufKeyed::readXmlInto(xml, layer.properties, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

void writeOptional(QXmlStreamWriter &xml, const QString &name, double value)
{
    const QString text = rufXml::optional(rufXml::number(value));
    if (!text.isEmpty())
        xml.writeAttribute(name, text);
}

void writeMaterial(QXmlStreamWriter &xml, const QString &material)
{
    if (rufXml::isWritten(material))
        xml.writeAttribute(QStringLiteral("material"), rufXml::safeText(material));
}

} // namespace

bool rufConductorLayer::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    QString number;
    head.value(number);
    conductiveLayerNumber = rufRead::toUInt(number);
    while (head.nextKeyword()) {
        if (parseLayerCommon(parser, *this))
            continue;
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("resistivity"))
            resistivity = rufRead::scalar(parser).toDouble();
        else if (keyword == QLatin1String("place"))
            place = rufRead::scalar(parser) == QLatin1String("above") ? Above : Below;
        else if (keyword == QLatin1String("embedmode"))
            embedMode = rufRead::scalar(parser) == QLatin1String("DISABLE") ? 0 : 1;
        else
            parser->skipList();
    }
    return true;
}

void rufConductorLayer::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    conductiveLayerNumber = rufRead::toUInt(attributes.value(QLatin1String("conductivelayernumber")));
    readDouble(attributes, "thickness", thickness);
    readDouble(attributes, "resistivity", resistivity);
    readDouble(attributes, "dielectricconstant", dielectricConstant);
    readText(attributes, "material", material);
    place = attributes.value(QLatin1String("place")) == QLatin1String("above") ? Above : Below;
    embedMode = attributes.hasAttribute(QLatin1String("embedmode")) &&
                        attributes.value(QLatin1String("embedmode")) == QLatin1String("DISABLE")
                    ? 0
                    : 1;
    readLayerChildren(xml, *this);
}

void rufConductorLayer::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("conductor"));
    xml.writeAttribute(QStringLiteral("conductivelayernumber"), QString::number(conductiveLayerNumber));
    writeOptional(xml, QStringLiteral("thickness"), thickness);
    const QString resistivityText = rufXml::optional(rufXml::exponentNumber(resistivity));
    if (!resistivityText.isEmpty())
        xml.writeAttribute(QStringLiteral("resistivity"), resistivityText);
    writeOptional(xml, QStringLiteral("dielectricconstant"), dielectricConstant);
    writeMaterial(xml, material);
    xml.writeAttribute(QStringLiteral("place"),
                       place == Above ? QStringLiteral("above") : QStringLiteral("below"));
    if (embedMode == 0)
        xml.writeAttribute(QStringLiteral("embedmode"), QStringLiteral("DISABLE"));
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufDielectricLayer::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    QString text;
    head.value(text);
    from = rufRead::toUInt(text);
    head.value(text);
    to = rufRead::toUInt(text);
    while (head.nextKeyword()) {
        if (parseLayerCommon(parser, *this))
            continue;
        if (parser->token == QLatin1String("losstangent"))
            lossTangent = rufRead::scalar(parser).toDouble();
        else
            parser->skipList();
    }
    return true;
}

void rufDielectricLayer::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    from = rufRead::toUInt(attributes.value(QLatin1String("from")));
    to = rufRead::toUInt(attributes.value(QLatin1String("to")));
    readDouble(attributes, "thickness", thickness);
    readDouble(attributes, "dielectricconstant", dielectricConstant);
    readDouble(attributes, "losstangent", lossTangent);
    readText(attributes, "material", material);
    readLayerChildren(xml, *this);
}

void rufDielectricLayer::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("dielectric"));
    xml.writeAttribute(QStringLiteral("from"), QString::number(from));
    xml.writeAttribute(QStringLiteral("to"), QString::number(to));
    writeOptional(xml, QStringLiteral("thickness"), thickness);
    writeOptional(xml, QStringLiteral("dielectricconstant"), dielectricConstant);
    writeOptional(xml, QStringLiteral("losstangent"), lossTangent);
    writeMaterial(xml, material);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufPhysicalLayer::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    QString text;
    head.value(text);
    place = text == QLatin1String("ABOVE") ? Above : Below;
    head.value(text);
    conductiveLayerNumber = rufRead::toUInt(text);
    while (head.nextKeyword()) {
        if (parseLayerCommon(parser, *this))
            continue;
        if (parser->token == QLatin1String("losstangent"))
            lossTangent = rufRead::scalar(parser).toDouble();
        else
            parser->skipList();
    }
    return true;
}

void rufPhysicalLayer::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    place = attributes.value(QLatin1String("place")) == QLatin1String("ABOVE") ? Above : Below;
    conductiveLayerNumber = rufRead::toUInt(attributes.value(QLatin1String("conductivelayernumber")));
    readDouble(attributes, "thickness", thickness);
    readDouble(attributes, "dielectricconstant", dielectricConstant);
    readDouble(attributes, "losstangent", lossTangent);
    readText(attributes, "material", material);
    readLayerChildren(xml, *this);
}

void rufPhysicalLayer::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("physical"));
    xml.writeAttribute(QStringLiteral("place"),
                       place == Above ? QStringLiteral("ABOVE") : QStringLiteral("BELOW"));
    xml.writeAttribute(QStringLiteral("conductivelayernumber"), QString::number(conductiveLayerNumber));
    writeOptional(xml, QStringLiteral("thickness"), thickness);
    writeOptional(xml, QStringLiteral("dielectricconstant"), dielectricConstant);
    writeOptional(xml, QStringLiteral("losstangent"), lossTangent);
    writeMaterial(xml, material);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufBareBoard::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("conductor")) {
            rufKeyed::parseInto(parser, conductors, &rufConductorLayer::conductiveLayerNumber);
        } else if (keyword == QLatin1String("dielectric")) {
            rufDielectricLayer layer;
            layer.parse(parser);
            dielectrics.append(layer);
        } else if (keyword == QLatin1String("physical")) {
            rufPhysicalLayer layer;
            layer.parse(parser);
            physicals.append(layer);
        } else if (keyword == QLatin1String("basematerial")) {
            baseMaterial = rufRead::scalar(parser);
        } else if (keyword == QLatin1String("thickness")) {
            thickness = rufRead::scalar(parser).toDouble();
        } else if (keyword == QLatin1String("thermalconductivity")) {
            thermalConductivity = rufRead::scalar(parser).toDouble();
        } else if (rufProperty::isPropertyName(keyword)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufBareBoard::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    readDouble(attributes, "thickness", thickness);
    readDouble(attributes, "thermalconductivity", thermalConductivity);
    readText(attributes, "basematerial", baseMaterial);
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("conductor")) {
            rufKeyed::readXmlInto(xml, conductors, &rufConductorLayer::conductiveLayerNumber);
        } else if (element == QLatin1String("dielectric")) {
            rufDielectricLayer layer;
            layer.readXml(xml);
            dielectrics.append(layer);
        } else if (element == QLatin1String("physical")) {
            rufPhysicalLayer layer;
            layer.readXml(xml);
            physicals.append(layer);
        } else if (rufProperty::isPropertyName(element)) {
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufBareBoard::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("bareboard"));
    writeOptional(xml, QStringLiteral("thickness"), thickness);
    writeOptional(xml, QStringLiteral("thermalconductivity"), thermalConductivity);
    if (rufXml::isWritten(baseMaterial))
        xml.writeAttribute(QStringLiteral("basematerial"), rufXml::safeText(baseMaterial));
    for (const rufConductorLayer &layer : conductors)
        layer.writeXml(xml);
    for (const rufDielectricLayer &layer : dielectrics)
        layer.writeXml(xml);
    for (const rufPhysicalLayer &layer : physicals)
        layer.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
