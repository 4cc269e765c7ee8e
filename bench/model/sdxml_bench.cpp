// Load and save of the XML schematic file against bare stream passes.
//   sdxml_bench [file]        measures the file (without one: a ~100 MB synthetic design, made first)
//   sdxml_bench --generate F  writes the synthetic design to F (run in a child so it does not count in
//   memory)
#include "bench/model/sdxmlsynth.h"

#include "model/sdschematic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

struct TokenCounts
{
    qint64 elements = 0;
    qint64 attributes = 0;
    qint64 tokens = 0;
};

// Visits every token of the file and does nothing else.
TokenCounts bareRead(const QString &path)
{
    TokenCounts counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            ++counts.elements;
            counts.attributes += xml.attributes().size();
        }
        ++counts.tokens;
    }
    return counts;
}

// The elements, attributes and texts of a file in file order, all their strings in one pool, to be written
// again by a bare stream writer. Blank texts between elements are left to the writer's own indentation.
struct Recording
{
    enum Kind : quint8
    {
        StartElement,
        EndElement,
        Characters,
        CData,
        Comment,
        Dtd
    };
    struct Span
    {
        qsizetype at = 0;
        qsizetype size = 0;
    };
    struct Event
    {
        Kind kind;
        Span text; // element name, or the text
        qsizetype firstAttribute = 0;
        qsizetype attributes = 0;
    };
    QString pool;
    QList<Event> events;
    QList<std::pair<Span, Span>> attributes;

    Span add(QStringView text)
    {
        const Span span{pool.size(), text.size()};
        pool.append(text);
        return span;
    }
    QString view(const Span &span) const
    {
        return QString::fromRawData(pool.constData() + span.at, span.size);
    }
};

bool record(const QString &path, Recording &out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            Recording::Event event{Recording::StartElement, out.add(xml.qualifiedName()),
                                   out.attributes.size(), 0};
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                out.attributes.append({out.add(attribute.qualifiedName()), out.add(attribute.value())});
            event.attributes = attributes.size();
            out.events.append(event);
            break;
        }
        case QXmlStreamReader::EndElement:
            out.events.append({Recording::EndElement, {}, 0, 0});
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                out.events.append(
                    {xml.isCDATA() ? Recording::CData : Recording::Characters, out.add(xml.text()), 0, 0});
            break;
        case QXmlStreamReader::Comment:
            out.events.append({Recording::Comment, out.add(xml.text()), 0, 0});
            break;
        case QXmlStreamReader::DTD:
            out.events.append({Recording::Dtd, out.add(xml.text()), 0, 0});
            break;
        default:
            break;
        }
    }
    return !xml.hasError();
}

// Writes the recorded content again as the program's writer writes a file: under a temporary file that
// replaces the target when complete (Qt's save file here), two-space indentation, strings made once per
// element, attribute and text.
bool replay(const QString &path, const Recording &recording)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    for (const Recording::Event &event : recording.events) {
        switch (event.kind) {
        case Recording::StartElement:
            xml.writeStartElement(recording.view(event.text));
            for (qsizetype i = event.firstAttribute; i < event.firstAttribute + event.attributes; ++i) {
                const auto &attribute = recording.attributes.at(i);
                xml.writeAttribute(recording.view(attribute.first), recording.view(attribute.second));
            }
            break;
        case Recording::EndElement:
            xml.writeEndElement();
            break;
        case Recording::Characters:
            xml.writeCharacters(recording.view(event.text));
            break;
        case Recording::CData:
            xml.writeCDATA(recording.view(event.text));
            break;
        case Recording::Comment:
            xml.writeComment(recording.view(event.text));
            break;
        case Recording::Dtd:
            xml.writeDTD(recording.view(event.text));
            break;
        }
    }
    xml.writeEndDocument();
    return !xml.hasError() && file.flush() && file.commit();
}

