#pragma once

#include "model/sdkeyedlist.h"

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <utility>

// A named property with one or more text lines (element PROP).
struct SDProperty
{
    QStringList lines;       // the value, one entry per text line
    QString name;            // also its key in the owning table
    int linecount = 1;       // the number of lines as the source stated it
    bool autocreate = false; // created automatically
};

// The properties of a record by name, in ascending name order: one list for the table, most records having
// a few properties each.
using SDPropertyTable = SDKeyedList<QString, SDProperty>;

// The properties of one record as they are read, by name, made into its table when the record ends.
using SDPropertyList = QVarLengthArray<std::pair<QString, SDProperty>, 4>;

struct SDNet;

// Texts equal to the letter, a null text differing from an empty one (as the file tells them apart).
inline bool sameText(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}

// Adds the properties read for a record to its table, a later one replacing an earlier one of the same
// name; read is left empty. A table that was empty becomes one list of exactly their number, however the
// names are ordered.
void addProperties(SDPropertyTable &table, SDPropertyList &read);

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
