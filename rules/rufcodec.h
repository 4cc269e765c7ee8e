#pragma once

#include <QLatin1String>

#include "rules/rufxmlin.h"

class QXmlStreamWriter;
class rufCbParse;
namespace rufFields {
struct ListForms;
}

// How a record read and written through its field table gets its codec: the record derives from
// rufTableRecord<Record> and declares `static const rufCodec<Record> codec;`, which its .cpp defines from
// the table and the element name (rufFields::codec in rules/ruffields.h), with hooks for what it reads in a
// form of its own:
//
//     class rufEnetBus : public rufTableRecord<rufEnetBus>
//     {
//     public:
//         static const rufCodec<rufEnetBus> codec;
//         ...
//     };
//
//     const rufCodec<rufEnetBus> rufEnetBus::codec =
//         rufFields::codec<fields>("enetbus").withHead([](rufEnetBus &bus, rufCbParse *parser) { ... });
template <class Record> struct rufCodec
{
    // Reads what stands before the record's sub-lists (e.g. the name after its keyword); false when the list
    // ended there.
    using Head = bool (*)(Record &record, rufCbParse *parser);
    // Reads a sub-list (the current token is its keyword) or a child element of no field; false, with
    // nothing read, to have it skipped.
    using OtherList = bool (*)(Record &record, rufCbParse *parser);
    using OtherChild = bool (*)(Record &record, rufXmlIn &xml);
    // Writes children after the table's.
    using WriteMore = void (*)(const Record &record, QXmlStreamWriter &xml);
    // Reads the whole list or element, for records whose list or element walks in a form of its own (the
    // hook still reads the table's fields through rufFields).
    using OwnParse = bool (*)(Record &record, rufCbParse *parser);
    using OwnReadXml = void (*)(Record &record, rufXmlIn &xml);

    QLatin1String element;
    Head head = nullptr;
    const rufFields::ListForms *forms = nullptr; // the scalar forms, for records that read their lists whole
    OtherList otherList = nullptr;
    OtherChild otherChild = nullptr;
    WriteMore writeMore = nullptr;
    OwnParse ownParse = nullptr;
    OwnReadXml ownReadXml = nullptr;

    // Made by rufFields::codec from the record's table.
    bool (*parse)(const rufCodec &codec, Record &record, rufCbParse *parser) = nullptr;
    void (*readXml)(const rufCodec &codec, Record &record, rufXmlIn &xml) = nullptr;
    void (*writeXml)(const rufCodec &codec, const Record &record, QXmlStreamWriter &xml) = nullptr;

    constexpr rufCodec withHead(Head hook) const { return with<&rufCodec::head>(hook); }
    constexpr rufCodec withForms(const rufFields::ListForms &listForms) const
    {
        return with<&rufCodec::forms>(&listForms);
    }
    constexpr rufCodec withOtherLists(OtherList hook) const { return with<&rufCodec::otherList>(hook); }
    constexpr rufCodec withOtherChildren(OtherChild hook) const { return with<&rufCodec::otherChild>(hook); }
    constexpr rufCodec withMore(WriteMore hook) const { return with<&rufCodec::writeMore>(hook); }
    constexpr rufCodec withParse(OwnParse hook) const { return with<&rufCodec::ownParse>(hook); }
    constexpr rufCodec withReadXml(OwnReadXml hook) const { return with<&rufCodec::ownReadXml>(hook); }

private:
    // A copy with one hook set.
    template <auto Member, class Value> constexpr rufCodec with(Value value) const
    {
        rufCodec codec = *this;
        codec.*Member = value;
        return codec;
    }
};

// The codec members of a record with a table; Record::codec does the work.
template <class Record> class rufTableRecord
{
public:
    // Reads the record's list up to and including its ")"; the current token is its keyword.
    bool parse(rufCbParse *parser) { return Record::codec.parse(Record::codec, self(), parser); }
    // Reads the record's element; returns on its end tag.
    void readXml(rufXmlIn &xml) { Record::codec.readXml(Record::codec, self(), xml); }
    void writeXml(QXmlStreamWriter &xml) const { Record::codec.writeXml(Record::codec, self(), xml); }

private:
    Record &self() { return static_cast<Record &>(*this); }
    const Record &self() const { return static_cast<const Record &>(*this); }
};
