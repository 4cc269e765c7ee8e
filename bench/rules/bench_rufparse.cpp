// Reads a large generated rule file and prints the reading speed beside that of a plain fgetc pass over the
// same file; the ratio of the two is the figure that counts.
//
// Usage: bench_rufparse [megabytes]   (default 32)

#include "rules/rufcbparse.h"
#include "rules/rufdesignrules.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

// A design with many net groups, skipped sections, comments, quoted strings and properties.
QByteArray ruleFileText(qint64 targetBytes)
{
    // The loop checks the size only before each block, so the text runs past the target by up to
    // one block (a few hundred bytes) and then the closing lines; the 4096 extra reserved bytes
    // leave room for that without regrowing.
    QByteArray text;
    text.reserve(targetBytes + 4096);
    text += "; generated rule file\n(japanese SJIS ON)\n(design \"bench.cir\"\n";
    text += "  (propertys owner \"Bench (generated)\")\n  (rule\n    (voltage 3.3)\n";
    for (int i = 0; text.size() < targetBytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Each block is a net group carrying a ";" comment to the line end, a quoted name with a
        // space inside, nested sections and string and integer properties.
        text += "    (netgroup NG" + n + " ; group " + n + "\n      (list N" + n + "_A N" + n + "_B \"N" + n +
                " C\" N" + n + "_D)\n      (designrulestack STACK" + n +
                ")\n      (sameleng ON (samelengthtolerance 0.25))\n      (parallel 0.2 (width 1.5))"
                " (tandemlimit 0.5 (width 3))\n      (propertys color \"dark red\") (propertyi prio " +
                n + "))\n";
        // This line balances only if the quoted "(" is not counted and the ")" after ";" is
        // treated as a comment: materialcombitable, a and b open; b and a close; e opens and
        // closes; the last ")" on the next line closes materialcombitable.
        text += "    (materialcombitable (a (b \"(\" c) d) ; )\n      (e 1.5 2.5 3.5))\n";
        text += "    (padstack PS" + n + ")\n";
    }
    // Closes the rule section and the design opened in the header.
    text += "  )\n)\n";
    return text;
}

double megabytesPerSecond(qint64 bytes, qint64 nanoseconds)
{
    // Decimal megabytes per second, with 0 when no time was measured; for example 32,000,000 bytes
    // in 500,000,000 ns gives 32 / 0.5 = 64 MB/s.
    return nanoseconds > 0 ? (double(bytes) / 1e6) / (double(nanoseconds) / 1e9) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // toLongLong gives 0 for text that is not a number, so a bad argument lands in the usage
    // branch just as a negative one does.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 32;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_rufparse [megabytes]\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ruf"));
    // Decimal megabytes: the default 32 asks for at least 32,000,000 bytes.
    const QByteArray text = ruleFileText(megabytes * 1000 * 1000);
    QSaveFile out(path);
    // A short write or a failed commit leaves no file behind and ends the run with 1.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray nativePath = QFile::encodeName(path);

    // The plain pass and the rule reader alternate over the same file; the medians count.
    constexpr int runs = 5;
    QList<qint64> plainRuns;
    QList<qint64> parseRuns;
    qint64 lineFeeds = 0;
    qint64 netGroups = 0;
    bool parsedWhole = true;
    for (int run = 0; run < runs; ++run) {
        // Plain pass: every byte through fgetc, nothing else.
        FILE *file = std::fopen(nativePath.constData(), "r");
        if (!file)
            return 1;
        QElapsedTimer timer;
        timer.start();
        // Reset in every run, so after the loop it holds the last run's count, which the check
        // below compares with the reader's line number.
        lineFeeds = 0;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            lineFeeds += c == '\n';
        plainRuns.append(timer.nsecsElapsed());
        std::fclose(file);

        // The rule reader over the same file.
        file = std::fopen(nativePath.constData(), "r");
        if (!file)
            return 1;
        {
            // Scoped so that the rules and the parser are gone before the file is closed.
            rufDesignRules rules;
            rufCbParse parser(file);
            // Restarted after the parser is built, so its construction is not timed.
            timer.restart();
            rules.parse(&parser);
            parseRuns.append(timer.nsecsElapsed());
            // Counts 0 when no rule section was read.
            netGroups = rules.rule ? qint64(rules.rule->netGroups.size()) : 0;
            // Accumulates over all runs: one run with an error or a different line count turns it
            // false.
            parsedWhole = parsedWhole && !parser.error && parser.lineNumber == lineFeeds + 1;
        }
        std::fclose(file);
    }
    std::sort(plainRuns.begin(), plainRuns.end());
    std::sort(parseRuns.begin(), parseRuns.end());
    // With 5 sorted runs, index 2 is the median; plain and parse medians may come from different
    // runs.
    const qint64 plainNs = plainRuns.at(runs / 2);
    const qint64 parseNs = parseRuns.at(runs / 2);

    const double plain = megabytesPerSecond(text.size(), plainNs);
    const double parse = megabytesPerSecond(text.size(), parseNs);
    std::printf("file          %.1f MB, %lld lines, %lld net groups\n", double(text.size()) / 1e6,
                lineFeeds + 1, netGroups);
    std::printf("fgetc pass    %8.1f MB/s\n", plain);
    std::printf("rule reader   %8.1f MB/s\n", parse);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory   %8.1f MB (process, file text included)\n", double(usage.ru_maxrss) / 1024.0);
    std::printf(
        "ratio         %8.2f (rule reader time / fgetc time, median of %d alternating runs; goal <= 3)\n",
        parse > 0 ? plain / parse : 0.0, runs);
    // The figures are printed even when a run failed; only the exit code tells.
    return parsedWhole ? 0 : 1;
}
