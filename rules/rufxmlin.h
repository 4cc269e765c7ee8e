#pragma once

#include <QStringView>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <type_traits>
#include <utility>

#ifdef QB_RULES_FAST_READER
// Trying the switch: the rules read through the model's fast reader itself.
#include "base/sdxmlreader.h"
using rufXmlIn = sdxml::XmlReader;
#else
// The XML reading the tables need: the attributes of the current start tag looked up by name and the child
// elements walked. It offers the calls of the model's fast reader under the same names, so that the tables
// read through either.
class rufXmlIn
{
public:
    explicit rufXmlIn(QXmlStreamReader &reader) : xml(reader) {}
    rufXmlIn(const rufXmlIn &) = delete;
    rufXmlIn &operator=(const rufXmlIn &) = delete;

    using TokenType = QXmlStreamReader::TokenType;

    TokenType readNext()
    {
        held = false;
        return xml.readNext();
    }
    TokenType tokenType() const { return xml.tokenType(); }
    bool isStartElement() const { return xml.isStartElement(); }
    bool isEndElement() const { return xml.isEndElement(); }
    bool atEnd() const { return xml.atEnd(); }
    bool hasError() const { return xml.hasError(); }
    QStringView name() const { return xml.name(); }
    // The value of the current start tag's attribute of that name; a null view when there is none.
    QStringView attribute(QStringView attributeName)
    {
        for (const QXmlStreamAttribute &a : attributes()) {
            if (a.name() == attributeName)
                return a.value();
        }
        return QStringView();
    }
    // Calls f(name, value) for every attribute of the current start tag, in the order they stand.
    template <class F> void forEachAttribute(F f)
    {
        for (const QXmlStreamAttribute &a : attributes())
            f(a.name(), a.value());
    }
    bool readNextStartElement()
    {
        held = false;
        return xml.readNextStartElement();
    }
    void skipCurrentElement()
    {
        held = false;
        xml.skipCurrentElement();
    }
    // The text of the current element, child elements skipped; returns on its end tag.
    QString readElementText()
    {
        held = false;
        return xml.readElementText(QXmlStreamReader::SkipChildElements);
    }
    // The stream itself, for the records that read their children through it. The attributes are taken
    // afresh after it has been used.
    QXmlStreamReader &stream()
    {
        held = false;
        return xml;
    }

private:
    const QXmlStreamAttributes &attributes()
    {
        if (!held) {
            current = xml.attributes();
            held = true;
        }
        return current;
    }

    QXmlStreamReader &xml;
    QXmlStreamAttributes current;
    bool held = false;
};
#endif

namespace rufXmlRead {

template <class Record, class In, class = void> struct TakesReader : std::false_type
{
};
template <class Record, class In>
struct TakesReader<Record, In, std::void_t<decltype(std::declval<Record &>().readXml(std::declval<In &>()))>>
    : std::true_type
{
};

// Reads the element the reader stands on into record (returns on its end tag). A record whose reader still
// takes the stream reader itself is given the stream.
template <class Record, class In> void element(In &xml, Record &record)
{
    if constexpr (TakesReader<Record, In>::value)
        record.readXml(xml);
    else
        record.readXml(xml.stream());
}

// The same from a stream reader standing on the element, for the callers that hold one.
template <class Record> void element(QXmlStreamReader &xml, Record &record)
{
    if constexpr (TakesReader<Record, rufXmlIn>::value) {
        rufXmlIn in(xml);
        record.readXml(in);
    } else {
        record.readXml(xml);
    }
}

} // namespace rufXmlRead
