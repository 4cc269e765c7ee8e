/*
 * Expands bus names into member nets: expandBusName splits a comma list into trimmed sections and
 * passes each ranged section, or a name without commas, to expandRange, which appends one entry
 * per index.
 */
#include "peer/busname.h"

#include <QDebug>

namespace {

// One bus name without commas: prefix "[" m "-" n "]" suffix.
void expandRange(QString &out, const QString &bus)
{
    const qsizetype open = bus.indexOf(QLatin1Char('['));
    const qsizetype close = bus.indexOf(QLatin1Char(']'));
    // A name starting with '[' (no prefix), one without '[' or one with ']' before '[' adds
    // nothing.
    if (open <= 0 || close <= open)
        return;
    const QString range = bus.mid(open + 1, close - open - 1);
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return;
    // A text that is no number counts as 0.
    const qint64 first = range.left(dash).toInt();
    const qint64 last = range.mid(dash + 1).toInt();
    if (last < first)
        return;
    // Counted in 64 bits, so int extremes cannot overflow; "D[0-5000]" has 5001 members and is
    // appended whole.
    if (last - first + 1 > maxBusMembers) {
        qWarning() << "Bus" << bus << "has more than" << maxBusMembers << "members; sent unexpanded";
        out += bus;
        out += QLatin1Char(' ');
        return;
    }
    const QString prefix = bus.left(open + 1);
    // The suffix keeps the ']', so "D[0-1]x" gives "D[0]x D[1]x ".
    const QString suffix = bus.mid(close);
    for (qint64 i = first; i <= last; ++i) {
        out += prefix;
        out += QString::number(i);
        out += suffix;
        out += QLatin1Char(' ');
    }
}

} // namespace

void expandBusName(QString &out, const QString &bus)
{
    if (!bus.contains(QLatin1Char(','))) {
        expandRange(out, bus);
        return;
    }
    const QStringList sections = bus.split(QLatin1Char(','));
    for (const QString &raw : sections) {
        const QString section = raw.simplified();
        // Sections without a dash, such as "CLK", go out as written.
        if (section.contains(QLatin1Char('-'))) {
            expandRange(out, section);
        } else {
            out += section;
            out += QLatin1Char(' ');
        }
    }
}
