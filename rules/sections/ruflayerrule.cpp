#include "rules/sections/ruflayerrule.h"

#include "rules/rufcbparse.h"
#include "rules/rufxml.h"
#include "rules/sections/rufqualifiedpadstack.h"
#include "rules/sections/rufqualifiedtestpad.h"
#include "rules/sections/rufsectionread.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

bool rufLayerRule::parse(rufCbParse *parser)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                conductiveLayerNumber = parser->token.toInt(nullptr, 10);
        },
        [&] {
            const QString &keyword = parser->token;
            if (keyword == QLatin1String("direction")) {
                // "(direction ANGLE (allowviolation V))"
                rufSectionRead::list(
                    parser,
                    [&](int index) {
                        if (index == 0)
                            direction = parser->token.toInt(nullptr, 10);
                    },
                    [&] {
                        if (rufSectionRead::keywordIs(parser, "allowviolation"))
                            allowViolation = rufSectionRead::number(parser);
                        else
                            parser->skipList();
                    });
            } else if (keyword == QLatin1String("wiringgrid")) {
                wiringGrid = rufSectionRead::text(parser);
            } else if (keyword == QLatin1String("fullsurface")) {
                fullSurface = rufSectionRead::text(parser);
            } else if (keyword == QLatin1String("availablematerial")) {
                rufSectionRead::values(parser, [&](const QString &value) {
                    availableMaterial.append(value.toInt(nullptr, 10));
                });
            } else {
                parser->skipList();
            }
        });
    return true;
}

void rufLayerRule::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    conductiveLayerNumber = attributes.value(QLatin1String("conductivelayernumber")).toInt(nullptr, 10);
    const QStringView surface = attributes.value(QLatin1String("fullsurface"));
    if (!surface.isEmpty())
        fullSurface = surface.toString();
    const QStringView grid = attributes.value(QLatin1String("wiringgrid"));
    if (!grid.isEmpty())
        wiringGrid = grid.toString();
    // Numbers joined by single blanks; the reading stops at the first empty piece.
    const QStringView materials = attributes.value(QLatin1String("availablematerial"));
    if (!materials.isEmpty()) {
        for (const QStringView piece : materials.split(QLatin1Char(' '))) {
            if (piece.isEmpty())
                break;
            availableMaterial.append(piece.toInt(nullptr, 10));
        }
    }
    rufSectionRead::children(xml, [&] {
        if (!rufSectionRead::elementIs(xml, "direction"))
            return false;
        const QXmlStreamAttributes child = xml.attributes();
        direction = child.value(QLatin1String("angle")).toInt(nullptr, 10);
        allowViolation = child.value(QLatin1String("allowviolation")).toDouble();
        xml.skipCurrentElement();
        return true;
    });
}

void rufLayerRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("layer"));
    xml.writeAttribute(QStringLiteral("conductivelayernumber"), QString::number(conductiveLayerNumber));
    if (rufXml::isWritten(fullSurface))
        xml.writeAttribute(QStringLiteral("fullsurface"), rufXml::safeText(fullSurface));
    if (rufXml::isWritten(wiringGrid))
        xml.writeAttribute(QStringLiteral("wiringgrid"), rufXml::safeText(wiringGrid));
    if (!availableMaterial.isEmpty()) {
        QStringList numbers;
        for (const int material : availableMaterial)
            numbers.append(QString::number(material));
        xml.writeAttribute(QStringLiteral("availablematerial"), numbers.join(QLatin1Char(' ')));
    }
    xml.writeStartElement(QStringLiteral("direction"));
    xml.writeAttribute(QStringLiteral("angle"), QString::number(direction));
    xml.writeAttribute(QStringLiteral("allowviolation"), rufXml::number(allowViolation));
    xml.writeEndElement();
    xml.writeEndElement();
}

bool rufQualifiedPadstack::parse(rufCbParse *parser)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                padstackName = parser->token;
        },
        [&] {
            if (rufSectionRead::keywordIs(parser, "from"))
                from = rufSectionRead::integer(parser);
            else if (rufSectionRead::keywordIs(parser, "to"))
                to = rufSectionRead::integer(parser);
            else if (rufSectionRead::keywordIs(parser, "net"))
                net = rufSectionRead::text(parser);
            else
                parser->skipList();
        });
    return true;
}

void rufQualifiedPadstack::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    padstackName = attributes.value(QLatin1String("padstackname")).toString();
    from = attributes.value(QLatin1String("from")).toInt(nullptr, 10);
    to = attributes.value(QLatin1String("to")).toInt(nullptr, 10);
    const QStringView netName = attributes.value(QLatin1String("net"));
    if (!netName.isEmpty())
        net = netName.toString();
    xml.skipCurrentElement();
}

void rufQualifiedPadstack::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("qualifiedpadstack"));
    xml.writeAttribute(QStringLiteral("padstackname"), rufXml::safeText(padstackName));
    xml.writeAttribute(QStringLiteral("from"), QString::number(from));
    xml.writeAttribute(QStringLiteral("to"), QString::number(to));
    if (rufXml::isWritten(net))
        xml.writeAttribute(QStringLiteral("net"), rufXml::safeText(net));
    xml.writeEndElement();
}

namespace {

int testpadLayerOfWord(QStringView word)
{
    if (word == QLatin1String("A"))
        return rufQualifiedTestpad::SideA;
    if (word == QLatin1String("B"))
        return rufQualifiedTestpad::SideB;
    return rufQualifiedTestpad::BothSides;
}

} // namespace

bool rufQualifiedTestpad::parse(rufCbParse *parser)
{
    rufSectionRead::list(
        parser,
        [&](int index) {
            if (index == 0)
                padstackName = parser->token;
        },
        [&] {
            if (rufSectionRead::keywordIs(parser, "net"))
                net = rufSectionRead::text(parser);
            else if (rufSectionRead::keywordIs(parser, "placementlayer"))
                placementLayer = testpadLayerOfWord(rufSectionRead::text(parser));
            else
                parser->skipList();
        });
    return true;
}

void rufQualifiedTestpad::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    padstackName = attributes.value(QLatin1String("padstackname")).toString();
    net = attributes.value(QLatin1String("net")).toString();
    placementLayer = testpadLayerOfWord(attributes.value(QLatin1String("placementlayer")));
    xml.skipCurrentElement();
}

void rufQualifiedTestpad::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("qualifiedtestpad"));
    xml.writeAttribute(QStringLiteral("padstackname"), rufXml::safeText(padstackName));
    xml.writeAttribute(QStringLiteral("net"), rufXml::safeText(net));
    const QString word = placementLayer == SideA       ? QStringLiteral("A")
                         : placementLayer == BothSides ? QStringLiteral("BOTH")
                                                       : QStringLiteral("B");
    xml.writeAttribute(QStringLiteral("placementlayer"), word);
    xml.writeEndElement();
}
