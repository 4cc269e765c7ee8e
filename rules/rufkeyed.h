#pragma once

#include "rules/rufxml.h"
#include "rules/rufxmlin.h"

#include <QString>

#include <utility>

class rufCbParse;

// Keyed sections: a fresh record is read and stored under its key, replacing a stored record of the same key.
namespace rufKeyed {

// A name read from the rule file becomes the key it is written and read back under: without the characters
// XML cannot carry. Names that differ only by such characters are one name, and a later entry replaces an
// earlier one as an entry named twice does, so what is held is what the XML element holds.
inline void filterKey(QString &name)
{
    if (!rufXml::isSafeText(name))
        name = rufXml::safeText(name);
}
template <class Number> void filterKey(Number &) {}

// Reads a fresh record from the rule file (the current token is its keyword) into map under record.*key,
// the key filtered.
template <class Map, class Record, class Key> void parseInto(rufCbParse *parser, Map &map, Key Record::*key)
{
    Record record;
    record.parse(parser);
    filterKey(record.*key);
    const Key recordKey = record.*key;
    map.insert(recordKey, std::move(record));
}

// Reads a fresh record from its XML element (the reader on its start tag) into map under record.*key.
template <class Map, class Record, class Key> void readXmlInto(rufXmlIn &xml, Map &map, Key Record::*key)
{
    Record record;
    record.readXml(xml);
    const Key recordKey = record.*key;
    map.insert(recordKey, std::move(record));
}

} // namespace rufKeyed
