/*
 * Pools short texts and one-property tables so that repeats share one copy, and provides the
 * number, letter and text helpers used to read and write the XML. Each TextPool lives on a
 * thread-local stack, and shared() and shareTable() use the innermost pool. Without a pool they
 * simply copy. Each pool is an open-addressing table with linear probing, a power of two long,
 * kept at most half full and capped in size.
 */
#include "model/sdxmlcodec.h"
#include "model/sdxmlfields.h"

#include <QStringList>
#include <charconv>
#include <cmath>

namespace sdxml {

namespace {

// Constructors push onto this pointer and destructors restore the previous value, so pools on one
// thread must end in reverse order of creation.
thread_local TextPool *currentPool = nullptr;
constexpr qsizetype firstPoolEntries = 256;
constexpr qsizetype mostPoolEntries = 1 << 13;
constexpr qsizetype longestPooled = 32;

// A table the pool takes: one property, named by at most a short name, of at most one short line.
bool isPooledTable(const SDPropertyTable &table)
{
    if (table.size() != 1)
        return false;
    const auto it = table.cbegin();
    const SDProperty &property = it.value();
    return it.key().size() <= longestPooled && property.name.size() <= longestPooled &&
           property.lines.size() <= 1 &&
           (property.lines.isEmpty() || property.lines.constFirst().size() <= longestPooled);
}

size_t tableHash(const SDPropertyTable &table)
{
    const auto it = table.cbegin();
    const SDProperty &property = it.value();
    const QStringView line =
        property.lines.isEmpty() ? QStringView() : QStringView(property.lines.constFirst());
    // The hash covers exactly the fields that sameTable() compares.
    return qHashMulti(0, QStringView(it.key()), QStringView(property.name), line, property.lines.size(),
                      property.linecount, property.autocreate);
}

// Both tables are ones the pool takes.
bool sameTable(const SDPropertyTable &a, const SDPropertyTable &b)
{
    const auto i = a.cbegin();
    const auto j = b.cbegin();
    const SDProperty &p = i.value();
    const SDProperty &q = j.value();
    if (!sameText(i.key(), j.key()) || !sameText(p.name, q.name) || p.autocreate != q.autocreate ||
        p.linecount != q.linecount || p.lines.size() != q.lines.size())
        return false;
    return p.lines.isEmpty() || sameText(p.lines.constFirst(), q.lines.constFirst());
}

size_t textHash(const QString &text)
{
    return qHash(QStringView(text));
}

// Doubles a pool's table (open addressing, a power of two long) and files its entries again by their
// hashes; isFree tells a free slot.
template <class Entry, class IsFree>
void grow(QList<Entry> &entries, size_t (*hashOf)(const Entry &), IsFree isFree)
{
    QList<Entry> old = std::move(entries);
    // The first growth allocates 256 slots. New slots are default entries (a null string or an
    // empty table), which count as free.
    entries = QList<Entry>(old.isEmpty() ? firstPoolEntries : old.size() * 2);
    // Masking works because sizes go 256, 512 and so on up to 8192.
    const size_t mask = size_t(entries.size() - 1);
    for (Entry &entry : old) {
        if (isFree(entry))
            continue;
        size_t i = hashOf(entry) & mask;
        while (!isFree(entries.at(qsizetype(i))))
            i = (i + 1) & mask;
        entries[qsizetype(i)] = std::move(entry);
    }
}

} // namespace

TextPool::TextPool() : previous(currentPool)
{
    currentPool = this;
}

TextPool::~TextPool()
{
    currentPool = previous;
}

QString TextPool::take(QStringView text, QString *owned)
{
    // Half full at most; the table doubles up to its largest size and then takes no more texts.
    if (used >= entries.size() / 2 && entries.size() < mostPoolEntries)
        grow(entries, textHash, [](const QString &entry) { return entry.isNull(); });
    // The table is never more than half full, so every probe ends at a free slot or a match. At
    // 8192 slots, at most 4096 texts are stored.
    const size_t mask = size_t(entries.size() - 1);
    for (size_t i = qHash(text) & mask;; i = (i + 1) & mask) {
        QString &entry = entries[qsizetype(i)];
        if (entry.isNull()) {
            // Once the table is at its largest size and half full, a new text is returned without
            // being stored.
            if (used >= entries.size() / 2)
                return owned ? std::move(*owned) : text.toString();
            // An owned string is moved into the pool instead of being copied.
            entry = owned ? std::move(*owned) : text.toString();
            ++used;
            return entry;
        }
        if (QStringView(entry) == text)
            return entry;
    }
}

void TextPool::takeTable(SDPropertyTable &table)
{
    // The same scheme as for texts; a free slot holds an empty table, which is never pooled.
    if (tablesUsed >= tables.size() / 2 && tables.size() < mostPoolEntries)
        grow(tables, tableHash, [](const SDPropertyTable &entry) { return entry.isEmpty(); });
    const size_t mask = size_t(tables.size() - 1);
    for (size_t i = tableHash(table) & mask;; i = (i + 1) & mask) {
        SDPropertyTable &entry = tables[qsizetype(i)];
        if (entry.isEmpty()) {
            // When the table is full, the table is left as it is.
            if (tablesUsed < tables.size() / 2) {
                entry = table;
                ++tablesUsed;
            }
            return;
        }
        if (sameTable(entry, table)) {
            // A match replaces the caller's table with the pooled one.
            table = entry;
            return;
        }
    }
}

QString shared(QStringView text)
{
    if (!currentPool || text.isEmpty() || text.size() > longestPooled)
        return text.toString();
    return currentPool->take(text);
}

QString shared(QString &&text)
{
    if (!currentPool || text.isEmpty() || text.size() > longestPooled)
        return std::move(text);
    // The view of text is used for probing before text is moved.
    return currentPool->take(text, &text);
}

void shareTable(SDPropertyTable &table)
{
    if (currentPool && isPooledTable(table))
        currentPool->takeTable(table);
}

void setText(QString &field, QStringView value)
{
    field = value.toString();
}

void setSharedText(QString &field, QStringView value)
{
    field = shared(value);
}

void clearText(QString &field)
{
    field.clear();
}

double toReal(QStringView v)
{
    // The plain form, copied to bytes: -?digits(.digits)?([eE][+-]?digits)?
    constexpr qsizetype longest = 40;
    const qsizetype n = v.size();
    // The fast path copies one byte per character at the same index, so it only handles lengths 1
    // to 40.
    if (n < 1 || n > longest)
        return v.toDouble();
    char bytes[longest];
    const char16_t *c = v.utf16();
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && c[i] >= u'0' && c[i] <= u'9') {
            bytes[i] = char(c[i]);
            ++i;
        }
        return i > from;
    };
    if (c[0] == u'-') {
        bytes[0] = '-';
        i = 1;
    }
    if (!digits())
        return v.toDouble();
    if (i < n && c[i] == u'.') {
        bytes[i++] = '.';
        if (!digits())
            return v.toDouble();
    }
    if (i < n && (c[i] == u'e' || c[i] == u'E')) {
        bytes[i++] = 'e';
        if (i < n && (c[i] == u'+' || c[i] == u'-')) {
            bytes[i] = char(c[i]);
            ++i;
        }
        if (!digits())
            return v.toDouble();
    }
    if (i != n)
        return v.toDouble();
    double value = 0;
    const std::from_chars_result result = std::from_chars(bytes, bytes + n, value);
    if (result.ec != std::errc() || result.ptr != bytes + n || !(value == 0 || std::isnormal(value)))
        return v.toDouble();
    return value;
}

