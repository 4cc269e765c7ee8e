#pragma once

#include "base/copyingptr.h"
#include "rules/rufcbparse.h"
#include "rules/rufcodec.h"
#include "rules/rufkeyed.h"
#include "rules/rufproperty.h"
#include "rules/rufxml.h"
#include "rules/rufxmlin.h"

#include <QChar>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstddef>
#include <type_traits>

// The fields of a rule record, each declared once in a table: its ".ruf" keyword, its XML attribute or child
// element, its member, its kind and its default. The same table reads the record's sub-lists from the rule
// file, reads its XML attributes and children, writes them in table order and resets the record. What a
// record reads in a form of its own stays hand-written beside its table.
//
//     using Field = rufField<rufPinPair>;
//     const Field fields[] = {
//         Field::text("tracerulestack", "tracerulestack", &rufPinPair::tracerulestack),
//         Field::number("maxleng", "maxleng", &rufPinPair::maxleng),
//         Field::properties(&rufPinPair::properties),
//     };
//     rufFields::parseLists(parser, *this, fields);     // or, with forms of its own beside the table:
//     while (parser->nextKeyword()) {
//         if (!rufFields::parse(parser, *this, fields))
//             ...the record's own forms, or parser->skipList()
//     }
//     rufFields::readXml(xml, *this, fields);           // or readAttributes and readChildren
//     rufFields::writeXml(xml, QLatin1String("pinpair"), *this, fields); // or writeAttributes, writeChildren

enum class rufFieldKind : quint8
{
    Int,       // "(keyword N)", an int in base 10 (0 when it is none)
    Double,    // "(keyword NUMBER)" (0 when it is none), written in the field's number format
    Text,      // "(keyword TEXT)"
    Flag,      // "(keyword ON)": true for exactly "ON", false for anything else; written "ON" when true
    Mark,      // "(keyword ON)" sets it for exactly "ON" and leaves it otherwise; any attribute value that is
               // not empty sets it; written "ON" when set
    NameList,  // "(keyword A B C)" appends every name; one text element of the words, when there is one
    Character, // "(keyword C)": the first character of the value
    Switch, // "(keyword ON (sub NUMBER))": the flag and its number; an element written when the flag is set
    SwitchText, // "(keyword ON (sub TEXT))": the flag and its text, the text written when it is set (or
                // always)
    Record,     // a sub-record read by its own parse and readXml, written by its writeXml; one held by a
                // CopyingPtr is made afresh by each list or element and written when there is one
    RecordList, // every list or element of the name appends a fresh sub-record (or, keyed, stores it under
                // its key, replacing one of the same key; written in key order)
    Properties, // every "property..." list or element, kept by name and written in name order
    Custom,     // an attribute or element of a form of the record's own, read and written by its hooks
    Rows        // the rows of a table shared by several records over a base of theirs, standing in its place
};

enum class rufNumberFormat : quint8
{
    Fixed6,  // rufXml::number
    Fixed5,  // rufXml::number5
    Exponent // rufXml::exponentNumber
};

// Hooks of a Custom field. Its ".ruf" list: parse (the current token is the keyword; consumes the list up to
// and including its ")"). As an attribute: read (the value, present and not empty) and text (nothing is
// written for an empty one unless the field is written always). As an element: readElement (the reader on its
// start tag; returns on its end tag) and writeElement (writes what the element is, or nothing). Hooks a field
// does not use stay null; attribute(), element() and ruleFileOnly() make the forms.
template <class Record> struct rufFieldHooks
{
    using Parse = void (*)(Record &record, rufCbParse *parser);
    using Read = void (*)(Record &record, QStringView value);
    using Text = QString (*)(const Record &record);
    using ReadElement = void (*)(Record &record, rufXmlIn &xml);
    using WriteElement = void (*)(const Record &record, QXmlStreamWriter &xml);

    Parse parse;
    Read read;
    Text text;
    ReadElement readElement;
    WriteElement writeElement;

    // The hooks of a field held as an attribute.
    static constexpr rufFieldHooks attribute(Parse parseList, Read readValue, Text valueText)
    {
        return {parseList, readValue, valueText, nullptr, nullptr};
    }
    // The hooks of a field held as an element.
    static constexpr rufFieldHooks element(Parse parseList, ReadElement readChild, WriteElement writeChild)
    {
        return {parseList, nullptr, nullptr, readChild, writeChild};
    }
    // The hooks of a field of the rule file only.
    static constexpr rufFieldHooks ruleFileOnly(Parse parseList)
    {
        return {parseList, nullptr, nullptr, nullptr, nullptr};
    }
};

// How a Record or RecordList field reads, writes and resets its sub-records.
template <class Record> struct rufSubRecordOps
{
    void (*parse)(Record &record, rufCbParse *parser);
    void (*readXml)(Record &record, rufXmlIn &xml);
    void (*writeXml)(const Record &record, QXmlStreamWriter &xml);
    void (*reset)(Record &record);
};

// How a Rows field reads, writes and resets the rows of its shared table.
template <class Record> struct rufRowOps
{
    bool (*parse)(Record &record, rufCbParse *parser);
    bool (*readAttribute)(Record &record, QStringView name, QStringView value);
    bool (*readChild)(Record &record, rufXmlIn &xml);
    void (*writeAttributes)(const Record &record, QXmlStreamWriter &xml);
    void (*writeChildren)(const Record &record, QXmlStreamWriter &xml);
    void (*reset)(Record &record);
};

template <class Record, class Base, const auto &Table> struct rufRowOpsFor;

namespace rufFieldsDetail {
template <class T> struct MemberOf;
template <class Record, class T> struct MemberOf<T Record::*>
{
    using Type = T;
};
template <class T> struct Held
{
    static constexpr bool pointer = false;
};
template <class T> struct Held<CopyingPtr<T>>
{
    static constexpr bool pointer = true;
};
template <class T> struct ListItem;
template <class T> struct ListItem<QList<T>>
{
    using Type = T;
};
} // namespace rufFieldsDetail

