#pragma once

#include "rules/rufxmlin.h"
#include "tests/rules/rufteststream.h"

#include <QString>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Round-trip helpers for the rule records' XML and rule-file forms, for the tests.

template <class Record> QString xmlOf(const Record &record)
{
    QString text;
    QXmlStreamWriter xml(&text);
    record.writeXml(xml);
    return text;
}

// Reads the first element of text into record; true when the reader stopped on that element's end tag.
template <class Record> bool readXmlInto(const QString &text, Record &record)
{
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return false;
    const QString element = xml.name().toString();
    rufXmlRead::element(xml, record);
    return xml.isEndElement() && xml.name() == element && !xml.hasError();
}

// Reads a rule-file list "(keyword ...)" into record; the next list must be "(next)", proving that the
// record's reader consumed exactly its own list.
template <class Record> bool parseInto(const QByteArray &text, Record &record)
{
    RufTestStream stream(text + "\n(next)");
    rufCbParse &parser = *stream.parser;
    if (!parser.nextKeyword())
        return false;
    record.parse(&parser);
    return parser.nextKeyword() && parser.token == QLatin1String("next") && !parser.nextKeyword() &&
           parser.depth == 0;
}
