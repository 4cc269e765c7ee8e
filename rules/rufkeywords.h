#pragma once

#include "rules/rufcbparse.h"

#include <QLatin1String>
#include <QList>
#include <QStringView>
#include <QXmlStreamReader>

#include <initializer_list>

// One table per rule list: each row names a sub-list keyword of the ".ruf" file and the XML element of the
// same section, with the reader of each. The list's ".ruf" reader and its XML reader both dispatch through
// the table, so a new section is one row.
//
// A row without a ".ruf" reader is a list that is known and passed over whole without a report; a row without
// an element name has no XML form.
template <class Record> class rufKeywordTable
{
public:
    using ParseFn = void (*)(Record &, rufCbParse *);
    using XmlFn = void (*)(Record &, QXmlStreamReader &);

    struct Row
    {
        const char *keyword; // ".ruf" keyword, lower case; null when the section has no ".ruf" form
        ParseFn parse;       // reads the list whose keyword is the current token, up to and including its ")"
        const char *element; // XML element name; null when the section has no XML form
        XmlFn readXml;       // reads the element (the reader on its start tag) up to its end tag
    };

    rufKeywordTable(std::initializer_list<Row> tableRows) : rows(tableRows) {}

    // Reads the list whose keyword is parser->token. False when no row knows the keyword (nothing is read).
    bool parse(Record &record, rufCbParse *parser) const
    {
        const QString &keyword = parser->token;
        for (const Row &row : rows) {
            if (row.keyword && keyword == QLatin1String(row.keyword)) {
                if (row.parse)
                    row.parse(record, parser);
                else
                    parser->skipList();
                return true;
            }
        }
        return false;
    }

    // Reads the element the reader stands on. False when no row knows the element (nothing is read).
    bool readXml(Record &record, QXmlStreamReader &xml) const
    {
        const QStringView element = xml.name();
        for (const Row &row : rows) {
            if (row.element && element == QLatin1String(row.element)) {
                if (row.readXml)
                    row.readXml(record, xml);
                else
                    xml.skipCurrentElement();
                return true;
            }
        }
        return false;
    }

private:
    QList<Row> rows;
};
