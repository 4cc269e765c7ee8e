#pragma once

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reading forms shared by the rule sections. Every form reads its list up to and including its own ")", so
// a list that is cut short or holds more than its form ends where it ends and never runs into its owner's
// lists; sub-lists that a form does not know are skipped whole; the end of the file ends every open list.
namespace rufSectionRead {

// Reads the rest of the current list (its keyword is the current token). Each atom or quoted string is
// handed to onValue with its position among the list's values (0 for the first); each sub-list keyword to
// onList, which must consume that sub-list. Comments and stray characters are passed over.
template <class OnValue, class OnList> void list(rufCbParse *parser, OnValue onValue, OnList onList)
{
    int index = 0;
    while (!parser->atEnd()) {
        switch (parser->nextToken()) {
        case rufCbParse::CloseToken:
            return;
        case rufCbParse::KeywordToken:
            onList();
            break;
        case rufCbParse::AtomToken:
            onValue(index++);
            break;
        case rufCbParse::StringToken:
            if (!parser->isComment)
                onValue(index++);
            break;
        default:
            break;
        }
    }
}

// A list whose values are all passed over and whose sub-lists go to onList.
template <class OnList> void lists(rufCbParse *parser, OnList onList)
{
    list(
        parser, [](int) {}, onList);
}

// "(keyword NAME ...)": the first value becomes name; each sub-list keyword goes to onList, which must
// consume that sub-list.
template <class OnList> void named(rufCbParse *parser, QString &name, OnList onList)
{
    list(
        parser,
        [&](int index) {
            if (index == 0)
                name = parser->token;
        },
        onList);
}

// "(name VALUE)": the text of the first value; empty when the list holds none.
inline QString text(rufCbParse *parser)
{
    QString value;
    list(
        parser,
        [&](int index) {
            if (index == 0)
                value = parser->token;
        },
        [&] { parser->skipList(); });
    return value;
}

// The first value of "(name VALUE)" converted by convert(token); fallback when the list holds none.
template <class T, class Convert> T firstValue(rufCbParse *parser, T fallback, Convert convert)
{
    T value = fallback;
    list(
        parser,
        [&](int index) {
            if (index == 0)
                value = convert(parser->token);
        },
        [&] { parser->skipList(); });
    return value;
}

// "(name NUMBER)": 0 when the value is missing or no number.
inline double number(rufCbParse *parser)
{
    return firstValue(parser, 0.0, [](const QString &token) { return token.toDouble(); });
}

inline int integer(rufCbParse *parser)
{
    return firstValue(parser, 0, [](const QString &token) { return token.toInt(nullptr, 10); });
}

// "(name ON)": true when the value is exactly "ON".
inline bool isOn(rufCbParse *parser)
{
    return firstValue(parser, false, [](const QString &token) { return token == QLatin1String("ON"); });
}

// "(name A B C)": every value in file order, sub-lists skipped.
template <class OnValue> void values(rufCbParse *parser, OnValue onValue)
{
    list(
        parser, [&](int) { onValue(parser->token); }, [&] { parser->skipList(); });
}

// "(name A B C)": appends every value to names.
inline void names(rufCbParse *parser, QStringList &list)
{
    values(parser, [&](const QString &name) { list.append(name); });
}

// These forms for the field tables.
inline constexpr rufFields::ListForms fieldForms = {text, names};

inline bool keywordIs(const rufCbParse *parser, const char *keyword)
{
    return parser->token == QLatin1String(keyword);
}

} // namespace rufSectionRead
