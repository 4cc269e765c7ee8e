// Printing all sheets and the PDF export, checked on the written documents with poppler's tools: one
// landscape page per sheet in numeric order, drawn as vector graphics, the old file kept when writing fails.
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "stroketext/bdtextrenderer.h"
#include "tests/support/savefaults.h"
#include "tests/support/sdtestrecords.h"
#include "tests/viewer/printchoice.h"
#include "tests/viewer/saveanswers.h"
#include "tests/viewer/windowfixture.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/pagedfile.h"
#include "viewer/scmitem.h"
#include "viewer/scmprint.h"
#include "viewer/scmsheetbuilder.h"
#include "viewer/view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// Closes every modal window that comes up while it lives and keeps the texts of the message boxes.
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->property("closed").toBool())
                return;
            modal->setProperty("closed", true);
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen << box->text();
                box->done(QMessageBox::Ok);
            } else {
                seen << modal->metaObject()->className();
                QMetaObject::invokeMethod(modal, "reject");
            }
        });
        timer.start();
    }
    QStringList seen;

private:
    QTimer timer;
};

// What poppler's tools tell of a PDF file.
struct PdfFacts
{
    int pages = 0;
    QList<QSizeF> pageSizes; // in points
    int images = 0;
    QList<QImage> renderings; // the pages at a low resolution, in order
    QString title;            // the document's title, empty for none
};

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