// One field of a record; made by the functions below and changed by the modifiers after them.
template <class Record> struct rufField
{
    using RecordType = Record;

    union Target {
        constexpr Target() : count(nullptr) {}
        constexpr Target(int Record::*m) : count(m) {}
        constexpr Target(double Record::*m) : number(m) {}
        constexpr Target(QString Record::*m) : text(m) {}
        constexpr Target(bool Record::*m) : flag(m) {}
        constexpr Target(QChar Record::*m) : character(m) {}
        constexpr Target(rufPropertyTable Record::*m) : properties(m) {}
        constexpr Target(QStringList Record::*m) : names(m) {}
        int Record::*count;
        double Record::*number;
        QString Record::*text;
        bool Record::*flag;
        QChar Record::*character;
        rufPropertyTable Record::*properties;
        QStringList Record::*names;
    };

    QLatin1String keyword; // ".ruf" keyword; empty for a field of the XML only
    QLatin1String name;    // XML attribute or element; empty for a field of the rule file only
    rufFieldKind kind = rufFieldKind::Int;
    bool always = false;  // written whatever its value (else only when it differs from its default)
    bool element = false; // an Int, Double, Text or Character field held as a text element
    // An Int, Double, Text or Flag read from its whole list, "(keyword VALUE ...)": the first value, whatever
    // else the list holds, up to its own ")" (else the value and one token taken as the ")"). A NameList
    // whose names stand in inner lists, "(keyword (list A B) ...)".
    bool wholeList = false;
    rufNumberFormat format = rufNumberFormat::Fixed6;
    Target member;
    double defaultNumber = 0; // of Int, Double, Flag (0 or 1) and Character (its code)
    QLatin1String defaultText;
    // Switch and SwitchText: the value's ".ruf" keyword, its XML attribute and its member.
    QLatin1String valueKeyword;
    QLatin1String valueName;
    double Record::*valueNumber = nullptr;
    QString Record::*valueText = nullptr;
    const rufSubRecordOps<Record> *sub = nullptr;
    const rufFieldHooks<Record> *hooks = nullptr;
    const rufRowOps<Record> *rows = nullptr;

    static rufField make(const char *rufKeyword, const char *xmlName, rufFieldKind fieldKind, Target target)
    {
        rufField field;
        field.keyword = QLatin1String(rufKeyword);
        field.name = QLatin1String(xmlName);
        field.kind = fieldKind;
        field.member = target;
        return field;
    }
    // A scalar field of a kind over a member of its type; the kinds by name below.
    template <rufFieldKind Kind, class T>
    static rufField scalar(const char *rufKeyword, const char *xmlName, T Record::*target)
    {
        return make(rufKeyword, xmlName, Kind, target);
    }
    static constexpr auto integer = &scalar<rufFieldKind::Int, int>;
    static constexpr auto number = &scalar<rufFieldKind::Double, double>;
    static constexpr auto text = &scalar<rufFieldKind::Text, QString>;
    static constexpr auto flag = &scalar<rufFieldKind::Flag, bool>;
    static constexpr auto mark = &scalar<rufFieldKind::Mark, bool>;
    static constexpr auto nameList = &scalar<rufFieldKind::NameList, QStringList>;
    static constexpr auto character = &scalar<rufFieldKind::Character, QChar>;
    // The record's free properties: lists and elements whose names begin with "property".
    static rufField properties(rufPropertyTable Record::*target)
    {
        return make("property", "property", rufFieldKind::Properties, target);
    }
    // "(keyword ON (valueKeyword V))" and the element name with attributes "switch" and valueName.
    static rufField switchNumber(const char *rufKeyword, const char *xmlName, bool Record::*target,
                                 const char *valueRufKeyword, const char *valueXmlName,
                                 double Record::*valueTarget)
    {
        return make(rufKeyword, xmlName, rufFieldKind::Switch, target)
            .template with<&rufField::valueNumber>(valueTarget)
            .withValue(valueRufKeyword, valueXmlName);
    }
    // As switchNumber with a text; "always" writes the text also when it is not set.
    static rufField switchText(const char *rufKeyword, const char *xmlName, bool Record::*target,
                               const char *valueRufKeyword, const char *valueXmlName,
                               QString Record::*valueTarget)
    {
        return make(rufKeyword, xmlName, rufFieldKind::SwitchText, target)
            .template with<&rufField::valueText>(valueTarget)
            .withValue(valueRufKeyword, valueXmlName);
    }
    template <auto M> static rufField record(const char *rufKeyword, const char *xmlName)
    {
        return subRecords(rufKeyword, xmlName, rufFieldKind::Record, recordOps<M>);
    }
    // A QMap of sub-records by their key member Key: each list or element stores a fresh one under its key
    // (a key read from the rule file is filtered as rufKeyed does).
    template <auto M, auto Key> static rufField keyed(const char *rufKeyword, const char *xmlName)
    {
        return subRecords(rufKeyword, xmlName, rufFieldKind::RecordList, keyedOps<M, Key>);
    }
    template <auto M> static rufField list(const char *rufKeyword, const char *xmlName)
    {
        return subRecords(rufKeyword, xmlName, rufFieldKind::RecordList, listOps<M>);
    }
    // The rows of Table, a table of a base of the record shared with other records, read and written here.
    template <const auto &Table> static rufField rowsOf()
    {
        using Base = typename std::remove_const_t<
            std::remove_extent_t<std::remove_reference_t<decltype(Table)>>>::RecordType;
        return make("", "", rufFieldKind::Rows, {})
            .template with<&rufField::rows>(&rufRowOpsFor<Record, Base, Table>::ops);
    }
    // An attribute by its hooks; with asElement(), an element.
    static rufField custom(const char *rufKeyword, const char *xmlName,
                           const rufFieldHooks<Record> &fieldHooks)
    {
        return make(rufKeyword, xmlName, rufFieldKind::Custom, {})
            .template with<&rufField::hooks>(&fieldHooks);
    }

    rufField writtenAlways(bool on = true) const { return with<&rufField::always>(on); }
    rufField asElement() const { return with<&rufField::element>(true); }
    rufField readWholeList() const { return with<&rufField::wholeList>(true); }
    rufField inFormat(rufNumberFormat numberFormat) const { return with<&rufField::format>(numberFormat); }
    rufField byDefault(double defaultValue) const { return with<&rufField::defaultNumber>(defaultValue); }
    rufField byDefault(const char *defaultValue) const
    {
        return with<&rufField::defaultText>(QLatin1String(defaultValue));
    }

private:
    static rufField subRecords(const char *rufKeyword, const char *xmlName, rufFieldKind fieldKind,
                               const rufSubRecordOps<Record> &ops)
    {
        return make(rufKeyword, xmlName, fieldKind, {}).template with<&rufField::sub>(&ops);
    }
    // A copy with one member set.
    template <auto Member, class Value> rufField with(Value value) const
    {
        rufField field = *this;
        field.*Member = value;
        return field;
    }
    // A switch's value keyword and attribute.
    rufField withValue(const char *valueRufKeyword, const char *valueXmlName) const
    {
        return with<&rufField::valueKeyword>(QLatin1String(valueRufKeyword))
            .template with<&rufField::valueName>(QLatin1String(valueXmlName));
    }

    template <auto M> using MemberType = typename rufFieldsDetail::MemberOf<decltype(M)>::Type;
    template <auto M> static constexpr bool isPointer = rufFieldsDetail::Held<MemberType<M>>::pointer;

    template <auto M>
    static constexpr rufSubRecordOps<Record> recordOps = {
        [](Record &record, rufCbParse *parser) {
            if constexpr (isPointer<M>)
                (record.*M).renew()->parse(parser);
            else
                (record.*M).parse(parser);
        },
        [](Record &record, rufXmlIn &xml) {
            if constexpr (isPointer<M>)
                (record.*M).renew()->readXml(xml);
            else
                (record.*M).readXml(xml);
        },
        [](const Record &record, QXmlStreamWriter &xml) {
            if constexpr (isPointer<M>) {
                if (record.*M)
                    (record.*M)->writeXml(xml);
            } else {
                (record.*M).writeXml(xml);
            }
        },
        [](Record &record) {
            if constexpr (isPointer<M>)
                (record.*M).reset();
            else
                record.*M = MemberType<M>();
        },
    };
    template <auto M>
    static constexpr rufSubRecordOps<Record> listOps = {
        [](Record &record, rufCbParse *parser) {
            typename rufFieldsDetail::ListItem<typename rufFieldsDetail::MemberOf<decltype(M)>::Type>::Type
                item;
            item.parse(parser);
            (record.*M).append(std::move(item));
        },
        [](Record &record, rufXmlIn &xml) {
            typename rufFieldsDetail::ListItem<typename rufFieldsDetail::MemberOf<decltype(M)>::Type>::Type
                item;
            item.readXml(xml);
            (record.*M).append(std::move(item));
        },
        [](const Record &record, QXmlStreamWriter &xml) {
            for (const auto &item : record.*M)
                item.writeXml(xml);
        },
        [](Record &record) { (record.*M).clear(); },
    };
    template <auto M, auto Key>
    static constexpr rufSubRecordOps<Record> keyedOps = {
        [](Record &record, rufCbParse *parser) { rufKeyed::parseInto(parser, record.*M, Key); },
        [](Record &record, rufXmlIn &xml) { rufKeyed::readXmlInto(xml, record.*M, Key); },
        [](const Record &record, QXmlStreamWriter &xml) {
            for (const auto &item : record.*M)
                item.writeXml(xml);
        },
        [](Record &record) { (record.*M).clear(); },
    };
};

