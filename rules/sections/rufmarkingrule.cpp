#include "rules/sections/rufmarkingrule.h"

#include "rules/rufcbparse.h"
#include "rules/rufxml.h"
#include "rules/sections/rufsectionread.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The angles in ascending order, joined by single blanks; empty for an empty set.
QString anglesText(const QSet<int> &angles)
{
    QList<int> sorted(angles.cbegin(), angles.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList numbers;
    for (const int angle : std::as_const(sorted))
        numbers.append(QString::number(angle));
    return numbers.join(QLatin1Char(' '));
}

// Integers separated by white space; the reading ends at the end of the text or at the first word that is
// no integer.
void readAngles(QStringView text, QSet<int> &angles)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < size && text.at(i).isSpace())
            ++i;
        if (i == size)
            return;
        const qsizetype start = i;
        while (i < size && !text.at(i).isSpace())
            ++i;
        bool ok = false;
        const int angle = text.mid(start, i - start).toInt(&ok, 10);
        if (!ok)
            return;
        angles.insert(angle);
    }
}

} // namespace

bool rufTextSize::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        if (rufSectionRead::keywordIs(parser, "width"))
            width = rufSectionRead::number(parser);
        else if (rufSectionRead::keywordIs(parser, "height"))
            height = rufSectionRead::number(parser);
        else if (rufSectionRead::keywordIs(parser, "gap"))
            gap = rufSectionRead::number(parser);
        else
            parser->skipList();
    });
    return true;
}

void rufTextSize::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    width = attributes.value(QLatin1String("width")).toDouble();
    height = attributes.value(QLatin1String("height")).toDouble();
    gap = attributes.value(QLatin1String("gap")).toDouble();
    xml.skipCurrentElement();
}

void rufTextSize::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("textsize"));
    xml.writeAttribute(QStringLiteral("width"), rufXml::number(width));
    xml.writeAttribute(QStringLiteral("height"), rufXml::number(height));
    xml.writeAttribute(QStringLiteral("gap"), rufXml::number(gap));
    xml.writeEndElement();
}

bool rufMarkingRule::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        const QString &keyword = parser->token;
        QSet<int> *angles = nullptr;
        if (keyword == QLatin1String("clearance")) {
            rufClearanceEntry::parseInto(parser, clearances);
            return;
        }
        if (keyword == QLatin1String("textsize")) {
            rufTextSize size;
            size.parse(parser);
            textSizes.append(size);
            return;
        }
        if (keyword == QLatin1String("textangle"))
            angles = &textAngle;
        else if (keyword == QLatin1String("textanglesidea"))
            angles = &textAngleSideA;
        else if (keyword == QLatin1String("textanglesideb"))
            angles = &textAngleSideB;
        if (angles)
            rufSectionRead::values(parser,
                                   [&](const QString &value) { angles->insert(value.toInt(nullptr, 10)); });
        else
            parser->skipList();
    });
    return true;
}

void rufMarkingRule::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    readAngles(attributes.value(QLatin1String("textangle")), textAngle);
    readAngles(attributes.value(QLatin1String("textanglesidea")), textAngleSideA);
    readAngles(attributes.value(QLatin1String("textanglesideb")), textAngleSideB);
    rufSectionRead::children(xml, [&] {
        if (rufSectionRead::elementIs(xml, "clearance")) {
            rufClearanceEntry::readXmlInto(xml, clearances);
        } else if (rufSectionRead::elementIs(xml, "textsize")) {
            rufTextSize size;
            size.readXml(xml);
            textSizes.append(size);
        } else {
            return false;
        }
        return true;
    });
}

void rufMarkingRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("markingrule"));
    xml.writeAttribute(QStringLiteral("textangle"), anglesText(textAngle));
    xml.writeAttribute(QStringLiteral("textanglesidea"), anglesText(textAngleSideA));
    xml.writeAttribute(QStringLiteral("textanglesideb"), anglesText(textAngleSideB));
    rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), clearances);
    for (const rufTextSize &size : textSizes)
        size.writeXml(xml);
    xml.writeEndElement();
}
