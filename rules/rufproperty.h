#pragma once

#include "rules/rufxmlin.h"

#include <QMap>
#include <QString>
#include <QVariant>

class QXmlStreamWriter;
class rufCbParse;

// A free, named property of a rule record: integer, float or text.
class rufProperty
{
public:
    enum Type
    {
        TypeInt = 2000,
        TypeFloat = 2001,
        TypeString = 2002
    };

    rufProperty() = default;
    rufProperty(const rufProperty &other);
    rufProperty &operator=(const rufProperty &other);

    // True for a keyword or element name that holds a property ("propertyi", "propertyf", "propertys", ...).
    static bool isPropertyName(QStringView name) { return name.startsWith(QLatin1String("property")); }

    // Reads the rest of a property list; the current token is its keyword. Consumes the ")".
    bool parse(rufCbParse *parser);
    // Reads an element whose name begins with "property"; returns on its end tag.
    void readXml(rufXmlIn &xml);
    void writeXml(QXmlStreamWriter &xml) const;
    void setValue(const QVariant &newValue) { value = newValue; }

    QString name;
    int type = TypeString;
    QVariant value; // int for TypeInt, float for TypeFloat, QString for TypeString

    friend bool operator==(const rufProperty &a, const rufProperty &b)
    {
        return a.name == b.name && a.type == b.type && a.value == b.value;
    }
    friend bool operator!=(const rufProperty &a, const rufProperty &b) { return !(a == b); }
};

// The properties of one record, by name. An ordered map: it is written in name order, and an empty or small
// table costs far less memory than a hash table (most records hold none or a few properties).
typedef QMap<QString, rufProperty> rufPropertyTable;

// Writes every property of the table, in name order.
void rufWritePropertiesXml(QXmlStreamWriter &xml, const rufPropertyTable &table);