PdfFacts pdfFacts(const QString &path, const QString &workDir)
{
    PdfFacts facts;
    const QString info = run(tool("pdfinfo"), {"-f", "1", "-l", "9999", path});
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression sizeLine(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression titleLine(QStringLiteral("^Title:\\s+(.*)$"),
                                              QRegularExpression::MultilineOption);
    facts.pages = pagesLine.match(info).captured(1).toInt();
    facts.title = titleLine.match(info).captured(1);
    for (auto it = sizeLine.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        facts.pageSizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    // "pdfimages -list" prints two header lines and one line per image.
    const QStringList imageLines = run(tool("pdfimages"), {"-list", path}).split('\n', Qt::SkipEmptyParts);
    facts.images = int(imageLines.size()) - 2;
    const QString prefix = workDir + "/page";
    for (const QFileInfo &old : QDir(workDir).entryInfoList({"page*.png"}))
        QFile::remove(old.filePath());
    run(tool("pdftoppm"), {"-r", "24", "-gray", "-aa", "no", "-aaVector", "no", "-png", path, prefix});
    QFileInfoList images = QDir(workDir).entryInfoList({"page*.png"}, QDir::Files, QDir::Name);
    for (const QFileInfo &image : images)
        facts.renderings << QImage(image.filePath());
    return facts;
}

// The share of a rendered page that is not white.
double ink(const QImage &page)
{
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    qint64 dark = 0;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            dark += line[x] < 200;
    }
    return gray.isNull() ? 0.0 : double(dark) / (double(gray.width()) * gray.height());
}

bool haveTools()
{
    return !tool("pdfinfo").isEmpty() && !tool("pdfimages").isEmpty() && !tool("pdftoppm").isEmpty();
}

// A PDF file's bytes without what differs from one writing to the next of the same pages: the dates and the
// document's identifiers (in the information dictionary, the XMP metadata and the trailer), each of a length
// that does not change.
QByteArray withoutDatesAndIds(const QByteArray &pdf)
{
    static const QRegularExpression changing(QStringLiteral("/CreationDate \\([^)]*\\)"
                                                            "|/ModDate \\([^)]*\\)"
                                                            "|<xmp:\\w*Date>[^<]*</xmp:\\w*Date>"
                                                            "|uuid:[0-9a-fA-F-]+"
                                                            "|/ID \\[[^\\]]*\\]"));
    QString text = QString::fromLatin1(pdf);
    text.replace(changing, QStringLiteral("(left out)"));
    return text.toLatin1();
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir temp;

    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    void open(const QString &path)
    {
        QString chosen = path;
        window->readXml(chosen);
    }
    QString statusText() { return window->findChild<QLineEdit *>("statusLine")->text(); }
    // The texts the status line shows while the spy lives, the empty one left out.
    static QStringList shownTexts(const QSignalSpy &spy)
    {
        QStringList texts;
        for (const QList<QVariant> &signal : spy) {
            if (!signal.first().toString().isEmpty())
                texts << signal.first().toString();
        }
        return texts;
    }
    // A copy of the sample with its sheets renumbered (old -> new), inline or in sheet files, in a folder of
    // its own; change edits the sheets before they are written.
    QString renumberedSample(const QString &name, const QMap<int, int> &numbers, bool inlineSheets,
                             const std::function<void(QHash<int, SDSheet> &)> &change = {})
    {
        SDSchematic sample;
        QString path = sampleDir + "/sample.xml";
        if (sample.readXml(path) == 0)
            return QString();
        QHash<int, SDSheet> sheets;
        sample.sheetNumbers.clear();
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
            SDSheet sheet = sample.sheets.value(it.key());
            sheet.sheetnr = it.value();
            sheet.name = name;
            sheets.insert(it.value(), sheet);
            sample.sheetNumbers.append(it.value());
        }
        if (change)
            change(sheets);
        sample.sheets = sheets;
        sample.sheetCount = int(sheets.size());
        const QString dir = temp.path() + "/" + name;
        QDir().mkpath(dir);
        const QString out = dir + "/" + name + ".xml";
        return sample.writeXml(out, name, inlineSheets) ? out : QString();
    }
    // Each sheet of a design on a PDF page of its own, drawn without the main window.
    QList<QImage> singleSheetRenderings(const QString &path, const QList<int> &numbers)
    {
        SDSchematic design;
        QString file = path;
        if (design.readXml(file) == 0)
            return {};
        bdTextRenderer fonts;
        fonts.buildFonts();
        ScmSymbolCache symbols;
        ScmSheetBuilder::cacheSymbols(design, symbols);
        ScmSheetPrinter printer(design, file, &fonts, symbols, ScmSheetStyle::fromConfiguration(appConfig));
        QPrinter pdfPrinter(QPrinter::HighResolution);
        pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
        pdfPrinter.setPageOrientation(QPageLayout::Landscape);
        QList<QImage> pages;
        for (int number : numbers) {
            const QString pdf = temp.filePath(QStringLiteral("single%1.pdf").arg(number));
            const bool written = writePdfFile(
                pdf, pdfPrinter.pageLayout(), pdfPrinter.resolution(), design.name, [&](QPdfWriter &writer) {
                    QPainter painter(&writer);
                    printer.drawSheet(painter, QRectF(0, 0, writer.width(), writer.height()), number);
                    return true;
                });
            if (!written)
                return {};
            pages << pdfFacts(pdf, temp.path()).renderings.value(0);
        }
        return pages;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(temp.isValid());
    }

    void init() { QVERIFY(showFreshWindow(pcbSwitch, window)); }

    void cleanup() { dropWindow(pcbSwitch, window); }

    // Sheets 1, 2 and 10, inline or each in a sheet file of its own: three landscape vector pages in numeric
    // order, each the sheet as drawn alone, and the window is left as it was.
    void pdfOfAllSheets_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::newRow("inline") << true;
        QTest::newRow("sheet files") << false;
    }

    void pdfOfAllSheets()
    {
        if (!haveTools())
            QSKIP("poppler's pdfinfo, pdfimages and pdftoppm are needed");
        QFETCH(bool, inlineSheets);
        const QString reference = renumberedSample("reference", {{1, 1}, {2, 2}, {3, 10}}, true);
        const QString path =
            renumberedSample(inlineSheets ? "inline" : "files", {{1, 1}, {2, 2}, {3, 10}}, inlineSheets);
        QVERIFY(!path.isEmpty() && !reference.isEmpty());
        open(path);
        QVERIFY(window->currentDesignObject());
        QCOMPARE(window->currentDesignObject()->loaded, inlineSheets);
        window->showPage(2);
        const QList<int> keptSheets = window->currentDesignObject()->sheets.keys();
        QSignalSpy progress(window->findChild<QProgressBar *>(), &QProgressBar::valueChanged);
        QSignalSpy status(window->findChild<QLineEdit *>("statusLine"), &QLineEdit::textChanged);

        const QString pdf = temp.filePath(inlineSheets ? "inline.pdf" : "files.pdf");
        QVERIFY(window->writePdf(pdf));

        const PdfFacts facts = pdfFacts(pdf, temp.path());
        QCOMPARE(facts.pages, 3);
        QCOMPARE(facts.pageSizes.size(), 3);
        for (const QSizeF &size : facts.pageSizes)
            QVERIFY2(size.width() > size.height(), "landscape pages");
        QCOMPARE(facts.images, 0); // drawn, not a picture
        QCOMPARE(facts.renderings.size(), 3);
        const QList<QImage> single = singleSheetRenderings(reference, {1, 2, 10});
        QCOMPARE(single.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(ink(facts.renderings[i]) > 0.01, qPrintable(QString("page %1 is blank").arg(i + 1)));
            QVERIFY2(facts.renderings[i] == single[i],
                     qPrintable(QString("page %1 is not its sheet").arg(i + 1)));
        }
        QVERIFY(single[0] != single[1] && single[1] != single[2]);

        QList<int> shown;
        for (const QList<QVariant> &signal : progress) {
            if (signal.first().toInt() > 0)
                shown << signal.first().toInt();
        }
        QCOMPARE(shown, QList<int>({1, 2, 3}));
        // Each sheet is named while it is drawn; the status line is empty once the run has ended.
        QCOMPARE(shownTexts(status), QStringList({"Sheet 1 to PDF", "Sheet 2 to PDF", "Sheet 10 to PDF"}));
        QCOMPARE(statusText(), QString());
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(window->currentDesignObject()->sheets.keys(), keptSheets);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A design of count sheets 1, 2, ... taken in turn from the sample's, inline or in sheet files, in a
    // folder of its own; empty when it could not be written.
    QString manySheets(const QString &name, int count, bool inlineSheets)
    {
        SDSchematic sample;
        QString path = sampleDir + "/sample.xml";
        if (sample.readXml(path) == 0)
            return QString();
        QList<int> originals = sample.sheets.keys();
        std::sort(originals.begin(), originals.end());
        QHash<int, SDSheet> sheets;
        sample.sheetNumbers.clear();
        for (int n = 1; n <= count; ++n) {
            SDSheet sheet = sample.sheets.value(originals.at((n * 7 / 3) % originals.size()));
            sheet.sheetnr = n;
            sheet.name = name;
            sheets.insert(n, sheet);
            sample.sheetNumbers.append(n);
        }
        sample.sheets = sheets;
        sample.sheetCount = count;
        QDir().mkpath(temp.path() + "/" + name);
        const QString file = temp.path() + "/" + name + "/" + name + ".xml";
        return sample.writeXml(file, name, inlineSheets) ? file : QString();
    }

    // More sheets than are drawn ahead at once, in sheet files: every page is still its own sheet, in
    // numeric order.
    void pdfOfManySheets()
    {
        if (!haveTools())
            QSKIP("poppler's pdfinfo, pdfimages and pdftoppm are needed");
        const int count = 3 * QThread::idealThreadCount() + 2;
        QList<int> numbers;
        for (int n = 1; n <= count; ++n)
            numbers << n;
        const QString file = manySheets("many", count, false);
        QVERIFY(!file.isEmpty());
        open(file);
        const QString pdf = temp.filePath("many.pdf");
        QVERIFY(window->writePdf(pdf));
        const PdfFacts facts = pdfFacts(pdf, temp.path());
        QCOMPARE(facts.pages, count);
        const QList<QImage> single = singleSheetRenderings(file, numbers);
        QCOMPARE(single.size(), count);
        for (int i = 0; i < count; ++i)
            QVERIFY2(facts.renderings.value(i) == single[i], qPrintable(QString("page %1").arg(i + 1)));
    }

    // However little room the sheets drawn ahead are given, every page is put out once and in order, and the
    // document is the one drawn with room for every sheet at once.
    void aheadRoom_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::addColumn<qint64>("room");
        QTest::newRow("one sheet at a time") << true << qint64(1);
        QTest::newRow("a few sheets, one worker") << true << (qint64(1) << 20);
        QTest::newRow("a few sheets and workers") << true << (qint64(40) << 20);
        QTest::newRow("sheet files, one sheet at a time") << false << qint64(1);
    }

    void aheadRoom()
    {
        QFETCH(bool, inlineSheets);
        QFETCH(qint64, room);
        const int count = 2 * QThread::idealThreadCount() + 3;
        QList<int> numbers;
        for (int n = 1; n <= count; ++n)
            numbers << n;
        const QString file = manySheets(inlineSheets ? "roomy" : "roomyfiles", count, inlineSheets);
        QVERIFY(!file.isEmpty());
        SDSchematic design;
        QString path = file;
        QVERIFY(design.readXml(path) != 0);
        QCOMPARE(design.loaded, inlineSheets);
        bdTextRenderer fonts;
        fonts.buildFonts();
        ScmSymbolCache symbols;
        ScmSheetBuilder::cacheSymbols(design, symbols);
        QPrinter layout(QPrinter::HighResolution);
        layout.setOutputFormat(QPrinter::PdfFormat);
        layout.setPageOrientation(QPageLayout::Landscape);
        // The document drawn with that room, without its time of making; the pages started and done.
        const auto document = [&](qint64 bytes, QList<int> &started, QList<int> &done) {
            ScmSheetPrinter printer(design, path, &fonts, symbols,
                                    ScmSheetStyle::fromConfiguration(appConfig));
            printer.setAheadBytes(bytes);
            const QString pdf = temp.filePath("room.pdf");
            const bool written =
                writePdfFile(pdf, layout.pageLayout(), layout.resolution(), "room", [&](QPdfWriter &writer) {
                    QPainter painter(&writer);
                    const int drawn = printer.drawSheets(
                        painter, writer, numbers,
                        [&](int index, int number) {
                            started << index;
                            return number == numbers.at(index);
                        },
                        [&](int index) { done << index; });
                    return drawn == count;
                });
            QFile result(pdf);
            if (!written || !result.open(QIODevice::ReadOnly))
                return QByteArray();
            static const QRegularExpression made(QStringLiteral("/CreationDate \\([^)]*\\)"));
            return QString::fromLatin1(result.readAll()).remove(made).toLatin1();
        };
        QList<int> pages;
        for (int index = 0; index < count; ++index)
            pages << index;
        QList<int> started;
        QList<int> done;
        const QByteArray roomy = document(std::numeric_limits<qint64>::max(), started, done);
        QVERIFY(!roomy.isEmpty());
        started.clear();
        done.clear();
        const QByteArray tight = document(room, started, done);
        QCOMPARE(started, pages);
        QCOMPARE(done, pages);
        QVERIFY2(tight == roomy, "the pages differ from those drawn with room for all sheets");
    }

    // The printer road behind the printer dialog: pages only between sheets; a printer that cannot be
    // started is reported.
    void printAllSheets()
    {
        if (!haveTools())
            QSKIP("poppler's pdfinfo, pdfimages and pdftoppm are needed");
        open(sampleDir + "/sample.xml");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Landscape);
        const QString pdf = temp.filePath("printed.pdf");
        printer.setOutputFileName(pdf);
        QSignalSpy status(window->findChild<QLineEdit *>("statusLine"), &QLineEdit::textChanged);
        QVERIFY(window->printAllTo(printer));
        const PdfFacts facts = pdfFacts(pdf, temp.path());
        QCOMPARE(facts.pages, 3);
        QCOMPARE(facts.images, 0);
        for (const QImage &page : facts.renderings)
            QVERIFY(ink(page) > 0.01);
        QCOMPARE(shownTexts(status), QStringList({"Print sheet 1", "Print sheet 2", "Print sheet 3"}));
        QCOMPARE(statusText(), QString());

        QPrinter broken(QPrinter::ScreenResolution);
        broken.setOutputFormat(QPrinter::PdfFormat);
        broken.setOutputFileName(temp.filePath("no such folder/printed.pdf"));
        ModalCloser closer;
        QVERIFY(!window->printAllTo(broken));
        QCOMPARE(closer.seen.size(), 1);
        QVERIFY(closer.seen.first().contains("printer could not be started"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Inside a hierarchical block the pages show that instance's references and net labels, also when the
    // block design keeps its sheets in sheet files.
    void blockInstancePages()
    {
        if (!haveTools())
            QSKIP("poppler's pdfinfo, pdfimages and pdftoppm are needed");
        QMap<QString, QImage> pages;
        for (const bool sheetFiles : {false, true}) {
            const QString dir = temp.filePath(sheetFiles ? "blockfiles" : "blockinline");
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(QFile::copy(sampleDir + "/sample.xml", dir + "/sample.xml"));
            SDSchematic block;
            QString blockPath = sampleDir + "/AMP.xml";
            QVERIFY(block.readXml(blockPath) != 0);
            QVERIFY(block.writeXml(dir + "/AMP.xml", "AMP", !sheetFiles));
            for (const auto &[sheet, blockId] : {std::pair{1, 6}, std::pair{2, 8}}) {
                open(dir + "/sample.xml");
                window->showPage(sheet);
                emit window->sheetView()->addHierBlock(QStringLiteral("AMP"), blockId);
                action("hierarchyDownAction")->trigger();
                QCOMPARE(window->currentDesignName(), QString("AMP"));
                QCOMPARE(window->currentDesignObject()->loaded, !sheetFiles);
                const QString pdf = dir + QStringLiteral("/block%1.pdf").arg(blockId);
                QVERIFY(window->writePdf(pdf));
                const PdfFacts facts = pdfFacts(pdf, temp.path());
                QCOMPARE(facts.pages, 1);
                pages.insert(QStringLiteral("%1 %2").arg(sheetFiles).arg(blockId), facts.renderings.value(0));
                QVERIFY(window->clearScematic(false));
            }
        }
        QVERIFY(pages.value("0 6") != pages.value("0 8"));
        QVERIFY(pages.value("1 6") == pages.value("0 6"));
        QVERIFY(pages.value("1 8") == pages.value("0 8"));
    }

    // The pages of a block whose own file was read in part name that file, as the status line does.
    void blockPagesNameTheirFile()
    {
        if (!haveTools() || tool("pdftotext").isEmpty())
            QSKIP("poppler's pdfinfo, pdfimages, pdftoppm and pdftotext are needed");
        const QString dir = temp.filePath("blockcut");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::copy(sampleDir + "/sample.xml", dir + "/sample.xml"));
        QFile amp(sampleDir + "/AMP.xml");
        QVERIFY(amp.open(QIODevice::ReadOnly));
        const QByteArray whole = amp.readAll();
        const QByteArray content = whole.left((whole.indexOf("<CIR ") + whole.indexOf("</CIR>")) / 2);
        QFile cut(dir + "/AMP.xml");
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(content) == content.size());
        cut.close();
        ModalCloser closer;
        open(dir + "/sample.xml");
        window->showPage(1);
        emit window->sheetView()->addHierBlock(QStringLiteral("AMP"), 6);
        action("hierarchyDownAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("AMP"));
        const QString note = "Sheet 1 is incomplete: the file " + QDir::toNativeSeparators(dir + "/AMP.xml") +
                             " could be read only up to line " + QString::number(content.count('\n') + 1) +
                             ".";
        QCOMPARE(statusText(), note);
        const QString pdf = dir + "/block.pdf";
        QVERIFY(window->writePdf(pdf));
        const QString text = run(tool("pdftotext"), {"-f", "1", "-l", "1", "-layout", pdf, "-"})
                                 .simplified()
                                 .normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(note), qPrintable(text));
        QVERIFY(window->clearScematic(false));
    }

    void proposedName()
    {
        const QString path = renumberedSample("board", {{1, 1}}, true);
        open(path);
        QCOMPARE(window->proposedPdfName(), QFileInfo(path).absolutePath() + "/board.pdf");
    }

    void suffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << "out"
                              << "out.pdf";
        QTest::newRow("other") << "out.txt"
                               << "out.txt";
        QTest::newRow("pdf") << "done.pdf"
                             << "done.pdf";
    }

    void suffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        open(renumberedSample("small", {{1, 1}}, true));
        QTemporaryDir dir;
        QVERIFY(window->writePdf(dir.filePath(chosen)));
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(written));
    }

    // To Pdf-Format with a name typed without its suffix: the question whether a file is to be replaced is
    // about the file written, and No leaves it as it was and opens the dialog again with the name typed; a
    // new name gets ".pdf" without a question.
    void asksAboutTheFileWritten_data()
    {
        QTest::addColumn<QString>("existing"); // the file there before, empty for none
        QTest::addColumn<bool>("replace");     // the answer to the question
        QTest::newRow("keep") << "x.pdf" << false;
        QTest::newRow("replace") << "x.pdf" << true;
        QTest::newRow("new") << "" << false;
    }
    void asksAboutTheFileWritten()
    {
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        open(renumberedSample("small", {{1, 1}}, true));
        QTemporaryDir dir;
        const QByteArray old = "%PDF-1.4 the old file\n";
        if (!existing.isEmpty()) {
            QFile file(dir.filePath(existing));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        {
            SaveAnswers answers(dir.filePath("x"), replace ? QMessageBox::Yes : QMessageBox::No);
            action("pdfAction")->trigger();
            QCOMPARE(answers.dialogs, 1);
            QStringList asked;
            if (!existing.isEmpty())
                asked << "x.pdf already exists.\nDo you want to replace it?";
            QCOMPARE(answers.boxes, asked);
            QCOMPARE(answers.reopened,
                     asked.isEmpty() || replace ? QStringList() : QStringList(dir.filePath("x")));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("x.pdf"));
        QFile file(dir.filePath("x.pdf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (existing.isEmpty() || replace)
            QVERIFY(bytes.startsWith("%PDF-") && bytes != old);
        else
            QCOMPARE(bytes, old);
    }

    // Print and Print current sheet into a file (the print dialog's PDF output) write it as the PDF export
    // does: all pages, or under a file-size limit or on a full disk a report with the file's name and the
    // reason, the old file kept and nothing left beside it.
    void printsIntoFile_data()
    {
        QTest::addColumn<QString>("action"); // the menu entry
        QTest::addColumn<QString>("fault");  // "limit": a file-size limit, "full": no room, else none
        QTest::addColumn<bool>("existed");   // a file of that name was there
        QTest::addColumn<int>("pages");
        QTest::newRow("all sheets, new file") << "printAllAction"
                                              << "" << false << 3;
        QTest::newRow("all sheets, over a file") << "printAllAction"
                                                 << "" << true << 3;
        QTest::newRow("all sheets, file-size limit") << "printAllAction"
                                                     << "limit" << true << 0;
        QTest::newRow("all sheets, disk full") << "printAllAction"
                                               << "full" << true << 0;
        QTest::newRow("current sheet, new file") << "printAction"
                                                 << "" << false << 1;
        QTest::newRow("current sheet, file-size limit") << "printAction"
                                                        << "limit" << true << 0;
        QTest::newRow("current sheet, disk full") << "printAction"
                                                  << "full" << true << 0;
    }
    void printsIntoFile()
    {
        QFETCH(QString, action);
        QFETCH(QString, fault);
        QFETCH(bool, existed);
        QFETCH(int, pages);
        open(sampleDir + "/sample.xml");
        QTemporaryDir dir;
        SmallFileSystem small;
        QString target = dir.filePath("printed.pdf");
        if (fault == "full") {
            if (!small.ok())
                QSKIP("a small file system cannot be mounted here");
            target = small.filePath("printed.pdf");
        }
        // As large as the file the printer cut short.
        const QByteArray old(9000, 'o');
        if (existed) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        if (fault == "full")
            small.fill(0);
        const QString folder = QFileInfo(target).absolutePath();
        const QStringList before = QDir(folder).entryList(QDir::Files);
        printIntoFileTold(target, fault, [&] { this->action(action.toLatin1().constData())->trigger(); });
        if (QTest::currentTestFailed())
            return;
        QStringList after = before;
        if (!existed)
            after << "printed.pdf";
        QCOMPARE(QDir(folder).entryList(QDir::Files), after);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (fault.isEmpty()) {
            QVERIFY(file.read(5) == "%PDF-");
            if (haveTools()) {
                const PdfFacts facts = pdfFacts(target, temp.path());
                QCOMPARE(facts.pages, pages);
                // The pages look as those the printer puts into its file itself.
                QPrinter printer(QPrinter::ScreenResolution);
                printer.setPageOrientation(QPageLayout::Landscape);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(dir.filePath("direct.pdf"));
                if (action == "printAllAction")
                    QVERIFY(window->printAllTo(printer));
                else
                    QVERIFY(window->sheetView()->printTo(printer));
                QVERIFY(facts.renderings == pdfFacts(dir.filePath("direct.pdf"), temp.path()).renderings);
            }
        } else {
            QCOMPARE(file.readAll(), old);
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Print all sheets with a page range chosen in the print dialog, into a file and on a printer: the sheets
    // whose place in the run (counted from 1) lies in the range, the progress bar counting those; a range
    // beyond the last sheet prints nothing, leaves the file of that name as it was and says how many sheets
    // the design has.
    void printsPageRange_data()
    {
        QTest::addColumn<QList<int>>("sheets"); // the numbers of the design's sheets
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("printed"); // the status texts of the sheets printed, in order
        QTest::addColumn<QString>("told");        // the warning, if any
        const QList<int> three = {1, 2, 10};
        QTest::newRow("one sheet inside") << three << 2 << 2 << QStringList{"Print sheet 2"} << QString();
        QTest::newRow("up to the last sheet")
            << three << 2 << 3 << QStringList{"Print sheet 2", "Print sheet 10"} << QString();
        QTest::newRow("cut at the last sheet")
            << three << 3 << 5 << QStringList{"Print sheet 10"} << QString();
        QTest::newRow("beyond the last sheet")
            << three << 4 << 5 << QStringList()
            << "The design has 3 sheets: pages 4 to 5 lie beyond them; nothing was printed.";
        QTest::newRow("the last sheet's number, beyond its place")
            << three << 10 << 10 << QStringList()
            << "The design has 3 sheets: page 10 lies beyond them; nothing was printed.";
        QTest::newRow("one sheet, beyond it")
            << QList<int>{1} << 2 << 3 << QStringList()
            << "The design has 1 sheet: pages 2 to 3 lie beyond it; nothing was printed.";
    }
    void printsPageRange()
    {
        QFETCH(QList<int>, sheets);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, printed);
        QFETCH(QString, told);
        QMap<int, int> numbers;
        for (int place = 0; place < sheets.size(); ++place)
            numbers.insert(place + 1, sheets.at(place));
        const QString design = renumberedSample(QStringLiteral("ranged%1").arg(sheets.size()), numbers, true);
        QVERIFY(!design.isEmpty());
        open(design);
        QTemporaryDir dir;
        const QString target = dir.filePath("printed.pdf");
        const QByteArray old(9000, 'o');
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        const QStringList warnings = told.isEmpty() ? QStringList() : QStringList{told};
        QSignalSpy status(window->findChild<QLineEdit *>("statusLine"), &QLineEdit::textChanged);
        // The progress bar as it shows each page: its value of its maximum.
        QStringList progress;
        auto *bar = window->findChild<QProgressBar *>("progressBar");
        const QMetaObject::Connection counting =
            connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
                if (value > 0)
                    progress << QStringLiteral("%1 of %2").arg(value).arg(bar->maximum());
            });
        QStringList counted;
        for (int page = 1; page <= printed.size(); ++page)
            counted << QStringLiteral("%1 of %2").arg(page).arg(printed.size());
        {
            SaveAnswers answers(target);
            PrintChoice range(from, to);
            action("printAllAction")->trigger();
            QCOMPARE(answers.dialogs, 1);
            QCOMPARE(answers.boxes.filter("nothing was printed"), warnings);
        }
        QCOMPARE(shownTexts(status), printed);
        QCOMPARE(progress, counted);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"printed.pdf"});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (printed.isEmpty())
            QCOMPARE(file.readAll(), old);
        else if (haveTools())
            QCOMPARE(pdfFacts(target, temp.path()).pages, printed.size());

        // A printer given the range by its dialog leaves it to the program as well.
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Landscape);
        const QString direct = dir.filePath("direct.pdf");
        printer.setOutputFileName(direct);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
        status.clear();
        progress.clear();
        ModalCloser closer;
        QCOMPARE(window->printAllTo(printer), told.isEmpty());
        QCOMPARE(closer.seen, warnings);
        QCOMPARE(shownTexts(status), printed);
        QCOMPARE(progress, counted);
        QCOMPARE(QFileInfo::exists(direct), told.isEmpty());
        if (!printed.isEmpty() && haveTools())
            QCOMPARE(pdfFacts(direct, temp.path()).pages, printed.size());
        disconnect(counting);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Print current sheet into a file with a page range chosen in the print dialog: its one page is page 1,
    // printed where the range holds it (the file titled with the design's name, as To Pdf-Format titles
    // its file); a range without it writes nothing, leaves the file of that name as it was and says so.
    void printsCurrentSheetPageRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("told"); // the warning, empty where the page is printed
        QTest::newRow("page 1") << 1 << 1 << QString();
        QTest::newRow("from page 1 on") << 1 << 3 << QString();
        QTest::newRow("pages 2 to 3")
            << 2 << 3
            << "The current sheet is printed as page 1: pages 2 to 3 lie beyond it; "
               "nothing was printed.";
        QTest::newRow("page 7")
            << 7 << 7
            << "The current sheet is printed as page 1: page 7 lies beyond it; nothing was "
               "printed.";
    }
    void printsCurrentSheetPageRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, told);
        open(renumberedSample("board", {{1, 1}, {2, 2}}, true));
        window->showPage(2);
        QTemporaryDir dir;
        const QString target = dir.filePath("printed.pdf");
        const QByteArray old(9000, 'o');
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        {
            SaveAnswers answers(target);
            PrintChoice range(from, to);
            action("printAction")->trigger();
            QCOMPARE(answers.dialogs, 1);
            QCOMPARE(range.shown, 1);
            QCOMPARE(answers.boxes, told.isEmpty() ? QStringList() : QStringList{told});
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"printed.pdf"});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (!told.isEmpty()) {
            QCOMPARE(file.readAll(), old);
        } else {
            QVERIFY(file.read(5) == "%PDF-");
            if (haveTools()) {
                const PdfFacts facts = pdfFacts(target, temp.path());
                QCOMPARE(facts.pages, 1);
                QCOMPARE(facts.title, QString("board"));
            }
        }
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Print all sheets and Print current sheet into a file put out the pages in the order and number the
    // print dialog asks for: the last first, and each copy, as whole runs where they are collated, else page
    // by page; the file is titled with the design's name, as To Pdf-Format titles its file.
    void printsInOrderAndCopies_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("from"); // 0: all pages
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        // the pages put out, in order, as the places of the pages of a print without options
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("all sheets, as they come")
            << "printAllAction" << 0 << 0 << false << 1 << true << QList<int>{1, 2, 3};
        QTest::newRow("all sheets, last first")
            << "printAllAction" << 0 << 0 << true << 1 << true << QList<int>{3, 2, 1};
        QTest::newRow("all sheets, two copies collated")
            << "printAllAction" << 0 << 0 << false << 2 << true << QList<int>{1, 2, 3, 1, 2, 3};
        QTest::newRow("all sheets, two copies page by page")
            << "printAllAction" << 0 << 0 << false << 2 << false << QList<int>{1, 1, 2, 2, 3, 3};
        QTest::newRow("all sheets, last first, two copies collated")
            << "printAllAction" << 0 << 0 << true << 2 << true << QList<int>{3, 2, 1, 3, 2, 1};
        QTest::newRow("pages 2 to 3, last first, two copies page by page")
            << "printAllAction" << 2 << 3 << true << 2 << false << QList<int>{3, 3, 2, 2};
        QTest::newRow("current sheet, three copies")
            << "printAction" << 0 << 0 << true << 3 << true << QList<int>{1, 1, 1};
    }
    void printsInOrderAndCopies()
    {
        if (!haveTools())
            QSKIP("poppler's pdfinfo, pdfimages and pdftoppm are needed");
        QFETCH(QString, action);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, reverse);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, pages);
        open(renumberedSample("ordered", {{1, 1}, {2, 2}, {3, 3}}, true));
        window->showPage(2);
        QTemporaryDir dir;
        // The pages as they come, once each.
        const QString plain = dir.filePath("plain.pdf");
        {
            SaveAnswers answers(plain);
            this->action(action.toLatin1().constData())->trigger();
        }
        const QList<QImage> sheets = pdfFacts(plain, temp.path()).renderings;
        if (action == "printAllAction") {
            QCOMPARE(sheets.size(), 3);
            QVERIFY(sheets[0] != sheets[1] && sheets[1] != sheets[2] && sheets[0] != sheets[2]);
        } else {
            QCOMPARE(sheets.size(), 1);
        }

        const QString target = dir.filePath("printed.pdf");
        QSignalSpy status(window->findChild<QLineEdit *>("statusLine"), &QLineEdit::textChanged);
        {
            SaveAnswers answers(target);
            PrintChoice options({from, to, reverse, copies, collate});
            this->action(action.toLatin1().constData())->trigger();
            QCOMPARE(answers.dialogs, 1);
            QCOMPARE(options.shown, 1);
            QCOMPARE(answers.boxes, QStringList());
        }
        const PdfFacts facts = pdfFacts(target, temp.path());
        QCOMPARE(facts.pages, pages.size());
        QCOMPARE(facts.renderings.size(), pages.size());
        for (int index = 0; index < pages.size(); ++index) {
            QVERIFY2(
                facts.renderings.at(index) == sheets.at(pages.at(index) - 1),
                qPrintable(QStringLiteral("page %1 is not sheet %2").arg(index + 1).arg(pages.at(index))));
        }
        QCOMPARE(facts.title, QString("ordered"));
        if (action == "printAllAction") {
            // The status line names each sheet as its page is drawn (a text shown again is no change).
            QStringList named;
            for (int place : pages) {
                if (named.isEmpty() || named.last() != QStringLiteral("Print sheet %1").arg(place))
                    named << QStringLiteral("Print sheet %1").arg(place);
            }
            QCOMPARE(shownTexts(status), named);
        }
        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A PDF that cannot be written whole is reported, and the file it would have replaced stays as it was,
    // with no half-written file beside it; the report says so only where there was such a file.
    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("file size limit") << "limit";
        QTest::newRow("file size limit in the last part") << "last";
        QTest::newRow("full file system") << "full";
        QTest::newRow("missing folder") << "folder";
        QTest::newRow("name of a folder") << "dir";
        QTest::newRow("sync fails") << "sync";
        QTest::newRow("close fails") << "close";
    }

    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, fault);
        open(sampleDir + "/sample.xml");
        QTemporaryDir dir;
        SmallFileSystem small;
        QString target = dir.filePath("sample.pdf");
        if (fault == "full") {
            if (!small.ok())
                QSKIP("a small file system cannot be mounted here");
            target = small.filePath("sample.pdf");
        } else if (fault == "folder") {
            target = dir.filePath("missing/sample.pdf");
        } else if (fault == "dir") {
            QVERIFY(QDir().mkpath(target));
        }
        // The last part of the document is still in the save file's buffer when the limit is met.
        qint64 whole = 0;
        if (fault == "last") {
            QVERIFY(window->writePdf(dir.filePath("whole.pdf")));
            whole = QFileInfo(dir.filePath("whole.pdf")).size();
            QVERIFY(QFile::remove(dir.filePath("whole.pdf")));
        }
        const QByteArray old = "%PDF-1.4 the old file\n";
        const bool oldFile = fault != "folder" && fault != "dir";
        if (oldFile) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        if (fault == "full")
            small.fill(0);
        const QStringList before = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files);

        ModalCloser closer;
        bool written = true;
        if (fault == "limit" || fault == "last") {
            FileSizeLimit limit(fault == "limit" ? 4096 : rlim_t(whole - 100));
            written = window->writePdf(target);
        } else if (fault == "sync" || fault == "close") {
            FailingFinish failing(fault == "sync" ? FailingFinish::Sync : FailingFinish::Close, EIO);
            written = window->writePdf(target);
        } else {
            written = window->writePdf(target);
        }
        QVERIFY(!written);
        QCOMPARE(closer.seen.size(), 1);
        QVERIFY(closer.seen.first().startsWith("The PDF file\n" + QDir::toNativeSeparators(target)));
        QVERIFY2(!closer.seen.first().contains("Unknown error"), qPrintable(closer.seen.first()));
        QVERIFY2(!closer.seen.first().contains(": \nA file"), qPrintable(closer.seen.first()));
        // Only a file that was there is said to stay as it was.
        QCOMPARE(closer.seen.first().endsWith("\nA file of that name stays as it was."), oldFile);
        if (fault == "last") {
            static const QRegularExpression bytes(
                QStringLiteral("only (\\d+) of (\\d+) bytes could be written"));
            const QRegularExpressionMatch told = bytes.match(closer.seen.first());
            QVERIFY2(told.hasMatch(), qPrintable(closer.seen.first()));
            QCOMPARE(told.captured(2).toLongLong(), whole);
            QVERIFY(told.captured(1).toLongLong() <= whole - 100);
        }
        if (fault == "sync" || fault == "close")
            QVERIFY2(closer.seen.first().contains(qt_error_string(EIO)), qPrintable(closer.seen.first()));
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files), before);
        if (oldFile) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), old);
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The pages of a block's design name its file where its read stopped, as the view's notes do; those of
    // the design opened do not.
    void blockPageNotesNameTheFile()
    {
        const QString dir = temp.filePath("block notes");
        QVERIFY(QDir().mkpath(dir));
        QFile sample(sampleDir + "/sample.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray content = sample.read(sample.size() * 6 / 10);
        QString path = dir + "/sample.xml";
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(content) == content.size());
        cut.close();
        const QString line = QString::number(content.count('\n') + 1);
        SDSchematic design;
        QVERIFY(design.readXml(path) != 0);
        ScmSymbolCache symbols;
        ScmSheetPrinter printer(design, path, nullptr, symbols, ScmSheetStyle::fromConfiguration(appConfig));
        QString note;
        printer.sheetToPrint(3, &note);
        QCOMPARE(note, "Sheet 3 is not loaded: the file could be read only up to line " + line + ".");
        printer.setBlockDesign(true);
        printer.sheetToPrint(2, &note);
        QCOMPARE(note, "Sheet 2 is incomplete: the file " + QDir::toNativeSeparators(path) +
                           " could be read only up to line " + line + ".");
    }

    // A design read only in part: the page of a sheet never read carries the note the view shows for it, the
    // page of a sheet read in part its note beside what was read; the pages of whole sheets say nothing. The
    // status line shows the note of the sheet on screen again once the pages are out.
    void partlyReadPages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("printed"); // through the printer road, else to a PDF file
        QTest::newRow("cut in sheet 2, PDF") << "cut" << false;
        QTest::newRow("cut in sheet 2, printed") << "cut" << true;
        QTest::newRow("sheet file missing, PDF") << "missing" << false;
    }
    void partlyReadPages()
    {
        if (!haveTools() || tool("pdftotext").isEmpty())
            QSKIP("poppler's pdfinfo, pdfimages, pdftoppm and pdftotext are needed");
        QFETCH(QString, kind);
        QFETCH(bool, printed);
        QString path;
        QStringList notes; // per page
        if (kind == "cut") {
            const QString dir = temp.filePath("partly");
            QVERIFY(QDir().mkpath(dir));
            QFile::remove(dir + "/AMP.xml");
            QVERIFY(QFile::copy(sampleDir + "/AMP.xml", dir + "/AMP.xml"));
            QFile sample(sampleDir + "/sample.xml");
            QVERIFY(sample.open(QIODevice::ReadOnly));
            const QByteArray content = sample.read(sample.size() * 6 / 10);
            path = dir + "/sample.xml";
            QFile cut(path);
            QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(content) == content.size());
            const qsizetype line = content.count('\n') + 1;
            notes << QString()
                  << QStringLiteral("Sheet 2 is incomplete: the file could be read only up to line %1.")
                         .arg(line)
                  << QStringLiteral("Sheet 3 is not loaded: the file could be read only up to line %1.")
                         .arg(line);
        } else {
            path = renumberedSample("missing", {{1, 1}, {2, 2}, {3, 3}}, false);
            const QString file2 = SDSchematic::sheetFileName(path, 2);
            QVERIFY(QFile::remove(file2));
            notes << QString()
                  << "Sheet 2 is not loaded: " + QDir::toNativeSeparators(file2) + " cannot be read."
                  << QString();
        }
        ModalCloser closer;
        open(path);
        QVERIFY(window->currentDesignObject());
        window->showPage(2);
        QCOMPARE(statusText(), notes.at(1));

        const QString pdf = temp.filePath("partly.pdf");
        QFile::remove(pdf);
        if (printed) {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setOutputFileName(pdf);
            QVERIFY(window->printAllTo(printer));
        } else {
            QVERIFY(window->writePdf(pdf));
        }
        const PdfFacts facts = pdfFacts(pdf, temp.path());
        QCOMPARE(facts.pages, 3);
        for (int page = 1; page <= 3; ++page) {
            const QString text = run(tool("pdftotext"), {"-f", QString::number(page), "-l",
                                                         QString::number(page), "-layout", pdf, "-"})
                                     .simplified()
                                     .normalized(QString::NormalizationForm_KC); // no ligatures
            const QString note = notes.at(page - 1);
            if (note.isEmpty())
                QVERIFY2(!text.contains("Sheet "), qPrintable(text));
            else
                QVERIFY2(text.contains(note), qPrintable(QString("page %1: %2").arg(page).arg(text)));
            QVERIFY2(ink(facts.renderings.value(page - 1)) > 0.0,
                     qPrintable(QString("page %1 is blank").arg(page)));
        }
        // A page that shows nothing of its sheet has its note in the middle, not in the margin.
        const int lone = notes.at(2).isEmpty() ? 2 : 3;
        const QImage alone = facts.renderings.value(lone - 1).convertToFormat(QImage::Format_Grayscale8);
        int top = alone.height();
        for (int y = 0; y < alone.height() && top == alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                if (alone.pixel(x, y) != QColor(Qt::white).rgb()) {
                    top = y;
                    break;
                }
            }
        }
        QVERIFY2(top > alone.height() / 4, qPrintable(QString("ink from row %1").arg(top)));

        QCOMPARE(window->currentPageNumber(), 2);
        QCOMPARE(statusText(), notes.at(1));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // The sheet on screen printed alone: a sheet read in part has its note above the drawing; one the
        // view shows as a note is printed as the view shows it, the note once.
        for (int page = 1; page <= 3; ++page) {
            window->showPage(page);
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageOrientation(QPageLayout::Landscape);
            const QString viewPdf = temp.filePath(QStringLiteral("view%1.pdf").arg(page));
            printer.setOutputFileName(viewPdf);
            window->sheetView()->printTo(printer);
            const QString text = run(tool("pdftotext"), {"-layout", viewPdf, "-"})
                                     .simplified()
                                     .normalized(QString::NormalizationForm_KC);
            const QString note = notes.at(page - 1);
            QCOMPARE(text.count("Sheet " + QString::number(page) + " is "), note.isEmpty() ? 0 : 1);
            if (!note.isEmpty())
                QVERIFY2(text.contains(note), qPrintable(text));
        }
    }

    // A sheet without a usable outline is put on its page unfitted, still drawn.
    void sheetWithoutOutline()
    {
        if (!haveTools())
            QSKIP("poppler's pdfinfo, pdfimages and pdftoppm are needed");
        const QString path = renumberedSample("flat", {{1, 1}, {2, 2}}, true,
                                              [](QHash<int, SDSheet> &sheets) { sheets[2].sht.width = 0; });
        open(path);
        const QString pdf = temp.filePath("flat.pdf");
        QVERIFY(window->writePdf(pdf));
        const PdfFacts facts = pdfFacts(pdf, temp.path());
        QCOMPARE(facts.pages, 2);
        QVERIFY(ink(facts.renderings.value(1)) > 0.0);
    }

    // The screen stacks a sheet's items as its printed and exported page draws them: layer by layer, each
    // layer in the order the builder makes its items, so that of two overlapping items the same one lies on
    // top on the screen and on paper.
    void screenStacksAsThePage()
    {
        open(sampleDir + "/sample.xml");
        window->showPage(1);
        const SDSchematic *design = window->currentDesignObject();
        QVERIFY(design && window->sheetView()->scene());
        const auto signature = [](const ScmItem *item) {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(int(item->kind()))
                .arg(item->id)
                .arg(item->name)
                .arg(item->childItems().size());
        };
        bdTextRenderer fonts;
        fonts.buildFonts();
        ScmSymbolCache symbols;
        ScmSheetBuilder::cacheSymbols(*design, symbols);
        ScmSheetBuilder builder(design, &fonts, symbols, ScmSheetStyle::fromConfiguration(appConfig));
        ScmItems built = builder.buildSheet(design->sheets.value(1));
        std::stable_sort(built.begin(), built.end(),
                         [](const std::unique_ptr<ScmItem> &a, const std::unique_ptr<ScmItem> &b) {
                             return a->zValue() < b->zValue();
                         });
        QStringList page;
        for (const std::unique_ptr<ScmItem> &item : built)
            page << signature(item.get());
        QStringList screen;
        // Taken from a rectangle: the scene's list of all its items is not sorted without an index.
        const QGraphicsScene *scene = window->sheetView()->scene();
        for (const QGraphicsItem *item :
             scene->items(scene->itemsBoundingRect(), Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
            if (const auto *scm = dynamic_cast<const ScmItem *>(item); scm && !item->parentItem())
                screen << signature(scm);
        }
        QVERIFY(page.size() > 20);
        QCOMPARE(screen, page);
    }

    // A sheet's items are drawn in the same order in every run, whatever the seed of Qt's hashes: the same
    // design exported in two processes, each with a seed of its own, gives the same PDF bytes (dates and
    // document ids aside). The sheet holds many components, nets and buses, crossing each other, so that two
    // seeds all but surely put the records of a table into different orders.
    void pdfIndependentOfHashSeed()
    {
        const QString exported = qEnvironmentVariable("QB_PDF_OUT");
        if (!exported.isEmpty()) {
            open(qEnvironmentVariable("QB_PDF_DESIGN"));
            QVERIFY(window->writePdf(exported));
            return;
        }
        const QString path = renumberedSample("seeds", {{1, 1}}, true, [](QHash<int, SDSheet> &sheets) {
            SDSheet &sheet = sheets[1];
            const QRectF frame = sheet.sht.rect();
            const QList<SDComponent> placed = sheet.components.values();
            for (int i = 0; i < 40; ++i) {
                const double x = frame.left() + frame.width() * (i + 1) / 42;
                const double y = frame.top() + frame.height() * (i + 1) / 42;
                SDNet net =
                    sdNet(1000 + i, {{sdVertex(x, frame.top()), sdVertex(frame.right() - x, frame.bottom())},
                                     {sdVertex(frame.left(), y), sdVertex(frame.right(), y)}});
                sheet.nets.insert(net.id, net);
                SDNet bus = sdNet(2000 + i, {{sdVertex(x, y), sdVertex(frame.right() - x, y)}});
                bus.busflag = true;
                sheet.buses.insert(bus.id, bus);
                SDComponent comp = placed.at(i % placed.size());
                comp.id = 3000 + i;
                comp.x = x;
                comp.y = y;
                sheet.components.insert(comp.id, comp);
            }
        });
        QVERIFY(!path.isEmpty());
        QList<QByteArray> documents;
        for (int run = 0; run < 2; ++run) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.remove("QT_HASH_SEED"); // a seed set fixes it: each run is to draw its own
            env.insert("QB_PDF_DESIGN", path);
            const QString pdf = temp.filePath(QStringLiteral("seed%1.pdf").arg(run));
            env.insert("QB_PDF_OUT", pdf);
            QProcess child;
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {"pdfIndependentOfHashSeed"});
            QVERIFY(child.waitForFinished(120000));
            QVERIFY2(child.exitCode() == 0, child.readAll().constData());
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            documents << withoutDatesAndIds(file.readAll());
        }
        QVERIFY(documents.at(0).startsWith("%PDF"));
        QVERIFY(documents.at(0) == documents.at(1));
    }

    // Without a design nothing is asked and nothing written; a design closed by events handled during the
    // run ends it with the pages drawn so far.
    void withoutDesign()
    {
        ModalCloser closer;
        action("pdfAction")->trigger();
        action("printAllAction")->trigger();
        QVERIFY(!window->writePdf(temp.filePath("none.pdf")));
        QVERIFY(closer.seen.isEmpty());
        QVERIFY(!QFile::exists(temp.filePath("none.pdf")));

        open(sampleDir + "/sample.xml");
        QTimer::singleShot(0, window.get(), [this] { window->clearScematic(false); });
        const QString pdf = temp.filePath("closed.pdf");
        QVERIFY(window->writePdf(pdf));
        QVERIFY(closer.seen.isEmpty());
        if (haveTools())
            QCOMPARE(pdfFacts(pdf, temp.path()).pages, 1);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