// A code that a file holds as one of a few words.
struct rufCodeWord
{
    int code;
    const char *word;
};

// The rule-file forms of the fields, also used by the hand-written pieces beside the tables. Each consumes
// its list up to and including its ")" as the parser's scalar forms do.
namespace rufFields {

// "(name VALUE)" as an int in base 10; 0 when the value is no int.
inline int readValueInt(rufCbParse *parser)
{
    return parser->readValueText().toInt(nullptr, 10);
}

// "(name VALUE)" as text, for the tables' hooks that take a form.
inline QString readValueText(rufCbParse *parser)
{
    return parser->readValueText();
}

// "(name ON)": the flag becomes true for exactly "ON" and false for anything else.
inline void readOnOff(rufCbParse *parser, bool &flag)
{
    flag = parser->readValueText() == QLatin1String("ON");
}

// "(name SWITCH (sub ...) ...)": the flag becomes (SWITCH is exactly "ON"); every sub-list is handed to
// subList, which reads it up to and including its ")". A list without the switch sets the flag false.
template <class SubList> void readSwitchBody(rufCbParse *parser, bool &flag, SubList subList)
{
    const int kind = parser->nextToken();
    if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken) {
        flag = false;
        return;
    }
    flag = kind != rufCbParse::KeywordToken && parser->token == QLatin1String("ON");
    if (kind == rufCbParse::KeywordToken)
        subList();
    while (parser->nextKeyword())
        subList();
}

// "(name SWITCH (keyword V))", the value a number.
inline void readSwitchNumber(rufCbParse *parser, bool &flag, QLatin1String keyword, double &value)
{
    readSwitchBody(parser, flag, [&] {
        if (parser->token == keyword)
            value = parser->readValueDouble();
        else
            parser->skipList();
    });
}

// "(name SWITCH (keyword TEXT))", the value a text.
inline void readSwitchText(rufCbParse *parser, bool &flag, QLatin1String keyword, QString &value)
{
    readSwitchBody(parser, flag, [&] {
        if (parser->token == keyword)
            value = parser->readValueText();
        else
            parser->skipList();
    });
}

// Reads the rest of the current list (its keyword is the current token) up to its ")" or the end of the
// file: each sub-list keyword goes to onList, which must consume that sub-list; every other token (atom,
// quoted string, comment or stray character) to onToken with its kind.
template <class OnToken, class OnList> void walkTokens(rufCbParse *parser, OnToken onToken, OnList onList)
{
    while (!parser->atEnd()) {
        const int kind = parser->nextToken();
        if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
            return;
        if (kind == rufCbParse::KeywordToken)
            onList();
        else
            onToken(kind);
    }
}

// As walkTokens, with every sub-list skipped whole.
template <class OnToken> void readValues(rufCbParse *parser, OnToken onToken)
{
    walkTokens(parser, onToken, [parser] { parser->skipList(); });
}

// As walkTokens, with only the values: each atom or quoted string goes to onValue with its position among
// the list's values (0 for the first); comments and stray characters are passed over.
template <class OnValue, class OnList> void walkList(rufCbParse *parser, OnValue onValue, OnList onList)
{
    int index = 0;
    walkTokens(
        parser,
        [&](int kind) {
            if (kind == rufCbParse::AtomToken || (kind == rufCbParse::StringToken && !parser->isComment))
                onValue(index++);
        },
        onList);
}

