#pragma once

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufproperty.h"
#include "rules/rufxml.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

#include <type_traits>

// Forms shared by the pin, net, electrical-net, class and pin-pair-group rules: the rule-file sub-lists they
// all use and the attribute conventions of their XML elements. Every rule-file form consumes its list up to
// and including its own ")", also when the list is cut short or holds more than the form names.
namespace rufNetForms {

// The name token after a keyword, whatever its kind; false when the list or the file ends at once ("(net)").
inline bool readHead(rufCbParse *parser, QString &text)
{
    const int kind = parser->nextToken();
    if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
        return false;
    text = parser->token;
    if (parser->isKeyword)
        parser->skipList(); // a list in place of the name carries no name
    return true;
}

// A number in base 10; 0 when the text is none.
template <class Number> Number toNumber(QStringView text)
{
    if constexpr (std::is_unsigned_v<Number>)
        return text.toUInt(nullptr, 10);
    else
        return text.toInt(nullptr, 10);
}

// Reads the rest of a list up to its ")" or the end of the file: each sub-list is skipped whole, every other
// token (atom, quoted string, comment or stray character) is handed to onValue with its kind.
template <class OnValue> void readValues(rufCbParse *parser, OnValue onValue)
{
    while (!parser->atEnd()) {
        const int kind = parser->nextToken();
        if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
            return;
        if (kind == rufCbParse::KeywordToken)
            parser->skipList();
        else
            onValue(kind);
    }
}

// "(priorlayer N)" or "(priorlayer N M)": the first value, then the second when it is an atom; each in base
// 10, 0 when it is no number.
template <class Number> void parsePriorLayer(rufCbParse *parser, Number &first, Number &second)
{
    int count = 0;
    readValues(parser, [&](int) {
        if (count == 0)
            first = toNumber<Number>(parser->token);
        else if (count == 1 && parser->isAtom)
            second = toNumber<Number>(parser->token);
        ++count;
    });
}

// Element "priorlayer": "conductive1", and "conductive2" when it is there; returns on its end tag.
template <class Number> void readPriorLayerXml(rufXmlIn &xml, Number &first, Number &second)
{
    first = toNumber<Number>(xml.attribute(u"conductive1"));
    const QStringView text = xml.attribute(u"conductive2");
    if (!text.isEmpty())
        second = toNumber<Number>(text);
    xml.skipCurrentElement();
}

// Element "priorlayer" when the first layer is set, with the second when that is set.
template <class Number> void writePriorLayerXml(QXmlStreamWriter &xml, Number first, Number second)
{
    if (first == 0)
        return;
    xml.writeStartElement(QStringLiteral("priorlayer"));
    xml.writeAttribute(QStringLiteral("conductive1"), QString::number(first));
    if (second != 0)
        xml.writeAttribute(QStringLiteral("conductive2"), QString::number(second));
    xml.writeEndElement();
}

// The prior layers of a record (members conductive1 and conductive2): "(priorlayer N M)" and element
// "priorlayer".
template <class Record>
inline const rufFieldHooks<Record> priorLayerHooks = {
    [](Record &record, rufCbParse *parser) {
        parsePriorLayer(parser, record.conductive1, record.conductive2);
    },
    nullptr,
    nullptr,
    [](Record &record, rufXmlIn &xml) { readPriorLayerXml(xml, record.conductive1, record.conductive2); },
    [](const Record &record, QXmlStreamWriter &xml) {
        writePriorLayerXml(xml, record.conductive1, record.conductive2);
    },
};

// Attribute "rgb", "R G B": split at single blanks, empty parts kept; parts one to three in list order, a
// missing part reads as 0.
inline void readRgb(QStringView text, int (&rgb)[3])
{
    const QList<QStringView> parts = text.split(QLatin1Char(' '));
    for (int i = 0; i < 3; ++i)
        rgb[i] = i < parts.size() ? parts.at(i).toInt(nullptr, 10) : 0;
}

// "R G B" when any of the three is not 0 (or, with positiveOnly, greater than 0); else empty.
inline QString rgbText(const int (&rgb)[3], bool positiveOnly)
{
    const bool set =
        positiveOnly ? (rgb[0] > 0 || rgb[1] > 0 || rgb[2] > 0) : (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0);
    return set ? QStringLiteral("%1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]) : QString();
}

// "(name A B C)": up to three values in list order, each an int in base 10; missing values read as 0.
inline void readRgb(rufCbParse *parser, int (&rgb)[3])
{
    int values[3] = {0, 0, 0};
    int count = 0;
    readValues(parser, [&](int kind) {
        if (!parser->isComment && kind != rufCbParse::UnexpectedToken && count < 3)
            values[count++] = parser->token.toInt(nullptr, 10);
    });
    for (int i = 0; i < 3; ++i)
        rgb[i] = values[i];
}

// The colour of a record (member rgb): "(rgb R G B)" and attribute "rgb", written when any of the three is
// not 0 (or, with PositiveOnly, greater than 0).
template <class Record, bool PositiveOnly>
inline const rufFieldHooks<Record> rgbHooks = {
    [](Record &record, rufCbParse *parser) { readRgb(parser, record.rgb); },
    [](Record &record, QStringView value) { readRgb(value, record.rgb); },
    [](const Record &record) { return rgbText(record.rgb, PositiveOnly); },
    nullptr,
    nullptr,
};

// "(functerm COMP PIN ...)" inside a pin pair or a pin-pair end: the component and the pin; what else the
// list holds is read over.
inline void readPinOfFuncTerm(rufCbParse *parser, QString &component, QString &pin)
{
    component.clear();
    pin.clear();
    int count = 0;
    readValues(parser, [&](int) {
        if (count == 0)
            component = parser->token;
        else if (count == 1)
            pin = parser->token;
        ++count;
    });
}

} // namespace rufNetForms
