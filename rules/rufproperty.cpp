#include "rules/rufproperty.h"
#include "rules/rufxml.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"

#include <QXmlStreamWriter>

namespace {

QVariant convertedValue(const QVariant &value, int type)
{
    switch (type) {
    case rufProperty::TypeInt:
        return QVariant(value.toInt());
    case rufProperty::TypeFloat:
        return QVariant(value.toFloat());
    default:
        return QVariant(value.toString());
    }
}

QVariant valueFromText(QStringView text, int type)
{
    switch (type) {
    case rufProperty::TypeInt:
        return QVariant(text.toInt(nullptr, 10));
    case rufProperty::TypeFloat:
        return QVariant(text.toFloat());
    default:
        return QVariant(text.toString());
    }
}

int typeOfName(QStringView name)
{
    if (name.endsWith(QLatin1Char('i')))
        return rufProperty::TypeInt;
    if (name.endsWith(QLatin1Char('f')))
        return rufProperty::TypeFloat;
    return rufProperty::TypeString;
}

} // namespace

rufProperty::rufProperty(const rufProperty &other)
    : name(other.name), type(other.type), value(convertedValue(other.value, other.type))
{
}

rufProperty &rufProperty::operator=(const rufProperty &other)
{
    if (this != &other) {
        name = other.name;
        type = other.type;
        value = convertedValue(other.value, other.type);
    }
    return *this;
}

bool rufProperty::parse(rufCbParse *parser)
{
    type = typeOfName(parser->token);
    if (type != TypeString) {
        // A list cut short, "(propertyi)" or "(propertyi name)", ends at its own ")".
        value = valueFromText(QStringView(), type);
        if (parser->nextToken() == rufCbParse::CloseToken)
            return true;
        name = parser->token;
        if (parser->nextToken() == rufCbParse::CloseToken)
            return true;
        value = valueFromText(parser->token, type);
        parser->nextToken(); // the ")"
        return true;
    }

    QString text = parser->readListText();
    const qsizetype first = text.indexOf(QLatin1Char('"'));
    if (first < 0) {
        // "NAME VALUE": the value is the last word.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
        if (blank < 0) {
            name = text;
            value = text;
        } else {
            name = text.left(blank);
            value = text.mid(blank + 1);
        }
        return true;
    }
    // NAME "VALUE": the value between the first and the last double quote, or everything after a single one.
    const qsizetype last = text.lastIndexOf(QLatin1Char('"'));
    name = first == 0 ? text : text.left(first - 1);
    // The value is cut out of the text in place, so that a huge value is not copied.
    if (last > first)
        text.truncate(last);
    text.remove(0, first + 1);
    value = std::move(text);
    return true;
}

void rufProperty::readXml(rufXmlIn &xml)
{
    type = typeOfName(xml.name());
    name = xml.attribute(u"name").toString();
    value = valueFromText(xml.attribute(u"val"), type);
    xml.skipCurrentElement();
}

void rufProperty::writeXml(QXmlStreamWriter &xml) const
{
    QString text;
    switch (type) {
    case TypeInt:
        xml.writeStartElement(QStringLiteral("propertyi"));
        text = QString::number(value.toInt());
        break;
    case TypeFloat:
        xml.writeStartElement(QStringLiteral("propertyf"));
        text = QString::number(double(value.toFloat()), 'f', 6);
        break;
    default:
        xml.writeStartElement(QStringLiteral("propertys"));
        text = rufXml::safeText(value.toString());
        break;
    }
    xml.writeAttribute(QStringLiteral("name"), rufXml::safeText(name));
    xml.writeAttribute(QStringLiteral("val"), text);
    xml.writeEndElement();
}

void rufWritePropertiesXml(QXmlStreamWriter &xml, const rufPropertyTable &table)
{
    // The names as written decide the entries: of two names that differ only by a character XML cannot
    // carry, one entry is written (the later, as reading the file would keep it).
    QMap<QString, const rufProperty *> written;
    for (const rufProperty &property : table)
        written.insert(rufXml::safeText(property.name), &property);
    for (const rufProperty *property : std::as_const(written))
        property->writeXml(xml);
}