// A list whose values are all passed over and whose sub-lists go to onList.
template <class OnList> void walkLists(rufCbParse *parser, OnList onList)
{
    walkList(
        parser, [](int) {}, onList);
}

// "(keyword NAME ...)": the first value becomes name; each sub-list keyword goes to onList, which must
// consume that sub-list.
template <class OnList> void walkNamed(rufCbParse *parser, QString &name, OnList onList)
{
    walkList(
        parser,
        [&](int index) {
            if (index == 0)
                name = parser->token;
        },
        onList);
}

// The first value of "(name VALUE)", wherever it stands among the list's sub-lists (which are skipped),
// converted by convert(token); fallback when the list holds none.
template <class T, class Convert> T firstValue(rufCbParse *parser, T fallback, Convert convert)
{
    T value = fallback;
    walkList(
        parser,
        [&](int index) {
            if (index == 0)
                value = convert(parser->token);
        },
        [parser] { parser->skipList(); });
    return value;
}

// "(name VALUE)": the text of the first value; empty when the list holds none.
inline QString firstValueText(rufCbParse *parser)
{
    return firstValue(parser, QString(), [](const QString &token) { return token; });
}

// "(name NUMBER)": 0 when the value is missing or no number.
inline double firstValueNumber(rufCbParse *parser)
{
    return firstValue(parser, 0.0, [](const QString &token) { return token.toDouble(); });
}

inline int firstValueInt(rufCbParse *parser)
{
    return firstValue(parser, 0, [](const QString &token) { return token.toInt(nullptr, 10); });
}

// "(name ON)": true when the value is exactly "ON".
inline bool firstValueIsOn(rufCbParse *parser)
{
    return firstValue(parser, false, [](const QString &token) { return token == QLatin1String("ON"); });
}

// "(name A B C)": every value in file order, sub-lists skipped.
template <class OnValue> void forEachValue(rufCbParse *parser, OnValue onValue)
{
    walkList(
        parser, [&](int) { onValue(parser->token); }, [parser] { parser->skipList(); });
}

// "(name A B C)": appends every value to names.
inline void appendValues(rufCbParse *parser, QStringList &names)
{
    forEachValue(parser, [&](const QString &name) { names.append(name); });
}

inline bool keywordIs(const rufCbParse *parser, const char *keyword)
{
    return parser->token == QLatin1String(keyword);
}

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

// "(name VALUE ...)": the text of the first value, empty for "(name)" and when a sub-list stands first; the
// whole list is consumed up to its own ")", whatever else it holds.
inline QString readListValue(rufCbParse *parser)
{
    ListHead head(parser);
    QString text;
    head.value(text);
    head.finish();
    return text;
}

// "(name A B)": the texts of A and B (empty where the list is cut short); the whole list is consumed.
inline void readListPair(rufCbParse *parser, QString &first, QString &second)
{
    ListHead head(parser);
    head.value(first);
    head.value(second);
    head.finish();
}

// "(name A B ...)": appends every value of the list's head; the whole list is consumed.
inline void readHeadNames(rufCbParse *parser, QStringList &names)
{
    ListHead head(parser);
    QString text;
    while (head.value(text))
        names.append(text);
    head.finish();
}

// The name token after a keyword, whatever its kind; false when the list or the file ends at once ("(net)").
inline bool readHead(rufCbParse *parser, QString &text)
{
    const int kind = parser->nextToken();
    if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
        return false;
    text = parser->token;
    if (parser->isKeyword)
        parser->skipList(); // a list in place of the name carries no name
    return true;
}

// The head hook of a codec whose record is named after its keyword, "(keyword NAME ...)": the name into Name.
template <class Record, auto Name> bool readHeadName(Record &record, rufCbParse *parser)
{
    return readHead(parser, record.*Name);
}

// Bytes of the rule file that stand for UTF-8 text.
inline QString fromUtf8Bytes(const QString &latin1)
{
    return QString::fromUtf8(latin1.toLatin1());
}

// Numbers of the rule file and of XML, in base 10: 0 when the text is not one.
inline quint32 toUInt(QStringView text)
{
    return text.toUInt(nullptr, 10);
}
inline int toInt(QStringView text)
{
    return text.toInt(nullptr, 10);
}
template <class Number> Number toNumber(QStringView text)
{
    if constexpr (std::is_unsigned_v<Number>)
        return toUInt(text);
    else
        return toInt(text);
}

// "(name (list A B ...) ...)": the names of every inner "list" are appended.
inline void readInnerNameList(rufCbParse *parser, QStringList &names)
{
    while (parser->nextKeyword()) {
        if (parser->token == QLatin1String("list"))
            parser->readNameList(names);
        else
            parser->skipList();
    }
}

// A scalar field's value read from its whole list.
template <class Record> void parseWholeList(rufCbParse *parser, Record &record, const rufField<Record> &field)
{
    const QString text = readListValue(parser);
    switch (field.kind) {
    case rufFieldKind::Int:
        record.*field.member.count = text.toInt(nullptr, 10);
        break;
    case rufFieldKind::Double:
        record.*field.member.number = text.toDouble();
        break;
    case rufFieldKind::Text:
        record.*field.member.text = text;
        break;
    default:
        record.*field.member.flag = text == QLatin1String("ON");
        break;
    }
}

// The text of a number in a format.
QString numberText(double value, rufNumberFormat format);
// Sets a text field. Out of line: a table serves records of any size, and the compiler, seeing the text
// written into a record too small to hold one (on a branch the record's table never takes), warns.
void setText(QString &field, QStringView value);

// The code of a word of the table; fallback for any other word.
template <std::size_t N> int codeOfWord(const rufCodeWord (&table)[N], QStringView word, int fallback)
{
    for (const rufCodeWord &row : table) {
        if (word == QLatin1String(row.word))
            return row.code;
    }
    return fallback;
}

// The word of a code; fallback (an empty text when there is none) for a code the table does not hold.
template <std::size_t N>
QString wordOfCode(const rufCodeWord (&table)[N], int code, const char *fallback = nullptr)
{
    for (const rufCodeWord &row : table) {
        if (row.code == code)
            return QLatin1String(row.word);
    }
    return fallback ? QString(QLatin1String(fallback)) : QString();
}

