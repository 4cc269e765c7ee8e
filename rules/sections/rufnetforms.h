#pragma once

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufproperty.h"
#include "rules/rufxml.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstddef>

// A number of a record, held as "(keyword VALUE)" in the rule file and as an attribute in XML.
template <class Record> struct rufNetLimit
{
    const char *keyword; // ".ruf" keyword
    const char *name;    // XML attribute
    double Record::*member;
};

namespace rufNetForms {

// Reads "(keyword VALUE)" when the current token is the keyword of one of limits; false when none has it.
template <class Record, std::size_t N>
bool parseLimit(rufCbParse *parser, Record &record, const rufNetLimit<Record> (&limits)[N])
{
    for (const rufNetLimit<Record> &limit : limits) {
        if (parser->token == QLatin1String(limit.keyword)) {
            record.*limit.member = parser->readValueDouble();
            return true;
        }
    }
    return false;
}

// Takes the value of every limit whose attribute is present.
template <class Record, std::size_t N>
void readLimits(const QXmlStreamAttributes &attributes, Record &record, const rufNetLimit<Record> (&limits)[N])
{
    for (const rufNetLimit<Record> &limit : limits) {
        if (attributes.hasAttribute(QLatin1String(limit.name)))
            record.*limit.member = attributes.value(QLatin1String(limit.name)).toDouble();
    }
}

} // namespace rufNetForms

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

// The scalar and switch forms of the field tables.
using rufFields::readInnerNameList;
using rufFields::readOnOff;
using rufFields::readSwitchBody;
using rufFields::readSwitchNumber;
using rufFields::readSwitchText;
using rufFields::readValueInt;

// "(name A B C)": up to three values in list order, each an int in base 10; missing values read as 0.
inline void readRgb(rufCbParse *parser, int (&rgb)[3])
{
    int values[3] = {0, 0, 0};
    int count = 0;
    while (!parser->atEnd()) {
        const int kind = parser->nextToken();
        if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
            break;
        if (kind == rufCbParse::KeywordToken) {
            parser->skipList();
            continue;
        }
        if (parser->isComment || kind == rufCbParse::UnexpectedToken)
            continue;
        if (count < 3)
            values[count++] = parser->token.toInt(nullptr, 10);
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] = values[i];
}

// "(functerm COMP PIN ...)" inside a pin pair or a pin-pair end: the component and the pin; what else the
// list holds is read over.
inline void readPinOfFuncTerm(rufCbParse *parser, QString &component, QString &pin)
{
    component.clear();
    pin.clear();
    int count = 0;
    while (!parser->atEnd()) {
        const int kind = parser->nextToken();
        if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
            return;
        if (kind == rufCbParse::KeywordToken) {
            parser->skipList();
            continue;
        }
        if (count == 0)
            component = parser->token;
        else if (count == 1)
            pin = parser->token;
        ++count;
    }
}

// A property list into table; the current token is its keyword.
inline void parseProperty(rufCbParse *parser, rufPropertyTable &table)
{
    rufKeyed::parseInto(parser, table, &rufProperty::name);
}

// A property element into table; the reader stands on its start tag.
inline void readPropertyXml(QXmlStreamReader &xml, rufPropertyTable &table)
{
    rufKeyed::readXmlInto(xml, table, &rufProperty::name);
}

// The attributes of one element, collected in their order and written together.
class Attributes
{
public:
    void text(const char *name, const QString &value)
    {
        m_list.append(QLatin1String(name), rufXml::safeText(value));
    }
    void textIfSet(const char *name, const QString &value)
    {
        if (rufXml::isWritten(value))
            text(name, value);
    }
    void number(const char *name, double value) { m_list.append(QLatin1String(name), rufXml::number(value)); }
    void numberIfSet(const char *name, double value)
    {
        const QString text = rufXml::optional(rufXml::number(value));
        if (!text.isEmpty())
            m_list.append(QLatin1String(name), text);
    }
    void count(const char *name, long long value)
    {
        m_list.append(QLatin1String(name), QString::number(value));
    }
    void countIfSet(const char *name, long long value)
    {
        if (value != 0)
            count(name, value);
    }
    void onIfSet(const char *name, bool flag)
    {
        if (flag)
            m_list.append(QLatin1String(name), QStringLiteral("ON"));
    }
    // "R G B" when any of the three is not 0 (or, with positiveOnly, greater than 0).
    void rgb(const int (&rgb)[3], bool positiveOnly)
    {
        const bool set = positiveOnly ? (rgb[0] > 0 || rgb[1] > 0 || rgb[2] > 0)
                                      : (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0);
        if (set)
            m_list.append(QStringLiteral("rgb"),
                          QStringLiteral("%1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]));
    }
    void write(QXmlStreamWriter &xml) const { xml.writeAttributes(m_list); }

private:
    QXmlStreamAttributes m_list;
};

// An empty switch element: "switch" = "ON" and one number, written whatever the number.
inline void writeSwitchElement(QXmlStreamWriter &xml, const char *element, const char *valueName,
                               double value)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
    xml.writeAttribute(QLatin1String(valueName), rufXml::number(value));
    xml.writeEndElement();
}

// A name list as one text element, its words joined by single blanks; nothing for a list without a word.
inline void writeNameList(QXmlStreamWriter &xml, const char *element, const QStringList &names)
{
    const QString text = rufXml::nameListText(names);
    if (!text.isEmpty())
        xml.writeTextElement(QLatin1String(element), text);
}

// Attribute readers: each assigns only when the attribute is present and not empty.
inline bool readText(const QXmlStreamAttributes &attributes, const char *name, QString &value)
{
    const QStringView text = attributes.value(QLatin1String(name));
    if (text.isEmpty())
        return false;
    value = text.toString();
    return true;
}
inline void readDouble(const QXmlStreamAttributes &attributes, const char *name, double &value)
{
    const QStringView text = attributes.value(QLatin1String(name));
    if (!text.isEmpty())
        value = text.toDouble();
}
inline void readInt(const QXmlStreamAttributes &attributes, const char *name, int &value)
{
    const QStringView text = attributes.value(QLatin1String(name));
    if (!text.isEmpty())
        value = text.toInt(nullptr, 10);
}
inline void readOnOff(const QXmlStreamAttributes &attributes, const char *name, bool &flag)
{
    const QStringView text = attributes.value(QLatin1String(name));
    if (!text.isEmpty())
        flag = text == QLatin1String("ON");
}
// "R G B": split at single blanks, empty parts kept; parts one to three in list order, a missing part reads
// as 0.
inline void readRgb(const QXmlStreamAttributes &attributes, int (&rgb)[3])
{
    const QStringView text = attributes.value(QLatin1String("rgb"));
    if (text.isEmpty())
        return;
    const QList<QStringView> parts = text.split(QLatin1Char(' '));
    for (int i = 0; i < 3; ++i)
        rgb[i] = i < parts.size() ? parts.at(i).toInt(nullptr, 10) : 0;
}

// The switch of a switch element: (attribute "switch" is exactly "ON").
inline bool switchOf(const QXmlStreamAttributes &attributes)
{
    return attributes.value(QLatin1String("switch")) == QLatin1String("ON");
}

} // namespace rufNetForms
