// Reads a large generated rule file made of board, clearance and layer rules (clearance entries of every
// kind, rule units, rule stacks, layer rules, qualified padstacks, the clearance-class matrix) and prints the
// reading speed beside that of a plain getc pass over the same file; the ratio of the two is the figure that
// counts. Then writes the rules as XML and reads them back, and prints those speeds too.
//
// Usage: bench_rufrulesections [megabytes]   (default 32)

#include "rules/rufcbparse.h"
#include "rules/rufdesignrules.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

#include <sys/resource.h>

namespace {

// The 14 element names that entry cycles through.
const char *const elementTypes[] = {
    "COC", "ARC",    "PLACEPROHIBIT", "HEIGHTLIMIT", "MARKING",        "SOLDERRESIST", "WIRE",
    "VIA", "SMDPIN", "TESTPAD",       "HOLE",        "THROUGHHOLEPIN", "TURN",         "NOPAD"};
const int elementTypeCount = int(sizeof(elementTypes) / sizeof(elementTypes[0]));

// Builds one clearance-style entry in one of three shapes chosen by i % 3: two elements, a quoted
// padstack name with a space plus an element, or two unquoted padstacks.
QByteArray entry(const char *keyword, int i)
{
    // 0.05 plus 0.01 per step of i % 97, with three decimals, so distances run from 0.050 to
    // 1.010; i = 100 gives 100 % 97 = 3 and "0.080".
    const QByteArray distance = QByteArray::number(0.05 + (i % 97) * 0.01, 'f', 3);
    switch (i % 3) {
    case 0:
        return QByteArray("(") + keyword + " " + distance + " (element " +
               elementTypes[i % elementTypeCount] + " " + elementTypes[(i / 3) % elementTypeCount] + "))";
    case 1:
        return QByteArray("(") + keyword + " " + distance + " (padstack \"PS " + QByteArray::number(i) +
               "\") (element " + elementTypes[i % elementTypeCount] + "))";
    default:
        return QByteArray("(") + keyword + " " + distance + " (padstack PS" + QByteArray::number(i) +
               ") (padstack PS" + QByteArray::number(i + 1) + "))";
    }
}

QByteArray ruleFileText(qint64 targetBytes)
{
    QByteArray text;
    // Every 16th iteration adds a longer block, so the extra room reserved is larger than in the
    // net group generator.
    text.reserve(targetBytes + 65536);
    text += "; generated rule file\n(design \"bench.cir\"\n  (rule\n";
    text += "    (application (clearancepriority 1 (class NETCLASS)) (usedcoreclearance ON)"
            " (diffpairclearancepriority SAFETY) (shieldpriority SHIELDGAP))\n";
    text += "    (board (maxstub 1.25) (minconnectwidth 0.1) (expose ON) (thermalpadrule (minbridge 4))"
            " (parallellimit 0.75 (width 2.5)) (comment \"generated (board)\") (designrulestack D0))\n";
    text += "    (diffpairdesignrulestackgrouping ON (separator \"_\"))\n";
    // Stops once the size reaches the target, so the text overshoots by up to one iteration,
    // including the longer block when i % 16 is 0 (i = 0, 16, 32 and so on).
    for (int i = 0; text.size() < targetBytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "    (designruleunit UNIT" + n + " ; unit " + n + "\n";
        // Passing i, i + 1, i + 2 and i + 3 to the four entries of a unit makes them step through
        // the shapes; i = 0 gives shapes 0, 1, 2, 0.
        text += "      " + entry("clearance", i) + " " + entry("samenetclearance", i + 1) + "\n";
        text +=
            "      " + entry("innernetclearance", i + 2) + " " + entry("padstackclearance", i + 3) + ")\n";
        // Layer 3 is given no unit.
        text += "    (designrulestack STACK" + n + " (layer 1 (unit UNIT" + n + ")) (layer 2 (unit UNIT" + n +
                ")) (layer 3))\n";
        text += "    (tracerulestack TRS" + n +
                " (layer 1 (width 0.1) (minwidth 0.08) (minlandoverlap 0.02) (maxwirewidth 0.5)"
                " (minwirewidth 0.075)) (layer 2 (width 0.2)))\n";
        text += "    (diffpairspacerulestack DPS" + n + " (layer 1 (diffpairspace 0.15)))\n";
        // Layers are numbered by the iteration, so there is one more layer per iteration and the
        // layer count grows with the file size.
        text += "    (layer " + n +
                " (fullsurface YES) (wiringgrid 0.05) (direction 90 (allowviolation 0.5))"
                " (availablematerial 3 1 2))\n";
        text += "    (qualifiedpadstack QP" + n + " (net N" + n + ") (from 1) (to 4))\n";
        text += "    (qualifiedtestpad TP" + n + " (net N" + n + ") (placementlayer A))\n";
        if (i % 16 == 0) {
            text += "    (placementrule " + entry("clearance", i) + " " + entry("heightclearance", i + 1) +
                    "\n      (compdrcgroupclearance 0.5 (compdrcgroup G1 (compdirection WIDE))"
                    " (compdrcgroup G2 (compdirection NARROW)) (placementlayer B)))\n";
            text += "    (markingrule " + entry("clearance", i) +
                    " (textsize (width 1) (height 2) (gap 0.25)) (textangle 0 90 180 270))\n";
            text += "    (solderresistrule (flow " + entry("clearance", i) + ") (reflow " +
                    entry("clearance", i + 2) + "))\n";
            text += "    (panelrule " + entry("clearance", i) + ")\n";
            text += "    (clearanceclassmatrix (matrixelement (clearanceclass C" + n + ") (clearanceclass D" +
                    n + ") (designrulestack STACK" + n + ")))\n";
        }
    }
    text += "  )\n)\n";
    return text;
}

double megabytesPerSecond(qint64 bytes, qint64 nanoseconds)
{
    return nanoseconds > 0 ? (double(bytes) / 1e6) / (double(nanoseconds) / 1e9) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 32;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_rufrulesections [megabytes]\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ruf"));
    const QByteArray text = ruleFileText(megabytes * 1000 * 1000);
    QSaveFile out(path);
    // Unlike the net group benchmark, this one also flushes before committing.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray nativePath = QFile::encodeName(path);

    // Plain pass: every byte through getc, nothing else.
    FILE *file = std::fopen(nativePath.constData(), "r");
    if (!file)
        return 1;
    QElapsedTimer timer;
    timer.start();
    qint64 lineFeeds = 0;
    for (int c = getc(file); c != EOF; c = getc(file))
        lineFeeds += c == '\n';
    const qint64 plainNs = timer.nsecsElapsed();
    std::fclose(file);

    // The rule reader over the same file.
    file = std::fopen(nativePath.constData(), "r");
    if (!file)
        return 1;
    rufDesignRules rules;
    rufCbParse parser(file);
    // Restarted after the parser is built, so its construction is not timed.
    timer.restart();
    rules.parse(&parser);
    const qint64 parseNs = timer.nsecsElapsed();
    std::fclose(file);

    // The XML form of the same rules, written and read back.
    QByteArray xmlText;
    timer.restart();
    {
        // The writer fills xmlText directly; its scope ends, and it is destroyed, before the write
        // time is read.
        QXmlStreamWriter writer(&xmlText);
        rules.writeXml(writer);
    }
    const qint64 writeNs = timer.nsecsElapsed();
    rufDesignRules back;
    timer.restart();
    {
        QXmlStreamReader reader(xmlText);
        // Reads up to the first start element and hands it over; with none, back stays without a
        // rule and sameRules is false.
        if (reader.readNextStartElement())
            rufXmlRead::element(reader, back);
    }
    const qint64 readNs = timer.nsecsElapsed();

    // May be null; the printout then reports 0 rule units and 0 layers.
    const rufRule *rule = rules.rule.get();
    const double plain = megabytesPerSecond(text.size(), plainNs);
    const double parse = megabytesPerSecond(text.size(), parseNs);
    std::printf("file          %.1f MB, %lld lines, %lld rule units, %lld layers\n",
                double(text.size()) / 1e6, lineFeeds + 1, rule ? qint64(rule->designRuleUnits.size()) : 0LL,
                rule ? qint64(rule->layers.size()) : 0LL);
    std::printf("getc pass     %8.1f MB/s\n", plain);
    std::printf("rule reader   %8.1f MB/s\n", parse);
    std::printf("ratio         %8.2f (rule reader time / getc time)\n", parse > 0 ? plain / parse : 0.0);
    // The XML speeds are taken over the XML byte count, not the rule file's size.
    std::printf("XML write     %8.1f MB/s (%.1f MB of XML)\n", megabytesPerSecond(xmlText.size(), writeNs),
                double(xmlText.size()) / 1e6);
    std::printf("XML read      %8.1f MB/s\n", megabytesPerSecond(xmlText.size(), readNs));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory   %8.1f MB (process, file and XML text included)\n",
                double(usage.ru_maxrss) / 1024.0);
    // The round trip is judged only by a rule being present and by equal counts of rule units and
    // layers.
    const bool sameRules = back.rule && back.rule->designRuleUnits.size() == rule->designRuleUnits.size() &&
                           back.rule->layers.size() == rule->layers.size();
    // Exit 1 on a reader error, a line count that differs from the line feeds plus one, or a
    // differing round trip.
    return parser.error || parser.lineNumber != lineFeeds + 1 || !sameRules ? 1 : 0;
}
