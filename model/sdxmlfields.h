#pragma once

#include "model/sdxmlcodec.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <QXmlStreamWriter>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

// The attributes of an element, each declared once in a table: its name, its member, its kind and the value
// it reads as when it is absent. The same table resets the record, reads the attributes of the element's
// start tag and writes them in table order. What an element holds in a form of its own (child elements,
// values counted while writing) stays hand-written beside its table.
//
//     using Field = sdxml::Field<SDView>;
//     constexpr Field viewFields[] = {
//         Field::of(u"originpos", &SDView::originpos),
//         Field::of(u"x", &SDView::x),
//         Field::of(u"name", &SDView::name, sdxml::FieldKind::SharedText),
//     };
//     sdxml::readElement(xml, view, viewFields);  // or resetFields and readAttributes, then the children
//     sdxml::writeElement(xml, QStringLiteral("VIEW"), view, viewFields); // or writeAttributes
namespace sdxml {

enum class FieldKind : quint8
{
    Int,          // decimal (toInt)
    Real,         // 'g' form with six significant digits (toReal)
    RealInt,      // an int read as a real cut toward zero (truncToInt), written as an integer
    Flag,         // true only for "1" (toFlag), written 1 or 0
    NonZero,      // a flag true for any integer but 0, written 1 or 0
    Text,         // a text, written without the characters XML cannot carry
    SharedText,   // the same, held once with its equals while a file is read (shared)
    OptionalText, // a text, left out of the element when nothing of it would be written
    Char,         // the first character (toChar); the null character is written as an empty value
    Coded,        // an int in a form of its own: read by decode, written as encode gives it
    ByteCoded     // the same, held in a byte (a letter code of a vertex)
};

// Not constexpr: a table whose kind does not fit its member's type fails to compile.
inline FieldKind kindDoesNotFitMember(FieldKind kind)
{
    return kind;
}

template <class Member> constexpr FieldKind kindOf()
{
    if constexpr (std::is_same_v<Member, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<Member, double>)
        return FieldKind::Real;
    else if constexpr (std::is_same_v<Member, bool>)
        return FieldKind::Flag;
    else if constexpr (std::is_same_v<Member, QString>)
        return FieldKind::Text;
    else if constexpr (std::is_same_v<Member, qint8>)
        return FieldKind::ByteCoded; // takes coded()
    else
        return FieldKind::Char;
}

template <class Member> constexpr FieldKind fits(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int:
    case FieldKind::RealInt:
    case FieldKind::Coded:
        return std::is_same_v<Member, int> ? kind : kindDoesNotFitMember(kind);
    case FieldKind::Real:
        return std::is_same_v<Member, double> ? kind : kindDoesNotFitMember(kind);
    case FieldKind::Flag:
    case FieldKind::NonZero:
        return std::is_same_v<Member, bool> ? kind : kindDoesNotFitMember(kind);
    case FieldKind::Text:
    case FieldKind::SharedText:
    case FieldKind::OptionalText:
        return std::is_same_v<Member, QString> ? kind : kindDoesNotFitMember(kind);
    case FieldKind::Char:
        return std::is_same_v<Member, QChar> ? kind : kindDoesNotFitMember(kind);
    case FieldKind::ByteCoded:
        return std::is_same_v<Member, qint8> ? kind : kindDoesNotFitMember(kind);
    }
    return kindDoesNotFitMember(kind);
}

// The name of an attribute or element, a literal: compared with what is read, written without a copy.
struct Name
{
    const char16_t *text;
    qsizetype size;

    template <std::size_t N> static constexpr Name of(const char16_t (&literal)[N])
    {
        return Name{literal, qsizetype(N - 1)};
    }
    bool is(QStringView name) const
    {
        return name.size() == size && std::memcmp(name.utf16(), text, size_t(size) * 2) == 0;
    }
    QString toString() const { return QString::fromRawData(reinterpret_cast<const QChar *>(text), size); }
};

// Text fields are set and cleared out of line: a table serves records of any size, and the compiler, seeing
// a text written into a record too small to hold one (on a branch the record's table never takes), warns.
void setText(QString &field, QStringView value);
void setSharedText(QString &field, QStringView value);
void clearText(QString &field);

