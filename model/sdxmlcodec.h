#pragma once

#include "base/sdxmlreader.h"
#include "base/xmltext.h"
#include "model/sdcompactlist.h"
#include "model/sdproperty.h"
#include "model/sdxmlwrite.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstring>

// Value encodings of the XML schematic file and the reading loops its element readers share.
namespace sdxml {

// Repeated short texts (names, pin numbers, short values) are held once while a file is read: the records
// share one string for each. So are property tables of a single short property (a pin's number, a net's
// label), which the pins of a design repeat over and over. A pool serves the thread that made it, from its
// making to its end; without one, texts and tables are kept as they are. The pool takes a bounded number of
// texts and tables, so a file of unique values cannot make it grow.
class TextPool
{
public:
    TextPool();
    ~TextPool();
    TextPool(const TextPool &) = delete;
    TextPool &operator=(const TextPool &) = delete;

    QString take(QStringView text, QString *owned = nullptr);
    void takeTable(SDPropertyTable &table);

private:
    QList<QString> entries; // open addressing, a power of two long
    qsizetype used = 0;
    QList<SDPropertyTable> tables; // the same for tables
    qsizetype tablesUsed = 0;
    TextPool *previous;
};
// The text, shared with an equal one read before when a pool is current.
QString shared(QStringView text);
QString shared(QString &&text);
// Makes the table share its data with an equal one read before, when a pool is current and the table holds
// one property of at most one short line. Equal means equal in every member, null and empty texts told apart.
void shareTable(SDPropertyTable &table);

// Exact comparison of a name or value with a literal, inlined (names are compared for every attribute).
template <std::size_t N> inline bool is(QStringView v, const char16_t (&literal)[N])
{
    return v.size() == qsizetype(N - 1) && std::memcmp(v.utf16(), literal, (N - 1) * sizeof(char16_t)) == 0;
}

// Integers: decimal; anything that does not convert (a fraction, a number beyond int) reads as 0. The plain
// form the writer produces (an optional minus and up to nine digits) is converted here; every other text
// goes through Qt's conversion, so that both give the same value for every text.
inline int toInt(QStringView v)
{
    const char16_t *c = v.utf16();
    qsizetype n = v.size();
    const bool negative = n > 0 && *c == u'-';
    if (negative) {
        ++c;
        --n;
    }
    if (n < 1 || n > 9)
        return v.toInt();
    int value = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned digit = unsigned(c[i]) - u'0';
        if (digit > 9)
            return v.toInt();
        value = value * 10 + int(digit);
    }
    return negative ? -value : value;
}
// Reals: C-locale form; anything that does not convert reads as 0. Decimal numbers in the plain form
// (optional minus, digits, a fraction, an exponent) are converted by the standard library's exact
// conversion; every other text, and any result that is not a normal number or zero, goes through Qt's
// conversion, so that both give the same value for every text.
double toReal(QStringView v);
// Flags: true only for the exact text "1".
inline bool toFlag(QStringView v)
{
    return v.size() == 1 && v.front() == QLatin1Char('1');
}
// Characters: the first character; an empty value gives the null character.
inline QChar toChar(QStringView v)
{
    return v.isEmpty() ? QChar() : v.front();
}
// A real cut toward zero to an integer; values beyond int (and NaN) give 0.
int truncToInt(double v);
// Reals are written in 'g' form with six significant digits ("1234.57", "1.5e+06", "2e-05").
inline QString realText(double v)
{
    return QString::number(v, 'g', 6);
}

// Texts lose the characters XML cannot carry (shared with the design-rule writers).
using xmlText::isSafeText;
using xmlText::safeText;

inline void attrInt(QXmlStreamWriter &xml, const QString &name, int v)
{
    writeIntAttribute(xml, name, v);
}
inline void attrReal(QXmlStreamWriter &xml, const QString &name, double v)
{
    writeRealAttribute(xml, name, v);
}
inline void attrFlag(QXmlStreamWriter &xml, const QString &name, bool v)
{
    writeIntAttribute(xml, name, v ? 1 : 0);
}
inline void attrText(QXmlStreamWriter &xml, const QString &name, const QString &v)
{
    writeTextAttribute(xml, name, v);
}
// Left out when the text, without the characters XML cannot carry, is empty.
inline void attrTextUnlessEmpty(QXmlStreamWriter &xml, const QString &name, const QString &v)
{
    if (isSafeText(v) ? !v.isEmpty() : !safeText(v).isEmpty())
        writeTextAttribute(xml, name, v);
}
// The null character is written as an empty value, which reads back as the null character.
inline void attrChar(QXmlStreamWriter &xml, const QString &name, QChar v)
{
    xml.writeAttribute(name, safeText(QString(v)));
}
// A text element ("string") holding the line. A carriage return goes in as a character reference, since a
// reader turns a literal one into a line feed.
void writeStringLine(QXmlStreamWriter &xml, const QString &line);

