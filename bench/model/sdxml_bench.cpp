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
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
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

// Writes as many elements and attributes as the file holds, in two levels, with values of a typical length.
bool bareWrite(const QString &path, const TokenCounts &counts)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ROOT"));
    const QString element = QStringLiteral("ELEM");
    const QString attribute = QStringLiteral("attribute");
    const QString value = QStringLiteral("1234.57");
    const qint64 perElement = counts.elements ? counts.attributes / counts.elements : 0;
    qint64 left = counts.attributes;
    for (qint64 i = 1; i < counts.elements; ++i) {
        xml.writeStartElement(element);
        for (qint64 a = 0; a < perElement && left > 0; ++a, --left)
            xml.writeAttribute(attribute + QString::number(a), value);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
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
    std::printf("read ratio readXml / bare pass: %.2f\n", readMs / bareReadMs);
    // readXml ends with the netlist-signal pass over the loaded sheets; timed again alone, it shows what
    // the element reading itself costs.
    timer.restart();
    design.assignPinSignals();
    const double signalMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("of which the signal pass (assignPinSignals, run again): %.0f ms; "
                "element reading alone / bare pass: %.2f\n",
                signalMs, (readMs - signalMs) / bareReadMs);
    const double peakAfterRead = peakMegabytes();
    std::printf("peak memory after reading: %.0f MB, %.2f x the file size\n", peakAfterRead,
                peakAfterRead / megabytes(size));

    const QString written = work.filePath(QStringLiteral("written.xml"));
    timer.restart();
    const bool complete = design.writeXml(written, QString(), true);
    const double writeMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("writeXml: %.0f ms (%s, %.1f MB)\n", writeMs, complete ? "complete" : "FAILED",
                megabytes(QFileInfo(written).size()));

    const QString bare = work.filePath(QStringLiteral("bare.xml"));
    timer.restart();
    bareWrite(bare, counts);
    const double bareWriteMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("bare QXmlStreamWriter pass: %.0f ms (%.1f MB)\n", bareWriteMs,
                megabytes(QFileInfo(bare).size()));
    std::printf("write ratio writeXml / bare pass: %.2f\n", writeMs / bareWriteMs);
    std::printf("peak memory of the process: %.0f MB\n", peakMegabytes());
    return 0;
}
