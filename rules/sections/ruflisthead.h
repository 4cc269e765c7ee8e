#pragma once

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"

#include <QString>
#include <QStringList>

// Reading helpers of the header, board, netlist-attribute and assignment sections. Each stops at the list's
// own ")": a list cut short ends there, and values beyond those a reader expects are skipped with their list,
// so that a malformed list never ends the list around it.
namespace rufRead {

// The positional values at the head of a list, "(keyword V1 V2 ... (sub ...) ...)", then its sub-lists.
class ListHead
{
public:
    explicit ListHead(rufCbParse *listParser) : parser(listParser) {}

    // Reads the next positional value into text (whatever its kind). False, with text empty, once the head
    // has ended: at the list's ")", at the end of the file, or at the first sub-list, which nextKeyword()
    // then returns first.
    bool value(QString &text)
    {
        text.clear();
        while (state == InHead) {
            switch (parser->nextToken()) {
            case rufCbParse::KeywordToken:
                state = KeywordPending;
                return false;
            case rufCbParse::CloseToken:
            case rufCbParse::EndOfFileToken:
                state = Closed;
                return false;
            case rufCbParse::UnexpectedToken:
                continue; // carries no text
            default:
                text = parser->token;
                atom = parser->isAtom;
                return true;
            }
        }
        return false;
    }
    // True when the last value read was an atom (not a quoted string or a comment).
    bool wasAtom() const { return atom; }

    // The next sub-list of the list (its keyword is then the current token); false at the list's ")" or at
    // the end of the file. Positional values still unread are passed over.
    bool nextKeyword()
    {
        if (state == Closed)
            return false;
        if (state == KeywordPending) {
            state = InBody;
            return true;
        }
        state = InBody;
        if (parser->nextKeyword())
            return true;
        state = Closed;
        return false;
    }

    // Consumes the rest of the list, up to and including its ")".
    void finish()
    {
        if (state == KeywordPending)
            parser->skipList();
        if (state != Closed)
            parser->skipList();
        state = Closed;
    }

private:
    enum State
    {
        InHead,
        KeywordPending,
        InBody,
        Closed
    };

    rufCbParse *parser;
    State state = InHead;
    bool atom = false;
};

// "(name VALUE)": the text of VALUE, empty for "(name)"; the whole list is consumed.
inline QString scalar(rufCbParse *parser)
{
    ListHead head(parser);
    QString text;
    head.value(text);
    head.finish();
    return text;
}

// "(name A B)": the texts of A and B (empty where the list is cut short); the whole list is consumed.
inline void scalarPair(rufCbParse *parser, QString &first, QString &second)
{
    ListHead head(parser);
    head.value(first);
    head.value(second);
    head.finish();
}

// "(name A B ...)": appends every value of the list's head; the whole list is consumed.
inline void names(rufCbParse *parser, QStringList &list)
{
    ListHead head(parser);
    QString text;
    while (head.value(text))
        list.append(text);
    head.finish();
}

// These forms for the field tables.
inline constexpr rufFields::ListForms fieldForms = {scalar, names};

// Bytes of the rule file that stand for UTF-8 text.
inline QString fromUtf8Bytes(const QString &latin1)
{
    return QString::fromUtf8(latin1.toLatin1());
}

// Numbers of the rule file and of XML: 0 when the text is not one.
inline quint32 toUInt(QStringView text)
{
    return text.toUInt(nullptr, 10);
}
inline int toInt(QStringView text)
{
    return text.toInt(nullptr, 10);
}

} // namespace rufRead