template <class Record> struct Field
{
    union Target {
        constexpr Target(int Record::*m) : count(m) {}
        constexpr Target(double Record::*m) : number(m) {}
        constexpr Target(bool Record::*m) : flag(m) {}
        constexpr Target(QString Record::*m) : text(m) {}
        constexpr Target(QChar Record::*m) : character(m) {}
        constexpr Target(qint8 Record::*m) : code(m) {}
        int Record::*count;
        double Record::*number;
        bool Record::*flag;
        QString Record::*text;
        QChar Record::*character;
        qint8 Record::*code;
    };

    Name name;
    FieldKind kind;
    Target member;
    int byDefault = 0; // what an absent Int, RealInt or (Byte)Coded reads as (the others: 0, false or empty)
    bool written = true; // false: the writer gives the attribute itself, from what it writes
    int (*decode)(QStringView value) = nullptr;
    QString (*encode)(int value) = nullptr;

    // The field of an attribute, held in a member of the record or of a record it derives from. The kind
    // follows from the member's type (int reads as Int, double as Real, bool as Flag, QString as Text, QChar
    // as Char); a kind of the same type's other forms can be given.
    template <std::size_t N, class Member, class Owner>
    static constexpr Field of(const char16_t (&attribute)[N], Member Owner::*target,
                              FieldKind fieldKind = kindOf<Member>())
    {
        static_assert(std::is_base_of_v<Owner, Record>, "the member is no member of the record");
        return Field{Name::of(attribute), fits<Member>(fieldKind), static_cast<Member Record::*>(target)};
    }

    // An int (or a byte) in a form of its own, and what it reads as when absent.
    constexpr Field coded(int (*decodeValue)(QStringView), QString (*encodeValue)(int), int absent = 0) const
    {
        Field field = *this;
        if (kind != FieldKind::ByteCoded)
            field.kind = fits<int>(FieldKind::Coded);
        field.decode = decodeValue;
        field.encode = encodeValue;
        field.byDefault = absent;
        return field;
    }

    // Read and reset by the table, but written by the element's writer (a count of what it writes).
    constexpr Field writtenApart() const
    {
        Field field = *this;
        field.written = false;
        return field;
    }

    void reset(Record &record) const
    {
        switch (kind) {
        case FieldKind::Int:
        case FieldKind::RealInt:
        case FieldKind::Coded:
            record.*member.count = byDefault;
            break;
        case FieldKind::Real:
            record.*member.number = 0;
            break;
        case FieldKind::Flag:
        case FieldKind::NonZero:
            record.*member.flag = false;
            break;
        case FieldKind::Text:
        case FieldKind::SharedText:
        case FieldKind::OptionalText:
            clearText(record.*member.text);
            break;
        case FieldKind::Char:
            record.*member.character = QChar();
            break;
        case FieldKind::ByteCoded:
            record.*member.code = qint8(byDefault);
            break;
        }
    }

    void read(Record &record, QStringView value) const
    {
        switch (kind) {
        case FieldKind::Int:
            record.*member.count = toInt(value);
            break;
        case FieldKind::Real:
            record.*member.number = toReal(value);
            break;
        case FieldKind::RealInt:
            record.*member.count = truncToInt(toReal(value));
            break;
        case FieldKind::Flag:
            record.*member.flag = toFlag(value);
            break;
        case FieldKind::NonZero:
            record.*member.flag = toInt(value) != 0;
            break;
        case FieldKind::Text:
        case FieldKind::OptionalText:
            setText(record.*member.text, value);
            break;
        case FieldKind::SharedText:
            setSharedText(record.*member.text, value);
            break;
        case FieldKind::Char:
            record.*member.character = toChar(value);
            break;
        case FieldKind::Coded:
            record.*member.count = decode(value);
            break;
        case FieldKind::ByteCoded:
            record.*member.code = qint8(decode(value));
            break;
        }
    }

    void write(QXmlStreamWriter &xml, const Record &record) const
    {
        const QString attribute = name.toString();
        switch (kind) {
        case FieldKind::Int:
        case FieldKind::RealInt:
            attrInt(xml, attribute, record.*member.count);
            break;
        case FieldKind::Real:
            attrReal(xml, attribute, record.*member.number);
            break;
        case FieldKind::Flag:
        case FieldKind::NonZero:
            attrFlag(xml, attribute, record.*member.flag);
            break;
        case FieldKind::Text:
        case FieldKind::SharedText:
            attrText(xml, attribute, record.*member.text);
            break;
        case FieldKind::OptionalText:
            attrTextUnlessEmpty(xml, attribute, record.*member.text);
            break;
        case FieldKind::Char:
            attrChar(xml, attribute, record.*member.character);
            break;
        case FieldKind::Coded:
            xml.writeAttribute(attribute, encode(record.*member.count));
            break;
        case FieldKind::ByteCoded:
            xml.writeAttribute(attribute, encode(record.*member.code));
            break;
        }
    }
};

// A letter code (see letterCode) as a coded field reads and writes it:
//     Field::of(u"arc", &SDLinePoint::arc).coded(letterValue<arcLetters>, lettersText<arcLetters>)
template <const char *letters> int letterValue(QStringView v)
{
    return letterCode(v, letters);
}