int truncToInt(double v)
{
    // NaN and out-of-range values give 0; all other values truncate toward zero, so -3.7 gives -3
    // and -2147483648.5 gives INT_MIN.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return int(v);
}

const QString &letterText(int value, const char *letters)
{
    static const QString dash = QStringLiteral("-");
    // The 128 one-character strings are built once, so each call returns a reference that stays
    // valid.
    static const QList<QString> ascii = [] {
        QList<QString> all;
        for (int c = 0; c < 128; ++c)
            all.append(QString(QLatin1Char(char(c))));
        return all;
    }();
    // value counts from 1. For example, with letters "ABC", 2 gives "B", while 0 or 4 gives "-".
    if (value >= 1 && value <= int(qstrlen(letters)))
        return ascii.at(uchar(letters[value - 1]) & 0x7f);
    return dash;
}

void writeStringLine(QXmlStreamWriter &xml, const QString &line)
{
    static const QString element = QStringLiteral("string");
    // XML readers turn a literal carriage return into a line feed, so each CR is written as the
    // reference #13. For example, "a\rb" is written as "a", #13, "b".
    qsizetype cr = line.indexOf(QLatin1Char('\r'));
    if (cr < 0) {
        textElement(xml, element, line);
        return;
    }
    startElement(xml, element);
    qsizetype from = 0;
    for (; cr >= 0; cr = line.indexOf(QLatin1Char('\r'), from)) {
        if (cr > from)
            characters(xml, line.mid(from, cr - from));
        entityReference(xml, QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from < line.size())
        characters(xml, line.mid(from));
    endElement(xml);
}

QStringList writtenLines(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        // Empty lines are dropped, and so are lines whose safeText() comes back empty; the
        // remaining lines keep their order.
        if (line.isEmpty())
            continue;
        const QString safe = safeText(line);
        if (!safe.isEmpty())
            out.append(safe);
    }
    return out;
}

} // namespace sdxml