// The rule-file hook of wordHooks: none without a form.
template <class Record, int Record::*M, const auto &Table, int Fallback, auto Text>
constexpr void (*wordParseHook())(Record &, rufCbParse *)
{
    if constexpr (std::is_null_pointer_v<decltype(Text)>)
        return nullptr;
    else
        return
            [](Record &record, rufCbParse *parser) { record.*M = codeOfWord(Table, Text(parser), Fallback); };
}

// The hooks of a field held as one of the words of Table: the attribute and, given a form Text, the rule-file
// list give the code of the word (Fallback for any other word); a code of no word is written as Fallback's.
template <class Record, int Record::*M, const auto &Table, int Fallback, auto Text = nullptr>
inline const rufFieldHooks<Record> wordHooks = rufFieldHooks<Record>::attribute(
    wordParseHook<Record, M, Table, Fallback, Text>(),
    [](Record &record, QStringView value) { record.*M = codeOfWord(Table, value, Fallback); },
    [](const Record &record) {
        const QString word = wordOfCode(Table, record.*M);
        return word.isEmpty() ? wordOfCode(Table, Fallback) : word;
    });

// "(priorlayer N)" or "(priorlayer N M)": the first value, then the second when it is an atom; each in base
// 10, 0 when it is no number.
template <class Number> void parsePriorLayer(rufCbParse *parser, Number &first, Number &second)
{
    int count = 0;
    readValues(parser, [&](int) {
        if (count == 0)
            first = toNumber<Number>(parser->token);
        else if (count == 1 && parser->isAtom)
            second = toNumber<Number>(parser->token);
        ++count;
    });
}

// The prior layers of a record (members conductive1 and conductive2): "(priorlayer N M)" and element
// "priorlayer" with "conductive1", and "conductive2" when that is set; nothing is written while the first
// layer is not set.
template <class Record>
inline const rufFieldHooks<Record> priorLayerHooks = rufFieldHooks<Record>::element(
    [](Record &record, rufCbParse *parser) {
        parsePriorLayer(parser, record.conductive1, record.conductive2);
    },
    [](Record &record, rufXmlIn &xml) {
        using Number = decltype(record.conductive1);
        record.conductive1 = toNumber<Number>(xml.attribute(u"conductive1"));
        const QStringView text = xml.attribute(u"conductive2");
        if (!text.isEmpty())
            record.conductive2 = toNumber<Number>(text);
        xml.skipCurrentElement();
    },
    [](const Record &record, QXmlStreamWriter &xml) {
        if (record.conductive1 == 0)
            return;
        xml.writeStartElement(QStringLiteral("priorlayer"));
        xml.writeAttribute(QStringLiteral("conductive1"), QString::number(record.conductive1));
        if (record.conductive2 != 0)
            xml.writeAttribute(QStringLiteral("conductive2"), QString::number(record.conductive2));
        xml.writeEndElement();
    });

// Attribute "rgb", "R G B": split at single blanks, empty parts kept; parts one to three in list order, a
// missing part reads as 0.
inline void readRgb(QStringView text, int (&rgb)[3])
{
    const QList<QStringView> parts = text.split(QLatin1Char(' '));
    for (int i = 0; i < 3; ++i)
        rgb[i] = i < parts.size() ? toInt(parts.at(i)) : 0;
}

// "(name A B C)": up to three values in list order, each an int in base 10; missing values read as 0.
inline void readRgb(rufCbParse *parser, int (&rgb)[3])
{
    int values[3] = {0, 0, 0};
    int count = 0;
    readValues(parser, [&](int kind) {
        if (!parser->isComment && kind != rufCbParse::UnexpectedToken && count < 3)
            values[count++] = toInt(parser->token);
    });
    for (int i = 0; i < 3; ++i)
        rgb[i] = values[i];
}

