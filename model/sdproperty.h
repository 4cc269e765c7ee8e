#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// A named property with one or more text lines (element PROP).
struct SDProperty
{
    QStringList lines;       // the value, one entry per text line
    bool autocreate = false; // created automatically
    QString name;            // also its key in the owning table
    int linecount = 1;       // the number of lines as the source stated it
};

using SDPropertyTable = QMap<QString, SDProperty>;

struct SDNet;

// First line of the named property; empty when it is absent or has no lines.
QString getProperty(const SDPropertyTable &properties, const QString &name);
QString getReference(const SDPropertyTable &properties);
QString getPartName(const SDPropertyTable &properties);
// Sets the first line of "reference" (the other lines and the count stay) or adds the property.
void setReference(SDPropertyTable &properties, const QString &value);

// The text of one property: with a line count below 2 its first line, else the non-empty lines within the
// count, two adjacent non-empty lines joined by the two characters backslash and n.
QString propertyText(const SDProperty &property);
// The text of the named property of a table; empty when it is absent.
QString getPropertyText(const SDPropertyTable &properties, const QString &name);
// The text of the named property of the net or, when the net lacks it, of its first wire path that has it.
QString getPropertyText(const SDNet &net, const QString &name);
// The same for any record with a property table.
template <class Record> QString getPropertyText(const Record &record, const QString &name)
{
    return getPropertyText(record.properties, name);
}
// Sets the named property of the net or of its first wire path that has it to the one value; a property
// found nowhere is added to the net's own table.
void setPropertyText(SDNet &net, const QString &name, const QString &value);
