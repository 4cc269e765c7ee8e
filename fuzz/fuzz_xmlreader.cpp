// The schematic file's own reader of the plain form against QXmlStreamReader: for an input it takes, the
// same tokens, names, values, texts and line numbers; and a design read through it is the same as one read
// through the stream reader alone: the same sheet shown, problems, progress and bytes written back.

#include "base/sdxmlreader.h"
#include "fuzz/schematicroundtrip.h"

#include <QCoreApplication>

namespace {

// What the element readers can see of a document (see tst_sdxmlreader).
QByteArray tokens(sdxml::XmlReader &xml)
{
    QString out;
    while (!xml.atEnd()) {
        const sdxml::XmlReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            out += QLatin1Char('<') + xml.name().toString();
            xml.forEachAttribute([&](QStringView n, QStringView v) {
                out += QLatin1Char(' ') + n.toString() + QLatin1Char('=') +
                       (v.isNull() ? QStringLiteral("null")
                                   : QLatin1Char('[') + v.toString() + QLatin1Char(']'));
                if (xml.attribute(n) != v)
                    out += QStringLiteral(" (looked up differently)");
            });
            out += QStringLiteral(" count %1 line %2\n").arg(xml.attributeCount()).arg(xml.lineNumber());
            // Elements named with a "t" give their text, those with an "s" are skipped.
            if (xml.name().startsWith(u't')) {
                const QString text = xml.readElementText();
                out += QStringLiteral("text [%1]%2 at %3 line %4\n")
                           .arg(text, text.isNull() ? " null" : "", xml.name())
                           .arg(xml.lineNumber());
            } else if (xml.name().startsWith(u's')) {
                xml.skipCurrentElement();
                out += QStringLiteral("skipped to %1\n").arg(xml.name());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            out += QStringLiteral("</%1 line %2\n").arg(xml.name()).arg(xml.lineNumber());
        }
    }
    out += xml.hasError() ? QStringLiteral("error") : QStringLiteral("end");
    return out.toUtf8();
}

struct ReadResult
{
    QByteArray all; // the sheet shown, problems, progress, the sheet file's problems, the bytes written
};

QByteArray readDesign(const QString &name, const QByteArray &input)
{
    const QString dir = fuzz::scratchPath(name);
    fuzz::freshDirectory(dir);
    const QString path = dir + QStringLiteral("/master.xml");
    fuzz::writeBytes(path, input);
    fuzz::writeBytes(dir + QStringLiteral("/sht001.xml"), input);
    QString out;
    auto problems = [&](const SDSchematic &design) {
        for (const SDDiagnostic &d : design.readDiagnostics)
            out += QStringLiteral("%1:%2: %3 %4\n")
                       .arg(QFileInfo(d.file).fileName())
                       .arg(d.line)
                       .arg(int(d.severity))
                       .arg(d.message);
        out += QStringLiteral("first error %1 line %2: %3; loaded %4, sheets %5\n")
                   .arg(QFileInfo(design.readErrorFile).fileName())
                   .arg(design.readErrorLine)
                   .arg(design.readErrorMessage)
                   .arg(design.loaded)
                   .arg(design.sheets.size());
    };
    SDSchematic design;
    QString p = path;
    const int shown = design.readXml(p, [&](int done, int total, const QString &file) {
        out += QStringLiteral("progress %1/%2 %3\n").arg(done).arg(total).arg(file);
    });
    out += QStringLiteral("shown %1 from %2\n").arg(shown).arg(QFileInfo(p).fileName());
    problems(design);
    SDSchematic sheetFile;
    sheetFile.readSheetFile(path, 1);
    problems(sheetFile);
    QByteArray all = out.toUtf8();
    if (design.readErrorMessage.isEmpty())
        all += fuzz::writeDesign(design, fuzz::scratchPath(name + QStringLiteral("-out")), true);
    if (sheetFile.readErrorMessage.isEmpty() && !sheetFile.sheets.isEmpty())
        all += fuzz::writeDesign(sheetFile, fuzz::scratchPath(name + QStringLiteral("-out")), true);
    return all;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    sdxml::XmlReader own(input.constData(), input.size());
    const QByteArray ownTokens = tokens(own);
    if (!own.refused()) {
        QXmlStreamReader stream(input);
        sdxml::XmlReader streamReader(stream);
        const QByteArray streamTokens = tokens(streamReader);
        if (ownTokens != streamTokens)
            fuzz::fail("the own reader and the stream reader differ", ownTokens, streamTokens);
    }
    // Designs: in one pass and with the sheets read apart.
    fuzz::chooseReadThreads(size);
    const QByteArray viaOwn = readDesign(QStringLiteral("own"), input);
    sdxml::setOwnReading(false);
    const QByteArray viaStream = readDesign(QStringLiteral("stream"), input);
    sdxml::setOwnReading(true);
    if (viaOwn != viaStream)
        fuzz::fail("a design read by the own reader and by the stream reader differs", viaOwn, viaStream);
    return 0;
}
