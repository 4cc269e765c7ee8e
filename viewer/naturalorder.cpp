#include "viewer/naturalorder.h"

#include <algorithm>
#include <numeric>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A run of digits without its leading zeros.
QStringView digitRun(QStringView text, qsizetype &at)
{
    const qsizetype start = at;
    while (at < text.size() && isAsciiDigit(text.at(at)))
        ++at;
    QStringView run = text.mid(start, at - start);
    while (run.size() > 1 && run.front() == QLatin1Char('0'))
        run = run.mid(1);
    return run;
}

// Texts compared run by run: digit runs by their value, other characters one by one.
int compareRuns(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a.at(i)) && isAsciiDigit(b.at(j))) {
            const QStringView x = digitRun(a, i);
            const QStringView y = digitRun(b, j);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y))
                return c;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    return (a.size() - i > 0) - (b.size() - j > 0);
}

// The first part of a reference's natural-order key: the text before the first digit with the number of the
// digits after it; rest is where the text after that number starts.
QString naturalKey(const QString &text, qsizetype &rest)
{
    qsizetype split = 0;
    while (split < text.size() && !isAsciiDigit(text.at(split)))
        ++split;
    if (split == text.size()) {
        rest = 0;
        return QStringLiteral("0000000000");
    }
    rest = split;
    const QStringView number = digitRun(text, rest);
    // Ten digits at least; a longer number sorts after every ten-digit one and by its length.
    if (number.size() <= 10)
        return text.left(split) + QString(10 - number.size(), QLatin1Char('0')) + number.toString();
    return text.left(split) + QStringLiteral("9999999999") +
           QChar(char16_t(qMin<qsizetype>(number.size(), 0xFFFF))) + number.toString();
}

// A reference with its key made once, for sorting many.
struct NaturalEntry
{
    QString text;
    QString key;
    qsizetype rest = 0;
};

bool naturalEntryLess(const NaturalEntry &a, const NaturalEntry &b)
{
    if (a.key != b.key)
        return a.key < b.key;
    if (const int c = compareRuns(QStringView(a.text).mid(a.rest), QStringView(b.text).mid(b.rest)))
        return c < 0;
    return a.text < b.text;
}

} // namespace

void sortNaturally(QStringList &texts)
{
    QList<NaturalEntry> entries;
    entries.reserve(texts.size());
    for (const QString &text : std::as_const(texts)) {
        NaturalEntry entry{text, QString(), 0};
        entry.key = naturalKey(text, entry.rest);
        entries.append(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), naturalEntryLess);
    for (qsizetype i = 0; i < entries.size(); ++i)
        texts[i] = entries.at(i).text;
}

QList<int> naturalRanks(const QStringList &texts)
{
    QList<NaturalEntry> entries;
    entries.reserve(texts.size());
    for (const QString &text : texts) {
        NaturalEntry entry{text, QString(), 0};
        entry.key = naturalKey(text, entry.rest);
        entries.append(std::move(entry));
    }
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&entries](qsizetype a, qsizetype b) {
        return naturalEntryLess(entries.at(a), entries.at(b));
    });
    QList<int> ranks(texts.size());
    int rank = -1;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (i == 0 || texts.at(order.at(i)) != texts.at(order.at(i - 1)))
            ++rank;
        ranks[order.at(i)] = rank;
    }
    return ranks;
}

bool naturalLess(const QString &a, const QString &b)
{
    // The key; then the rest of the text run by run; finally the plain text, so that no two different
    // references compare equal and the order never depends on the order the references came in.
    NaturalEntry entryA{a, QString(), 0};
    NaturalEntry entryB{b, QString(), 0};
    entryA.key = naturalKey(a, entryA.rest);
    entryB.key = naturalKey(b, entryB.rest);
    return naturalEntryLess(entryA, entryB);
}
