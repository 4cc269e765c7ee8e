#pragma once

#include <utility>

class QXmlStreamReader;
class rufCbParse;

// Keyed sections: a fresh record is read and stored under its key, replacing a stored record of the same key.
namespace rufKeyed {

// Reads a fresh record from the rule file (the current token is its keyword) into map under record.*key.
template <class Map, class Record, class Key> void parseInto(rufCbParse *parser, Map &map, Key Record::*key)
{
    Record record;
    record.parse(parser);
    const Key recordKey = record.*key;
    map.insert(recordKey, std::move(record));
}

// Reads a fresh record from its XML element (the reader on its start tag) into map under record.*key.
template <class Map, class Record, class Key>
void readXmlInto(QXmlStreamReader &xml, Map &map, Key Record::*key)
{
    Record record;
    record.readXml(xml);
    const Key recordKey = record.*key;
    map.insert(recordKey, std::move(record));
}

} // namespace rufKeyed
