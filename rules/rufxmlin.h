#pragma once

#include <QStringView>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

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