// Letter codes: letters[i - 1] is the letter of the value i; other values are written "-", and on reading
// any text but one of the letters (exact case) gives 0.
const QString &letterText(int value, const char *letters);
inline int letterCode(QStringView v, const char *letters)
{
    if (v.size() != 1)
        return 0;
    for (int i = 0; letters[i]; ++i) {
        if (v.front() == QLatin1Char(letters[i]))
            return i + 1;
    }
    return 0;
}

// The next entry of a list being read. Most lists of the file hold a single entry: the first is given room
// for itself alone, and further ones grow the list as usual.
template <class T> inline T &nextEntry(QList<T> &list)
{
    if (list.capacity() == 0)
        list.reserve(1);
    return list.emplaceBack();
}
template <class T> inline T &nextEntry(SDCompactList<T> &list)
{
    return list.emplaceBack();
}

// Entries read into a short buffer first and then moved to the end of a list that takes exactly their
// number, for lists of a few entries each.
template <class T, qsizetype Prealloc = 8> class ListBuffer
{
public:
    T &next()
    {
        entries.append(T());
        return entries.last();
    }
    void moveTo(QList<T> &list)
    {
        if (entries.isEmpty())
            return;
        list.reserve(list.size() + entries.size());
        for (T &entry : entries)
            list.append(std::move(entry));
        entries.clear();
    }
    void moveTo(SDCompactList<T> &list)
    {
        if (entries.isEmpty())
            return;
        if (list.isEmpty()) {
            list.assignMoved(entries);
        } else {
            list.reserve(list.size() + entries.size());
            for (T &entry : entries)
                list.append(std::move(entry));
        }
        entries.clear();
    }

private:
    QVarLengthArray<T, Prealloc> entries;
};

// Calls f(name, value) for every attribute of the current start tag.
template <class F> inline void forEachAttribute(const QXmlStreamReader &xml, F f)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute &a : attributes)
        f(a.name(), a.value());
}
template <class F> inline void forEachAttribute(XmlReader &xml, F f)
{
    xml.forEachAttribute(f);
}

// Reads the content of the current element: each child start tag is offered to onChild(name), which reads
// it up to its end tag and returns true, or returns false to have it skipped whole. Returns on the
// element's end tag, at the end of the input or on a reading error.
template <class Reader, class F> inline void readChildren(Reader &xml, F onChild)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!onChild(xml.name()))
                xml.skipCurrentElement();
        } else if (token == QXmlStreamReader::EndElement) {
            return;
        }
    }
}

// Reads the content of the current element: read() is called on each child start tag named child and reads
// it up to its end tag; children of other names are skipped whole.
template <class Reader, std::size_t N, class F>
inline void readEach(Reader &xml, const char16_t (&child)[N], F read)
{
    readChildren(xml, [&](QStringView name) {
        if (!is(name, child))
            return false;
        read();
        return true;
    });
}

// Moves on to the end tag of the current element, passing over its content, unless already there.
template <class Reader> inline void toEndTag(Reader &xml)
{
    if (!xml.isEndElement())
        xml.skipCurrentElement();
}

// Calls f(value) for every entry of the table in ascending key order.
template <class K, class V, class F> inline void forEachSorted(const QHash<K, V> &table, F f)
{
    using It = typename QHash<K, V>::const_iterator;
    QVarLengthArray<It, 32> entries;
    for (It it = table.cbegin(); it != table.cend(); ++it)
        entries.append(it);
    if (entries.size() > 1)
        std::sort(entries.begin(), entries.end(), [](const It &a, const It &b) { return a.key() < b.key(); });
    for (const It &it : entries)
        f(it.value());
}

// A map is already in ascending key order.
template <class K, class V, class F> inline void forEachSorted(const QMap<K, V> &table, F f)
{
    for (const V &value : table)
        f(value);
}

// So is a keyed list.
template <class K, class V, class F> inline void forEachSorted(const SDKeyedList<K, V> &table, F f)
{
    for (const V &value : table)
        f(value);
}

// The lines of a property or text that are written: the non-empty ones, without unsafe characters.
QStringList writtenLines(const QStringList &lines);

} // namespace sdxml
