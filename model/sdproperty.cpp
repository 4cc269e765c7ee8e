/*
 * Reads and sets property values in property tables and nets. A net's property is looked up in the
 * net's own table first, then in each wire path's table in stored order. Setting writes to the
 * table where the property was found, or else adds it to the net's table. Multi-line values come
 * back as one text built from the lines within the stated count.
 */
#include "model/sdproperty.h"

#include "model/sdnet.h"

namespace {

const QString referenceName = QStringLiteral("reference");

// The first table, in lookup order (the net's own, then every wire path's), that holds the name.
template <class Net, class Table> Table *findTable(Net &net, const QString &name)
{
    if (net.properties.contains(name))
        return &net.properties;
    for (auto &wire : net.wires) {
        for (auto &path : wire.paths) {
            if (path.properties.contains(name))
                return &path.properties;
        }
    }
    return nullptr;
}

// Makes the value the property's first line (its only line when it has none).
void setFirstLine(SDProperty &property, const QString &value)
{
    if (property.lines.isEmpty())
        property.lines.append(value);
    else
        property.lines[0] = value;
}

SDProperty newProperty(const QString &name, const QString &value)
{
    SDProperty property;
    // A single line, matching linecount's default of 1.
    property.lines = QStringList{value};
    property.name = name;
    return property;
}

} // namespace

void addProperties(SDPropertyTable &table, SDPropertyList &read)
{
    if (table.isEmpty()) {
        table.assign(read);
    } else {
        for (auto &property : read)
            table.insert(property.first, std::move(property.second));
    }
    // read is emptied in both branches, so the same list can collect the next record's properties.
    read.clear();
}

QString getProperty(const SDPropertyTable &properties, const QString &name)
{
    const auto it = properties.constFind(name);
    if (it == properties.constEnd() || it->lines.isEmpty())
        return QString();
    return it->lines.first();
}

QString getReference(const SDPropertyTable &properties)
{
    return getProperty(properties, referenceName);
}

QString getPartName(const SDPropertyTable &properties)
{
    return getProperty(properties, QStringLiteral("partName"));
}

void setReference(SDPropertyTable &properties, const QString &value)
{
    const auto it = properties.find(referenceName);
    if (it != properties.end())
        setFirstLine(*it, value);
    else
        properties.insert(referenceName, newProperty(referenceName, value));
}

QString propertyText(const SDProperty &property)
{
    // With linecount 1 and lines {"A","B"} this gives "A"; with no lines at all, value(0) gives an
    // empty text.
    if (property.linecount < 2)
        return property.lines.value(0);
    // Lines beyond the stated count are ignored, and a count above the stored lines is capped at
    // their number.
    const qsizetype count = qMin<qsizetype>(property.linecount, property.lines.size());
    QString text;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = property.lines.at(i);
        if (line.isEmpty())
            continue;
        text += line;
        // With lines {"A","","B"} and count 3 the result is "AB": a separator follows a line only
        // when the next line is non-empty.
        if (i + 1 < count && !property.lines.at(i + 1).isEmpty())
            text += QLatin1String("\\n");
    }
    return text;
}

QString getPropertyText(const SDPropertyTable &properties, const QString &name)
{
    const auto it = properties.constFind(name);
    return it == properties.constEnd() ? QString() : propertyText(*it);
}

QString getPropertyText(const SDNet &net, const QString &name)
{
    const SDPropertyTable *table = findTable<const SDNet, const SDPropertyTable>(net, name);
    return table ? getPropertyText(*table, name) : QString();
}

void setPropertyText(SDNet &net, const QString &name, const QString &value)
{
    SDPropertyTable *table = findTable<SDNet, SDPropertyTable>(net, name);
    if (!table) {
        net.properties.insert(name, newProperty(name, value));
        return;
    }
    SDProperty &property = (*table)[name];
    // A multi-line property collapses to the one value, so propertyText returns exactly it; a
    // one-line property keeps any extra stored lines, which propertyText ignores.
    if (property.linecount > 1) {
        property.linecount = 1;
        property.lines = QStringList{value};
    } else {
        setFirstLine(property, value);
    }
}