void warmCache(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.read(1 << 20).isEmpty()) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--generate"))
        return writeSyntheticDesign(args.at(2), SDSynthSize()) ? 0 : 1;
    // Reads a file a few times with the given number of threads, for profiling: --read <file> <threads>
    // <runs>
    if (args.size() == 5 && args.at(1) == QLatin1String("--read")) {
        SDSchematic::setReadThreads(args.at(3).toInt());
        for (int run = 0; run < args.at(4).toInt(); ++run) {
            SDSchematic design;
            QString readPath = args.at(2);
            QElapsedTimer timer;
            timer.start();
            design.readXml(readPath);
            std::printf("read: %.0f ms (%lld sheets)\n", double(timer.nsecsElapsed()) / 1e6,
                        qint64(design.sheets.size()));
        }
        return 0;
    }

    QTemporaryDir work;
    QString path;
    if (args.size() >= 2) {
        path = args.at(1);
    } else {
        path = work.filePath(QStringLiteral("synth.xml"));
        std::printf("generating a synthetic design ...\n");
        if (QProcess::execute(app.applicationFilePath(), {QStringLiteral("--generate"), path}) != 0) {
            std::fprintf(stderr, "generating failed\n");
            return 1;
        }
    }
    const qint64 size = QFileInfo(path).size();
    std::printf("file: %s, %.1f MB\n", qPrintable(path), megabytes(size));
    warmCache(path);

    QElapsedTimer timer;
    timer.start();
    const TokenCounts counts = bareRead(path);
    const double bareReadMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("bare QXmlStreamReader pass: %.0f ms (%lld elements, %lld attributes, %lld tokens)\n",
                bareReadMs, counts.elements, counts.attributes, counts.tokens);

    // One thread: the reference for the bare pass and for the parallel reads below.
    SDSchematic::setReadThreads(1);
    SDSchematic design;
    QString readPath = path;
    timer.restart();
    const int first = design.readXml(readPath);
    const double readMs = double(timer.nsecsElapsed()) / 1e6;
    qint64 components = 0;
    for (const SDSheet &sheet : std::as_const(design.sheets))
        components += sheet.components.size();
    std::printf("readXml: %.0f ms (first sheet %d, %lld sheets, %lld components%s)\n", readMs, first,
                qint64(design.sheets.size()), components,
                design.readErrorMessage.isEmpty() ? "" : ", READ ERROR");
    std::printf("read ratio readXml / bare pass: %.2f (goal <= 1.2)\n", readMs / bareReadMs);
    // readXml ends with the netlist-signal pass over the loaded sheets; timed again alone, it shows what
    // the element reading itself costs.
    timer.restart();
    design.assignPinSignals();
    const double signalMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("of which the signal pass (assignPinSignals, run again): %.0f ms; "
                "element reading alone / bare pass: %.2f\n",
                signalMs, (readMs - signalMs) / bareReadMs);
    const double peakAfterRead = peakMegabytes();
    std::printf("peak memory after reading: %.0f MB, %.2f x the file size (goal <= 1.5)\n", peakAfterRead,
                peakAfterRead / megabytes(size));

    // Reading with several threads against one thread, alternately, medians of three: the sheets are read in
    // parallel.
    std::printf("cores: %d\n", QThread::idealThreadCount());
    for (const int threads : {2, 4, 8}) {
        QList<double> oneRuns;
        QList<double> manyRuns;
        for (int run = 0; run < 3; ++run) {
            for (const int count : {1, threads}) {
                SDSchematic::setReadThreads(count);
                SDSchematic again;
                QString againPath = path;
                timer.restart();
                again.readXml(againPath);
                (count == 1 ? oneRuns : manyRuns).append(double(timer.nsecsElapsed()) / 1e6);
                if (again.sheets.size() != design.sheets.size())
                    std::printf("PARALLEL READ DIFFERS\n");
            }
        }
        std::sort(oneRuns.begin(), oneRuns.end());
        std::sort(manyRuns.begin(), manyRuns.end());
        std::printf("parallel read, %d threads: %.0f ms against %.0f ms in one; speed-up %d: %.2f "
                    "(goal >= %.1f)\n",
                    threads, manyRuns.at(1), oneRuns.at(1), threads, oneRuns.at(1) / manyRuns.at(1),
                    0.6 * threads);
    }
    SDSchematic::setReadThreads(0);

    const QString written = work.filePath(QStringLiteral("written.xml"));
    timer.restart();
    const bool complete = design.writeXml(written, QString(), true);
    const double writeMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("writeXml: %.0f ms (%s, %.1f MB)\n", writeMs, complete ? "complete" : "FAILED",
                megabytes(QFileInfo(written).size()));

    // The reference writes the same content: the written file's own elements, attributes and texts. The
    // writer and the replay then alternate three times; the medians count.
    Recording recording;
    if (!record(written, recording)) {
        std::fprintf(stderr, "cannot record %s\n", qPrintable(written));
        return 1;
    }
    const QString bare = work.filePath(QStringLiteral("bare.xml"));
    QList<double> writeRuns;
    QList<double> replayRuns;
    bool replayed = true;
    for (int run = 0; run < 3; ++run) {
        timer.restart();
        replayed = replay(bare, recording) && replayed;
        replayRuns.append(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        design.writeXml(written, QString(), true);
        writeRuns.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(writeRuns.begin(), writeRuns.end());
    std::sort(replayRuns.begin(), replayRuns.end());
    std::printf("writeXml, median of 3: %.0f ms\n", writeRuns.at(1));
    std::printf("bare QXmlStreamWriter replay of the same content, median of 3: %.0f ms (%s, %.1f MB%s)\n",
                replayRuns.at(1), replayed ? "complete" : "FAILED", megabytes(QFileInfo(bare).size()),
                QFileInfo(bare).size() == QFileInfo(written).size() ? ", same size" : ", SIZE DIFFERS");
    std::printf("write ratio writeXml / bare replay: %.2f (goal <= 1.2)\n",
                writeRuns.at(1) / replayRuns.at(1));
    std::printf("peak memory of the process: %.0f MB\n", peakMegabytes());
    return 0;
}
