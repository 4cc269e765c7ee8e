#include "rules/sections/rufboarddesc.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"
#include "rules/sections/ruflisthead.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// "(name X Y)" as two numbers.
void parseDoublePair(rufCbParse *parser, double &x, double &y)
{
    QString first;
    QString second;
    rufRead::scalarPair(parser, first, second);
    x = first.toDouble();
    y = second.toDouble();
}

void parseUIntPair(rufCbParse *parser, quint32 &a, quint32 &b)
{
    QString first;
    QString second;
    rufRead::scalarPair(parser, first, second);
    a = rufRead::toUInt(first);
    b = rufRead::toUInt(second);
}

} // namespace

bool rufBasicParameter::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("boardsize"))
            parseDoublePair(parser, boardSizeX, boardSizeY);
        else if (keyword == QLatin1String("placementlayer"))
            placementLayer = rufRead::scalar(parser) == QLatin1String("SINGLE") ? Single : Both;
        else if (keyword == QLatin1String("corelayerfromto"))
            parseUIntPair(parser, coreLayerFrom, coreLayerTo);
        else
            parser->skipList();
    }
    return true;
}

void rufBasicParameter::readXml(QXmlStreamReader &xml)
{
    placementLayer =
        xml.attributes().value(QLatin1String("placementlayer")) == QLatin1String("SINGLE") ? Single : Both;
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("boardsize")) {
            boardSizeX = attributes.value(QLatin1String("x")).toDouble();
            boardSizeY = attributes.value(QLatin1String("y")).toDouble();
        } else if (xml.name() == QLatin1String("corelayer")) {
            coreLayerFrom = rufRead::toUInt(attributes.value(QLatin1String("from")));
            coreLayerTo = rufRead::toUInt(attributes.value(QLatin1String("to")));
        }
        xml.skipCurrentElement();
    }
}

void rufBasicParameter::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("basicparameter"));
    xml.writeAttribute(QStringLiteral("placementlayer"),
                       placementLayer == Both ? QStringLiteral("BOTH") : QStringLiteral("SINGLE"));
    xml.writeStartElement(QStringLiteral("boardsize"));
    xml.writeAttribute(QStringLiteral("x"), rufXml::number(boardSizeX));
    xml.writeAttribute(QStringLiteral("y"), rufXml::number(boardSizeY));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("corelayer"));
    xml.writeAttribute(QStringLiteral("from"), QString::number(coreLayerFrom));
    xml.writeAttribute(QStringLiteral("to"), QString::number(coreLayerTo));
    xml.writeEndElement();
    xml.writeEndElement();
}

bool rufDefaultGrid::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("artworkgrid"))
            artworkGrid = rufRead::scalar(parser);
        else if (keyword == QLatin1String("placementgrid"))
            placementGrid = rufRead::scalar(parser);
        else if (keyword == QLatin1String("wiringgrid"))
            wiringGrid = rufRead::scalar(parser);
        else if (keyword == QLatin1String("viagrid"))
            viaGrid = rufRead::scalar(parser);
        else
            parser->skipList();
    }
    return true;
}

bool rufGridDef::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    head.value(gridName);
    while (head.nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("pitch"))
            parseDoublePair(parser, pitchX, pitchY);
        else if (keyword == QLatin1String("pt"))
            parseDoublePair(parser, originX, originY);
        else
            parser->skipList();
    }
    return true;
}

void rufGridDef::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    gridName = attributes.value(QLatin1String("gridname")).toString();
    pitchX = attributes.value(QLatin1String("pitchx")).toDouble();
    pitchY = attributes.value(QLatin1String("pitchy")).toDouble();
    originX = attributes.value(QLatin1String("originx")).toDouble();
    originY = attributes.value(QLatin1String("originy")).toDouble();
    xml.skipCurrentElement();
}

void rufGridDef::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("griddef"));
    xml.writeAttribute(QStringLiteral("gridname"), rufXml::safeText(gridName));
    xml.writeAttribute(QStringLiteral("pitchx"), rufXml::number(pitchX));
    xml.writeAttribute(QStringLiteral("pitchy"), rufXml::number(pitchY));
    xml.writeAttribute(QStringLiteral("originx"), rufXml::number(originX));
    xml.writeAttribute(QStringLiteral("originy"), rufXml::number(originY));
    xml.writeEndElement();
}