// "R G B" when any of the three is not 0 (or, with positiveOnly, greater than 0); else empty.
inline QString rgbText(const int (&rgb)[3], bool positiveOnly)
{
    const bool set =
        positiveOnly ? (rgb[0] > 0 || rgb[1] > 0 || rgb[2] > 0) : (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0);
    return set ? QStringLiteral("%1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]) : QString();
}

// The colour of a record (member rgb): "(rgb R G B)" and attribute "rgb", written when any of the three is
// not 0 (or, with PositiveOnly, greater than 0).
template <class Record, bool PositiveOnly>
inline const rufFieldHooks<Record> rgbHooks =
    rufFieldHooks<Record>::attribute([](Record &record, rufCbParse *parser) { readRgb(parser, record.rgb); },
                                     [](Record &record, QStringView value) { readRgb(value, record.rgb); },
                                     [](const Record &record) { return rgbText(record.rgb, PositiveOnly); });

// "(functerm COMP PIN ...)" inside a pin pair or a pin-pair end: the component and the pin; what else the
// list holds is read over.
inline void readPinOfFuncTerm(rufCbParse *parser, QString &component, QString &pin)
{
    component.clear();
    pin.clear();
    int count = 0;
    readValues(parser, [&](int) {
        if (count == 0)
            component = parser->token;
        else if (count == 1)
            pin = parser->token;
        ++count;
    });
}

// The value of the current start tag's attribute of that name; a null view when there is none.
template <class XmlIn> QStringView attributeOf(XmlIn &xml, QLatin1String attributeName)
{
    QStringView found;
    xml.forEachAttribute([&](QStringView name, QStringView value) {
        if (found.isNull() && name == attributeName)
            found = value;
    });
    return found;
}

// Reads the sub-list whose keyword is the current token into the field that has that keyword; false, with
// nothing read, when no field has it.
template <class Record, std::size_t N>
bool parse(rufCbParse *parser, Record &record, const rufField<Record> (&fields)[N])
{
    const QString &keyword = parser->token;
    for (const rufField<Record> &field : fields) {
        if (field.kind == rufFieldKind::Rows) {
            if (field.rows->parse(record, parser))
                return true;
            continue;
        }
        if (field.kind == rufFieldKind::Properties) {
            if (!rufProperty::isPropertyName(keyword))
                continue;
        } else if (field.keyword.isEmpty() || keyword != field.keyword) {
            continue;
        }
        if (field.wholeList && field.kind == rufFieldKind::NameList) {
            readInnerNameList(parser, record.*field.member.names);
            return true;
        }
        if (field.wholeList) {
            parseWholeList(parser, record, field);
            return true;
        }
        switch (field.kind) {
        case rufFieldKind::Int:
            record.*field.member.count = readValueInt(parser);
            break;
        case rufFieldKind::Double:
            record.*field.member.number = parser->readValueDouble();
            break;
        case rufFieldKind::Text:
            record.*field.member.text = parser->readValueText();
            break;
        case rufFieldKind::Flag:
            readOnOff(parser, record.*field.member.flag);
            break;
        case rufFieldKind::Mark:
            parser->readSwitch(record.*field.member.flag);
            break;
        case rufFieldKind::NameList:
            parser->readNameList(record.*field.member.names);
            break;
        case rufFieldKind::Character: {
            const QString text = parser->readValueText();
            record.*field.member.character =
                text.isEmpty() ? QChar(char16_t(field.defaultNumber)) : text.front();
            break;
        }
        case rufFieldKind::Switch:
            readSwitchNumber(parser, record.*field.member.flag, field.valueKeyword,
                             record.*field.valueNumber);
            break;
        case rufFieldKind::SwitchText:
            readSwitchText(parser, record.*field.member.flag, field.valueKeyword, record.*field.valueText);
            break;
        case rufFieldKind::Record:
        case rufFieldKind::RecordList:
            field.sub->parse(record, parser);
            break;
        case rufFieldKind::Properties:
            rufKeyed::parseInto(parser, record.*field.member.properties, &rufProperty::name);
            break;
        case rufFieldKind::Custom:
            field.hooks->parse(record, parser);
            break;
        case rufFieldKind::Rows:
            break; // read above
        }
        return true;
    }
    return false;
}

// Sets the attribute field of that name from a value that is not empty; false when no field has that name.
template <class Record, std::size_t N>
bool readAttribute(Record &record, const rufField<Record> (&fields)[N], QStringView attributeName,
                   QStringView value)
{
    for (const rufField<Record> &field : fields) {
        if (field.kind == rufFieldKind::Rows) {
            if (field.rows->readAttribute(record, attributeName, value))
                return true;
            continue;
        }
        if (field.element || field.name.isEmpty() || attributeName != field.name)
            continue;
        switch (field.kind) {
        case rufFieldKind::Int:
            record.*field.member.count = value.toInt(nullptr, 10);
            return true;
        case rufFieldKind::Double:
            record.*field.member.number = value.toDouble();
            return true;
        case rufFieldKind::Text:
            setText(record.*field.member.text, value);
            return true;
        case rufFieldKind::Flag:
            record.*field.member.flag = value == QLatin1String("ON");
            return true;
        case rufFieldKind::Mark:
            record.*field.member.flag = true;
            return true;
        case rufFieldKind::Character:
            record.*field.member.character = value.front();
            return true;
        case rufFieldKind::Custom:
            field.hooks->read(record, value);
            return true;
        default:
            break; // the other kinds are elements
        }
    }
    return false;
}

// Sets the attribute fields from the current start tag's attributes. An attribute that is missing or empty
// leaves its field as it is.
template <class Record, class XmlIn, std::size_t N>
void readAttributes(XmlIn &xml, Record &record, const rufField<Record> (&fields)[N])
{
    xml.forEachAttribute([&](QStringView attributeName, QStringView value) {
        if (!value.isEmpty())
            readAttribute(record, fields, attributeName, value);
    });
}

// Reads the current child element into the field of its name (the reader then stands on its end tag);
// false, with nothing read, when no field has that element.
template <class Record, class XmlIn, std::size_t N>
bool readChild(XmlIn &xml, Record &record, const rufField<Record> (&fields)[N])
{
    const QStringView element = xml.name();
    for (const rufField<Record> &field : fields) {
        if (field.kind == rufFieldKind::Rows) {
            if constexpr (std::is_same_v<XmlIn, rufXmlIn>) {
                if (field.rows->readChild(record, xml))
                    return true;
            }
            continue;
        }
        if (field.kind == rufFieldKind::Properties) {
            if (!rufProperty::isPropertyName(element))
                continue;
        } else {
            const bool isElement =
                field.element || field.kind == rufFieldKind::Switch || field.kind == rufFieldKind::NameList ||
                field.kind == rufFieldKind::SwitchText || field.kind == rufFieldKind::Record ||
                field.kind == rufFieldKind::RecordList;
            if (!isElement || field.name.isEmpty() || element != field.name)
                continue;
        }
        switch (field.kind) {
        case rufFieldKind::Int:
            record.*field.member.count = xml.readElementText().toInt(nullptr, 10);
            break;
        case rufFieldKind::Double:
            record.*field.member.number = xml.readElementText().toDouble();
            break;
        case rufFieldKind::Text:
            record.*field.member.text = xml.readElementText();
            break;
        case rufFieldKind::Character: {
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                record.*field.member.character = text.front();
            break;
        }
        case rufFieldKind::Switch:
            record.*field.member.flag = xml.attribute(u"switch") == QLatin1String("ON");
            record.*field.valueNumber = attributeOf(xml, field.valueName).toDouble();
            xml.skipCurrentElement();
            break;
        case rufFieldKind::SwitchText: {
            record.*field.member.flag = xml.attribute(u"switch") == QLatin1String("ON");
            const QStringView text = attributeOf(xml, field.valueName);
            if (!text.isEmpty())
                record.*field.valueText = text.toString();
            xml.skipCurrentElement();
            break;
        }
        case rufFieldKind::Record:
        case rufFieldKind::RecordList:
            field.sub->readXml(record, xml);
            break;
        case rufFieldKind::Properties:
            rufKeyed::readXmlInto(xml, record.*field.member.properties, &rufProperty::name);
            break;
        case rufFieldKind::NameList:
            (record.*field.member.names).append(rufXml::readNameList(xml));
            break;
        case rufFieldKind::Custom:
            field.hooks->readElement(record, xml);
            break;
        default:
            xml.skipCurrentElement();
            break;
        }
        return true;
    }
    return false;
}

// Reads every child element: a field's into its field, any other handed to onOther, which returns true when
// it read the child to its end tag and false to have it skipped.
template <class Record, class XmlIn, std::size_t N, class OnOther>
void readChildren(XmlIn &xml, Record &record, const rufField<Record> (&fields)[N], OnOther onOther)
{
    while (xml.readNextStartElement()) {
        if (!readChild(xml, record, fields) && !onOther())
            xml.skipCurrentElement();
    }
}

// The written text of a scalar field into text; false when the field is not written.
template <class Record> bool writtenText(const Record &record, const rufField<Record> &field, QString &text)
{
    switch (field.kind) {
    case rufFieldKind::Int: {
        const int value = record.*field.member.count;
        if (!field.always && value == int(field.defaultNumber))
            return false;
        text = QString::number(value);
        return true;
    }
    case rufFieldKind::Double:
        text = numberText(record.*field.member.number, field.format);
        return field.always || std::fabs(text.toDouble() - field.defaultNumber) > 1e-12;
    case rufFieldKind::Text: {
        const QString &value = record.*field.member.text;
        if (!field.always && (!rufXml::isWritten(value) || value == field.defaultText))
            return false;
        text = rufXml::safeText(value);
        return true;
    }
    case rufFieldKind::Flag:
    case rufFieldKind::Mark: {
        const bool flag = record.*field.member.flag;
        if (!field.always && flag == (field.defaultNumber != 0))
            return false;
        text = flag ? QStringLiteral("ON") : QStringLiteral("OFF");
        return true;
    }
    case rufFieldKind::Character: {
        const QChar c = record.*field.member.character;
        text = rufXml::safeText(QString(c));
        return field.always || c.unicode() != char16_t(field.defaultNumber);
    }
    case rufFieldKind::Custom:
        text = field.hooks->text(record);
        return field.always || !text.isEmpty();
    default:
        return false;
    }
}

// Writes the attribute fields in table order.
template <class Record, std::size_t N>
void writeAttributes(QXmlStreamWriter &xml, const Record &record, const rufField<Record> (&fields)[N])
{
    for (const rufField<Record> &field : fields) {
        if (field.kind == rufFieldKind::Rows)
            field.rows->writeAttributes(record, xml);
        if (field.element || field.name.isEmpty())
            continue;
        QString text;
        if (writtenText(record, field, text))
            xml.writeAttribute(field.name, text);
    }
}

// Writes the element fields in table order.
template <class Record, std::size_t N>
void writeChildren(QXmlStreamWriter &xml, const Record &record, const rufField<Record> (&fields)[N])
{
    for (const rufField<Record> &field : fields) {
        if (field.kind == rufFieldKind::Rows)
            field.rows->writeChildren(record, xml);
        if (field.name.isEmpty())
            continue;
        switch (field.kind) {
        case rufFieldKind::Switch:
            if (record.*field.member.flag) {
                xml.writeStartElement(field.name);
                xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
                xml.writeAttribute(field.valueName, numberText(record.*field.valueNumber, field.format));
                xml.writeEndElement();
            }
            break;
        case rufFieldKind::SwitchText:
            if (record.*field.member.flag) {
                const QString &text = record.*field.valueText;
                xml.writeStartElement(field.name);
                xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
                if (field.always || rufXml::isWritten(text))
                    xml.writeAttribute(field.valueName, rufXml::safeText(text));
                xml.writeEndElement();
            }
            break;
        case rufFieldKind::Record:
        case rufFieldKind::RecordList:
            field.sub->writeXml(record, xml);
            break;
        case rufFieldKind::Properties:
            rufWritePropertiesXml(xml, record.*field.member.properties);
            break;
        case rufFieldKind::NameList: {
            const QString text = rufXml::nameListText(record.*field.member.names);
            if (!text.isEmpty())
                xml.writeTextElement(field.name, text);
            break;
        }
        case rufFieldKind::Custom:
            if (field.element)
                field.hooks->writeElement(record, xml);
            break;
        default:
            if (field.element) {
                QString text;
                if (writtenText(record, field, text))
                    xml.writeTextElement(field.name, text);
            }
            break;
        }
    }
}

// Reads the rest of a list whose sub-lists are all the table's: each into its field, any other skipped.
template <class Record, std::size_t N>
void parseLists(rufCbParse *parser, Record &record, const rufField<Record> (&fields)[N])
{
    while (parser->nextKeyword()) {
        if (!parse(parser, record, fields))
            parser->skipList();
    }
}

// The parse hook of a codec whose record's id is the first value of its list, "(keyword ID (sub ...) ...)":
// that value (whatever its kind; a text, or an int in base 10 that is 0 when it is none) into Id, a sub-list
// standing first leaving the id empty and read as one of the lists; then every sub-list of Fields into its
// field, any other skipped.
template <class Record, auto Id, const auto &Fields> bool parseIdHead(Record &record, rufCbParse *parser)
{
    ListHead head(parser);
    if constexpr (std::is_same_v<std::decay_t<decltype(record.*Id)>, QString>) {
        head.value(record.*Id);
    } else {
        QString text;
        head.value(text);
        record.*Id = toInt(text);
    }
    while (head.nextKeyword()) {
        if (!parse(parser, record, Fields))
            parser->skipList();
    }
    return true;
}

// The rule-file forms of the sections that read every scalar list whole, up to its own ")", rather than
// taking the token after the value as its ")": a list that holds more than its value (further values,
// comments, sub-lists) is passed over as the forms say and never ends its owner's list.
struct ListForms
{
    // "(name VALUE ...)": the text of the value; empty when there is none.
    QString (*text)(rufCbParse *parser);
    // "(name A B ...)": appends the names.
    void (*names)(rufCbParse *parser, QStringList &names);
};

// The forms of the sections that take a list's first value wherever it stands and every value as a name.
inline constexpr ListForms valueForms = {firstValueText, appendValues};
// The forms of the sections that take the values at a list's head only.
inline constexpr ListForms headForms = {readListValue, readHeadNames};

// As parse(), with the scalar fields (Int, Double, Text, Flag, Mark, Character, NameList) read by forms.
template <class Record, std::size_t N>
bool parse(rufCbParse *parser, Record &record, const rufField<Record> (&fields)[N], const ListForms &forms)
{
    for (const rufField<Record> &field : fields) {
        if (field.kind == rufFieldKind::Properties || field.keyword.isEmpty() ||
            parser->token != field.keyword)
            continue;
        switch (field.kind) {
        case rufFieldKind::Int:
            record.*field.member.count = forms.text(parser).toInt(nullptr, 10);
            return true;
        case rufFieldKind::Double:
            record.*field.member.number = forms.text(parser).toDouble();
            return true;
        case rufFieldKind::Text:
            record.*field.member.text = forms.text(parser);
            return true;
        case rufFieldKind::Flag:
            record.*field.member.flag = forms.text(parser) == QLatin1String("ON");
            return true;
        case rufFieldKind::Mark:
            if (forms.text(parser) == QLatin1String("ON"))
                record.*field.member.flag = true;
            return true;
        case rufFieldKind::Character: {
            const QString text = forms.text(parser);
            record.*field.member.character =
                text.isEmpty() ? QChar(char16_t(field.defaultNumber)) : text.front();
            return true;
        }
        case rufFieldKind::NameList:
            forms.names(parser, record.*field.member.names);
            return true;
        default:
            return parse(parser, record, fields);
        }
    }
    return parse(parser, record, fields);
}

// As parseLists(), with the scalar fields read by forms.
template <class Record, std::size_t N>
void parseLists(rufCbParse *parser, Record &record, const rufField<Record> (&fields)[N],
                const ListForms &forms)
{
    while (parser->nextKeyword()) {
        if (!parse(parser, record, fields, forms))
            parser->skipList();
    }
}

// Reads an element whose attributes and children are all the table's (the reader on its start tag; returns
// on its end tag). Children of no field are skipped.
template <class Record, std::size_t N>
void readXml(rufXmlIn &xml, Record &record, const rufField<Record> (&fields)[N])
{
    readAttributes(xml, record, fields);
    readChildren(xml, record, fields, [] { return false; });
}

// Writes the element with the table's attributes and children.
template <class Record, std::size_t N>
void writeXml(QXmlStreamWriter &xml, QLatin1String element, const Record &record,
              const rufField<Record> (&fields)[N])
{
    xml.writeStartElement(element);
    writeAttributes(xml, record, fields);
    writeChildren(xml, record, fields);
    xml.writeEndElement();
}

// Sets every field to its default.
template <class Record, std::size_t N> void reset(Record &record, const rufField<Record> (&fields)[N])
{
    for (const rufField<Record> &field : fields) {
        switch (field.kind) {
        case rufFieldKind::Int:
            record.*field.member.count = int(field.defaultNumber);
            break;
        case rufFieldKind::Double:
            record.*field.member.number = field.defaultNumber;
            break;
        case rufFieldKind::Text:
            record.*field.member.text = field.defaultText.isEmpty() ? QString() : QString(field.defaultText);
            break;
        case rufFieldKind::Flag:
        case rufFieldKind::Mark:
            record.*field.member.flag = field.defaultNumber != 0;
            break;
        case rufFieldKind::NameList:
            (record.*field.member.names).clear();
            break;
        case rufFieldKind::Character:
            record.*field.member.character = QChar(char16_t(field.defaultNumber));
            break;
        case rufFieldKind::Switch:
            record.*field.member.flag = false;
            record.*field.valueNumber = 0;
            break;
        case rufFieldKind::SwitchText:
            record.*field.member.flag = false;
            (record.*field.valueText).clear();
            break;
        case rufFieldKind::Record:
        case rufFieldKind::RecordList:
            field.sub->reset(record);
            break;
        case rufFieldKind::Properties:
            (record.*field.member.properties).clear();
            break;
        case rufFieldKind::Custom:
            break; // the record resets what its hooks hold
        case rufFieldKind::Rows:
            field.rows->reset(record);
            break;
        }
    }
}

// The codec of a record whose table is Fields, written as the element of that name (see rules/rufcodec.h):
// the head hook, then every sub-list into its field (the others to the record's hook, else skipped); the
// attributes and children into their fields (the others to its hook, else skipped); the element with the
// table's attributes and children and what the record writes after them.
template <const auto &Fields, class Record = typename std::remove_const_t<std::remove_extent_t<
                                  std::remove_reference_t<decltype(Fields)>>>::RecordType>
constexpr rufCodec<Record> codec(const char *element)
{
    rufCodec<Record> made;
    made.element = QLatin1String(element);
    made.parse = [](const rufCodec<Record> &codec, Record &record, rufCbParse *parser) {
        if (codec.ownParse)
            return codec.ownParse(record, parser);
        if (codec.head && !codec.head(record, parser))
            return true;
        while (parser->nextKeyword()) {
            const bool read =
                codec.forms ? parse(parser, record, Fields, *codec.forms) : parse(parser, record, Fields);
            if (!read && !(codec.otherList && codec.otherList(record, parser)))
                parser->skipList();
        }
        return true;
    };
    made.readXml = [](const rufCodec<Record> &codec, Record &record, rufXmlIn &xml) {
        if (codec.ownReadXml) {
            codec.ownReadXml(record, xml);
            return;
        }
        readAttributes(xml, record, Fields);
        readChildren(xml, record, Fields, [&] { return codec.otherChild && codec.otherChild(record, xml); });
    };
    made.writeXml = [](const rufCodec<Record> &codec, const Record &record, QXmlStreamWriter &xml) {
        xml.writeStartElement(codec.element);
        writeAttributes(xml, record, Fields);
        writeChildren(xml, record, Fields);
        if (codec.writeMore)
            codec.writeMore(record, xml);
        xml.writeEndElement();
    };
    return made;
}

} // namespace rufFields

template <class Record, class Base, const auto &Table> struct rufRowOpsFor
{
    static constexpr rufRowOps<Record> ops = {
        [](Record &record, rufCbParse *parser) {
            return rufFields::parse(parser, static_cast<Base &>(record), Table);
        },
        [](Record &record, QStringView name, QStringView value) {
            return rufFields::readAttribute(static_cast<Base &>(record), Table, name, value);
        },
        [](Record &record, rufXmlIn &xml) {
            return rufFields::readChild(xml, static_cast<Base &>(record), Table);
        },
        [](const Record &record, QXmlStreamWriter &xml) {
            rufFields::writeAttributes(xml, static_cast<const Base &>(record), Table);
        },
        [](const Record &record, QXmlStreamWriter &xml) {
            rufFields::writeChildren(xml, static_cast<const Base &>(record), Table);
        },
        [](Record &record) { rufFields::reset(static_cast<Base &>(record), Table); },
    };
};