template <const char *letters> QString lettersText(int value)
{
    return letterText(value, letters);
}

// A table that joins two: for records that begin with the attributes they share with others (a table of the
// base record's fields, made for each record that derives from it), followed by their own.
template <class Record, std::size_t N> struct FieldTable
{
    Field<Record> fields[N];
};

template <class Record, std::size_t N, std::size_t M, std::size_t... I, std::size_t... J>
constexpr FieldTable<Record, N + M> joinFields(const Field<Record> (&head)[N], const Field<Record> (&tail)[M],
                                               std::index_sequence<I...>, std::index_sequence<J...>)
{
    return {{head[I]..., tail[J]...}};
}

template <class Record, std::size_t N, std::size_t M>
constexpr FieldTable<Record, N + M> joinFields(const Field<Record> (&head)[N], const Field<Record> (&tail)[M])
{
    return joinFields(head, tail, std::make_index_sequence<N>(), std::make_index_sequence<M>());
}

// Sets every field of the table to what it reads as when absent; the record's other members stay.
template <class Record, std::size_t N> void resetFields(Record &record, const Field<Record> (&fields)[N])
{
    for (const Field<Record> &field : fields)
        field.reset(record);
}

// Reads the attributes of the current start tag that the table names; others are passed over. The search
// for an attribute's field starts after the field of the one before, so attributes in table order (as the
// writer puts them) each take one comparison.
template <class Record, std::size_t N>
void readAttributes(XmlReader &xml, Record &record, const Field<Record> (&fields)[N])
{
    std::size_t next = 0;
    xml.forEachAttribute([&](QStringView attribute, QStringView value) {
        for (std::size_t tried = 0; tried < N; ++tried) {
            const Field<Record> &field = fields[next];
            next = next + 1 == N ? 0 : next + 1;
            if (field.name.is(attribute)) {
                field.read(record, value);
                return;
            }
        }
    });
}

// The start tag of an element: the fields reset and read. The reader stays on the start tag.
template <class Record, std::size_t N>
void readStartTag(XmlReader &xml, Record &record, const Field<Record> (&fields)[N])
{
    resetFields(record, fields);
    readAttributes(xml, record, fields);
}

// An element of attributes only: the fields reset and read; its children are passed over.
template <class Record, std::size_t N>
void readElement(XmlReader &xml, Record &record, const Field<Record> (&fields)[N])
{
    readStartTag(xml, record, fields);
    toEndTag(xml);
}

// An element of attributes and children: each child start tag is offered to onChild(name), which reads it
// up to its end tag and returns true, or returns false to have it skipped whole.
template <class Record, std::size_t N, class F>
void readElement(XmlReader &xml, Record &record, const Field<Record> (&fields)[N], F onChild)
{
    readStartTag(xml, record, fields);
    readChildren(xml, onChild);
}

template <class Record, std::size_t N>
void writeAttributes(QXmlStreamWriter &xml, const Record &record, const Field<Record> (&fields)[N])
{
    for (const Field<Record> &field : fields) {
        if (field.written)
            field.write(xml, record);
    }
}

// An element of attributes only.
template <class Record, std::size_t N>
void writeElement(QXmlStreamWriter &xml, const QString &element, const Record &record,
                  const Field<Record> (&fields)[N])
{
    startElement(xml, element);
    writeAttributes(xml, record, fields);
    endElement(xml);
}

// An element of attributes and what writeContent() writes inside it.
template <class Record, std::size_t N, class F>
void writeElement(QXmlStreamWriter &xml, const QString &element, const Record &record,
                  const Field<Record> (&fields)[N], F writeContent)
{
    startElement(xml, element);
    writeAttributes(xml, record, fields);
    writeContent();
    endElement(xml);
}

// An element of attributes and a list of child elements of one kind, written in list order.
template <class Record, std::size_t N, class Child>
void writeElement(QXmlStreamWriter &xml, const QString &element, const Record &record,
                  const Field<Record> (&fields)[N], const QList<Child> &children,
                  void (*writeChild)(QXmlStreamWriter &, const Child &))
{
    writeElement(xml, element, record, fields, [&] {
        for (const Child &child : children)
            writeChild(xml, child);
    });
}

// An element of attributes and a list of child elements named child; other children are passed over.
template <class Record, std::size_t N, class Child, std::size_t M>
void readElement(XmlReader &xml, Record &record, const Field<Record> (&fields)[N], const char16_t (&child)[M],
                 QList<Child> &children, void (*readChild)(XmlReader &, Child &))
{
    readStartTag(xml, record, fields);
    readEach(xml, child, [&] { readChild(xml, nextEntry(children)); });
}

} // namespace sdxml