bool rufDrillingRule::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    QString word;
    head.value(word);
    ruleType = word == QLatin1String("INTERSTITIAL") ? Interstitial : Through;
    while (head.nextKeyword()) {
        if (parser->token == QLatin1String("allowed")) {
            QPair<quint32, quint32> pair(0, 0);
            parseUIntPair(parser, pair.first, pair.second);
            allowed.append(pair);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufDrillingRule::readXml(QXmlStreamReader &xml)
{
    ruleType =
        xml.attributes().value(QLatin1String("rule")) == QLatin1String("THROUGH") ? Through : Interstitial;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("allowed")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            allowed.append(qMakePair(rufRead::toUInt(attributes.value(QLatin1String("from"))),
                                     rufRead::toUInt(attributes.value(QLatin1String("to")))));
        }
        xml.skipCurrentElement();
    }
}

void rufDrillingRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("drillingrule"));
    xml.writeAttribute(QStringLiteral("rule"),
                       ruleType == Through ? QStringLiteral("THROUGH") : QStringLiteral("INTERSTITIAL"));
    for (const auto &pair : allowed) {
        xml.writeStartElement(QStringLiteral("allowed"));
        xml.writeAttribute(QStringLiteral("from"), QString::number(pair.first));
        xml.writeAttribute(QStringLiteral("to"), QString::number(pair.second));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool rufBoardSpec::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("specname"))
            specName = rufRead::scalar(parser);
        else if (keyword == QLatin1String("basicparameter"))
            basicParameter.renew()->parse(parser);
        else if (keyword == QLatin1String("bareboard"))
            bareBoard.renew()->parse(parser);
        else if (keyword == QLatin1String("defaultgrid"))
            defaultGrid.renew()->parse(parser);
        else if (keyword == QLatin1String("drillingrule"))
            drillingRule.renew()->parse(parser);
        else if (keyword == QLatin1String("patternwidth"))
            patternWidth.renew()->parse(parser);
        else if (keyword == QLatin1String("meshcutoutfigure"))
            meshCutoutFigure.renew()->parse(parser);
        else if (keyword == QLatin1String("griddef"))
            rufKeyed::parseInto(parser, gridDefs, &rufGridDef::gridName);
        else if (rufProperty::isPropertyName(keyword))
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        else
            parser->skipList();
    }
    return true;
}

void rufBoardSpec::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (attributes.hasAttribute(QLatin1String("specname")))
        specName = attributes.value(QLatin1String("specname")).toString();
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("basicparameter")) {
            basicParameter.renew()->readXml(xml);
        } else if (element == QLatin1String("bareboard")) {
            bareBoard.renew()->readXml(xml);
        } else if (element == QLatin1String("drillingrule")) {
            drillingRule.renew()->readXml(xml);
        } else if (element == QLatin1String("defaultgrid")) {
            const QXmlStreamAttributes grid = xml.attributes();
            rufDefaultGrid *names = defaultGrid.renew();
            names->artworkGrid = grid.value(QLatin1String("artworkgrid")).toString();
            names->placementGrid = grid.value(QLatin1String("placementgrid")).toString();
            names->wiringGrid = grid.value(QLatin1String("wiringgrid")).toString();
            names->viaGrid = grid.value(QLatin1String("viagrid")).toString();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("patternwidth")) {
            patternWidth.renew()->readXml(xml);
        } else if (element == QLatin1String("meshcutoutfigure")) {
            meshCutoutFigure.renew()->readXml(xml);
        } else if (element == QLatin1String("griddef")) {
            rufKeyed::readXmlInto(xml, gridDefs, &rufGridDef::gridName);
        } else if (rufProperty::isPropertyName(element)) {
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufBoardSpec::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("boardspec"));
    if (rufXml::isWritten(specName))
        xml.writeAttribute(QStringLiteral("specname"), rufXml::safeText(specName));
    if (basicParameter)
        basicParameter->writeXml(xml);
    if (bareBoard)
        bareBoard->writeXml(xml);
    if (defaultGrid) {
        xml.writeStartElement(QStringLiteral("defaultgrid"));
        xml.writeAttribute(QStringLiteral("artworkgrid"), rufXml::safeText(defaultGrid->artworkGrid));
        xml.writeAttribute(QStringLiteral("placementgrid"), rufXml::safeText(defaultGrid->placementGrid));
        xml.writeAttribute(QStringLiteral("wiringgrid"), rufXml::safeText(defaultGrid->wiringGrid));
        xml.writeAttribute(QStringLiteral("viagrid"), rufXml::safeText(defaultGrid->viaGrid));
        xml.writeEndElement();
    }
    if (drillingRule)
        drillingRule->writeXml(xml);
    if (patternWidth)
        patternWidth->writeXml(xml);
    if (meshCutoutFigure)
        meshCutoutFigure->writeXml(xml);
    for (const rufGridDef &grid : gridDefs)
        grid.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
