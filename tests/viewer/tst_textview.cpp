// The report window: texts and files shown, titles, saving in the three formats, search, PDF export.
#include "viewer/textview.h"

#include "tests/support/savefaults.h"
#include "tests/viewer/printchoice.h"
#include "tests/viewer/saveanswers.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Answers the modal input dialogs that come up while it lives with a text.
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(const QString &text, bool accept = true)
    {
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, this, [text, accept] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                input->setTextValue(text);
                QMetaObject::invokeMethod(input, accept ? "accept" : "reject", Qt::QueuedConnection);
            }
        });
        timer.start();
    }

private:
    QTimer timer;
};

// Closes the message boxes that come up while it lives and keeps their texts.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->property("closed").toBool())
                return;
            box->setProperty("closed", true);
            seen << box->text();
            box->done(QMessageBox::Ok);
        });
        timer.start();
    }
    QStringList seen;

private:
    QTimer timer;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The number of pages of a PDF file as pdfinfo tells it, 0 when it cannot.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start("pdfinfo", {path});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return 0;
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    return pages.match(QString::fromLatin1(info.readAllStandardOutput())).captured(1).toInt();
}

// A field of what pdfinfo tells of a PDF file ("Title"), empty where it tells none.
QString pdfInfo(const QString &path, const QString &field)
{
    QProcess info;
    info.start("pdfinfo", {path});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return QString();
    const QRegularExpression line(QStringLiteral("^%1:\\s+(.*)$").arg(field),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1);
}

// The first line of text on each page of a PDF file, as pdftotext reads it.
QStringList firstLines(const QString &path)
{
    QStringList lines;
    for (int page = 1; page <= pdfPages(path); ++page) {
        QProcess text;
        text.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), path, "-"});
        if (!text.waitForFinished(30000))
            return {};
        lines << QString::fromUtf8(text.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    }
    return lines;
}

// The pages of a PDF file at a low resolution, in order; workDir holds the images.
QList<QImage> renderings(const QString &path, const QString &workDir)
{
    QDir().mkpath(workDir);
    QProcess render;
    render.start("pdftoppm", {"-r", "24", "-gray", "-png", path, workDir + "/page"});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    QList<QImage> pages;
    for (const QFileInfo &image : QDir(workDir).entryInfoList({"page*.png"}, QDir::Files, QDir::Name))
        pages << QImage(image.filePath());
    return pages;
}

// A report of count lines, each naming its number.
QString numberedReport(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1 of the report\n").arg(i);
    return text;
}

// Some 70 KB of text that does not pack small: lines of ever other numbers.
QString longReport()
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1 of the report: %2\n").arg(i).arg(quint64(i) * 2654435761u % 1000003);
    return text;
}

} // namespace

class tst_TextView : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;

private slots:
    void initTestCase()
    {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QVERIFY(temp.isValid());
    }

    void showsTextsAndFiles()
    {
        auto *view = new TextView;
        QVERIFY(view->isVisible());
        QVERIFY(view->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(view->setText("Nets with only one pin\nN1\nN2"));
        QCOMPARE(view->windowTitle(), QStringLiteral("Quorbeline - "));
        QCOMPARE(view->browser()->toPlainText(), QStringLiteral("Nets with only one pin\nN1\nN2"));

        const QString log = temp.path() + "/scmtoxml.log";
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("line one\r\nline two\n");
        file.close();
        QVERIFY(!view->load(temp.path() + "/missing.log"));
        QCOMPARE(view->windowTitle(), QStringLiteral("Quorbeline - "));
        QVERIFY(view->load(log));
        QCOMPARE(view->windowTitle(), QStringLiteral("Quorbeline - scmtoxml.log"));
        QVERIFY(view->browser()->toPlainText().contains("line two"));

        const QString html = temp.path() + "/page.html";
        QFile page(html);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><meta charset=\"ISO-8859-1\"></head><body><b>Gr\xfc\xdf"
                   "e</b></body></html>");
        page.close();
        QVERIFY(view->load(html));
        QCOMPARE(view->browser()->toPlainText(), QStringLiteral("Grüße"));

        view->fileNew();
        QVERIFY(!view->saveAsAction()->isEnabled());
        QCOMPARE(view->browser()->toPlainText(), QString());
        QSignalSpy closed(view, &TextView::isClosed);
        QPointer<TextView> guard(view);
        view->close();
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(guard.isNull());
    }

    void savesByName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start"); // the first bytes of the written file
        QTest::newRow("no suffix: OpenDocument") << "report"
                                                 << "report.odt" << QByteArray("PK");
        QTest::newRow("text, any case") << "report.TXT"
                                        << "report.TXT" << QByteArray("Find me\nand more");
        QTest::newRow("html") << "report.htm"
                              << "report.htm" << QByteArray("<!DOCTYPE");
        QTest::newRow("html, long suffix") << "report.html"
                                           << "report.html" << QByteArray("<!DOCTYPE");
        QTest::newRow("other suffix") << "report.doc"
                                      << "report.doc.odt" << QByteArray("PK");
    }
    void savesByName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        auto *view = new TextView;
        view->setText("Find me\nand more");
        QCOMPARE(TextView::saveName(temp.path() + "/" + typed), temp.path() + "/" + written);
        view->setCurrentFileName(TextView::saveName(temp.path() + "/" + typed));
        QVERIFY(view->fileSave());
        QCOMPARE(QFileInfo(view->currentFileName()).fileName(), written);
        QVERIFY(readAll(temp.path() + "/" + written).startsWith(start));
        QVERIFY(!view->browser()->document()->isModified());
        view->close();
    }

    void exportsPdf()
    {
        auto *view = new TextView;
        view->setText("PDF text");
        view->exportPdf(temp.path() + "/out");
        const QString pdf = temp.path() + "/out.pdf";
        QVERIFY(readAll(pdf).startsWith("%PDF"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(30000));
        QCOMPARE(info.exitCode(), 0);
        const QByteArray details = info.readAllStandardOutput();
        QVERIFY2(QRegularExpression("Pages: +1\\n").match(QString::fromLatin1(details)).hasMatch(),
                 details.constData());
        // A name with a suffix keeps it.
        view->exportPdf(temp.path() + "/out.ps");
        QVERIFY(readAll(temp.path() + "/out.ps").startsWith("%PDF"));
        view->close();
    }

    // A name typed without the suffix the window gives it: the question whether a file is to be replaced is
    // about the file written (the dialog's own, or one of the same kind where the name is changed after it),
    // asked once with No as the default, and No leaves that file as it was and opens the dialog again with
    // the name typed; a new name gets its suffix without a question. Where a folder has the name written,
    // nothing is asked: the user is told so and the dialog opens again.
    void asksAboutTheFileWritten_data()
    {
        QTest::addColumn<bool>("pdf");         // Export PDF, else Save As
        QTest::addColumn<QString>("typed");    // the name typed into the dialog
        QTest::addColumn<QString>("existing"); // the file there before (a folder if ending in '/'), or empty
        QTest::addColumn<bool>("replace");     // the answer to the question
        QTest::addColumn<QString>("written");  // the file written, empty for none
        QTest::newRow("save, no suffix, keep") << false << "x"
                                               << "x.odt" << false << "";
        QTest::newRow("save, no suffix, replace") << false << "x"
                                                  << "x.odt" << true << "x.odt";
        QTest::newRow("save, no suffix, new") << false << "x"
                                              << "" << false << "x.odt";
        QTest::newRow("save, other suffix, keep") << false << "x.foo"
                                                  << "x.foo.odt" << false << "";
        QTest::newRow("save, other suffix, replace") << false << "x.foo"
                                                     << "x.foo.odt" << true << "x.foo.odt";
        QTest::newRow("save, other suffix, new") << false << "x.foo"
                                                 << "" << false << "x.foo.odt";
        QTest::newRow("save, with its suffix, keep") << false << "x.odt"
                                                     << "x.odt" << false << "";
        QTest::newRow("save, with its suffix, replace") << false << "x.odt"
                                                        << "x.odt" << true << "x.odt";
        QTest::newRow("save, text, keep") << false << "x.TXT"
                                          << "x.TXT" << false << "";
        QTest::newRow("save, folder") << false << "x"
                                      << "x.odt/" << true << "";
        QTest::newRow("PDF, no suffix, keep") << true << "x"
                                              << "x.pdf" << false << "";
        QTest::newRow("PDF, no suffix, replace") << true << "x"
                                                 << "x.pdf" << true << "x.pdf";
        QTest::newRow("PDF, no suffix, new") << true << "x"
                                             << "" << false << "x.pdf";
        QTest::newRow("PDF, ending in a dot, keep") << true << "x."
                                                    << "x..pdf" << false << "";
        QTest::newRow("PDF, folder") << true << "x"
                                     << "x.pdf/" << true << "";
    }
    void asksAboutTheFileWritten()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QByteArray old = "the old file\n";
        const bool folder = existing.endsWith('/');
        existing.remove('/');
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(existing));
        else if (!existing.isEmpty())
            QVERIFY(writeFile(dir.filePath(existing), old));
        auto *view = new TextView;
        view->setText("Find me\nand more");
        {
            SaveAnswers answers(dir.filePath(typed), replace ? QMessageBox::Yes : QMessageBox::No);
            if (pdf)
                view->filePrintPdf();
            else
                QCOMPARE(view->fileSaveAs(), !written.isEmpty());
            QCOMPARE(answers.dialogs, 1);
            QStringList asked;
            if (folder) {
                asked << QDir::toNativeSeparators(dir.filePath(existing)) +
                             " is a folder.\nChoose another name.";
            } else if (!existing.isEmpty()) {
                asked << existing + " already exists.\nDo you want to replace it?";
            }
            QCOMPARE(answers.boxes, asked);
            if (!folder)
                QCOMPARE(answers.defaults, QList<QMessageBox::StandardButton>(asked.size(), QMessageBox::No));
            QCOMPARE(answers.reopened, written.isEmpty() ? QStringList(dir.filePath(typed)) : QStringList());
        }
        QStringList entries = {existing, written};
        entries.removeAll(QString());
        entries.removeDuplicates();
        entries.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
        if (folder) {
            QVERIFY(QDir(dir.filePath(existing)).isEmpty());
        } else if (written.isEmpty()) {
            QCOMPARE(readAll(dir.filePath(existing)), old);
        } else {
            const QByteArray bytes = readAll(dir.filePath(written));
            QVERIFY2(bytes.startsWith(pdf ? "%PDF" : "PK"), bytes.left(20).constData());
        }
        if (!pdf)
            QCOMPARE(view->currentFileName(), written.isEmpty() ? QString() : dir.filePath(written));
        view->close();
    }

    // Printing into a file (the print dialog's PDF output) writes the file as a PDF export does: the whole
    // document, or under a file-size limit or on a full disk a report with the file's name and the reason,
    // the old file kept and nothing left beside it.
    void printsIntoFile_data()
    {
        QTest::addColumn<QString>("fault"); // "limit": a file-size limit, "full": no room, else none
        QTest::addColumn<bool>("existed");  // a file of that name was there
        QTest::newRow("new file") << "" << false;
        QTest::newRow("over a file") << "" << true;
        QTest::newRow("file-size limit") << "limit" << true;
        QTest::newRow("disk full") << "full" << true;
    }
    void printsIntoFile()
    {
        QFETCH(QString, fault);
        QFETCH(bool, existed);
        QTemporaryDir here;
        SmallFileSystem small;
        QString target = here.filePath("printed.pdf");
        if (fault == "full") {
            if (!small.ok())
                QSKIP("a small file system cannot be mounted here");
            target = small.filePath("printed.pdf");
        }
        auto *view = new TextView;
        view->setText(longReport());
        const int pages =
            view->exportPdf(here.filePath("export.pdf")) ? pdfPages(here.filePath("export.pdf")) : 0;
        QVERIFY(pages > 1);
        QVERIFY(QFile::remove(here.filePath("export.pdf")));
        // As large as the file the printer cut short.
        const QByteArray old = QByteArray(9000, 'o');
        if (existed)
            QVERIFY(writeFile(target, old));
        if (fault == "full")
            small.fill(0);
        const QString folder = QFileInfo(target).absolutePath();
        const QStringList before = QDir(folder).entryList(QDir::Files);
        printIntoFileTold(target, fault, [&] { view->filePrint(); });
        if (QTest::currentTestFailed())
            return;
        QStringList after = before;
        if (!existed)
            after << "printed.pdf";
        QCOMPARE(QDir(folder).entryList(QDir::Files), after);
        if (fault.isEmpty()) {
            QVERIFY(readAll(target).startsWith("%PDF"));
            QCOMPARE(pdfPages(target), pages);
        } else {
            QCOMPARE(readAll(target), old);
        }
        view->close();
    }

    // Part of the report into a file, as the printer is set: the selection alone, or the pages of a range. A
    // print of the selection with nothing selected writes nothing and says so.
    void printsPartIntoFile_data()
    {
        QTest::addColumn<int>("range");     // QPrinter::PrintRange
        QTest::addColumn<bool>("selected"); // lines are selected
        QTest::addColumn<int>("pages");     // in the file
        QTest::addColumn<QString>("shown"); // a line printed
        QTest::addColumn<QString>("left");  // a line left out
        QTest::addColumn<QString>("told");  // the warning, empty for none
        QTest::newRow("selection") << int(QPrinter::Selection) << true << 1 << "line 2 of"
                                   << "line 3 of" << QString();
        QTest::newRow("pages 2 to 3") << int(QPrinter::PageRange) << true << 2 << "line 100 of"
                                      << "line 0 of" << QString();
        QTest::newRow("selection, nothing selected")
            << int(QPrinter::Selection) << false << 0 << QString() << QString()
            << "Nothing is selected; nothing was printed.";
    }
    void printsPartIntoFile()
    {
        QFETCH(int, range);
        QFETCH(bool, selected);
        QFETCH(int, pages);
        QFETCH(QString, shown);
        QFETCH(QString, left);
        QFETCH(QString, told);
        auto *view = new TextView;
        view->setText(longReport());
        if (selected) {
            QTextCursor cursor(view->browser()->document());
            cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 3);
            view->browser()->setTextCursor(cursor);
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = temp.filePath("part.pdf");
        const QByteArray old = "the old file\n";
        QVERIFY(writeFile(pdf, old));
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PrintRange(range));
        if (range == QPrinter::PageRange)
            printer.setFromTo(2, 3);
        BoxCloser boxes;
        view->printOn(printer);
        QCOMPARE(boxes.seen, told.isEmpty() ? QStringList() : QStringList{told});
        if (!told.isEmpty()) {
            QCOMPARE(readAll(pdf), old);
            view->close();
            return;
        }
        QCOMPARE(pdfPages(pdf), pages);
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QByteArray printed = text.readAllStandardOutput();
        QVERIFY2(printed.contains(shown.toLatin1()) && !printed.contains(left.toLatin1()),
                 printed.constData());
        view->close();
    }

    // Print into a file with a page range chosen in the print dialog: the pages of the report laid out on
    // the printer's page that lie in the range; a range wholly beyond them writes nothing, leaves the file
    // of that name as it was and says how many pages the report has. The file is titled as Export PDF
    // titles its file.
    void printsPageRangeIntoFile_data()
    {
        QTest::addColumn<bool>("longText"); // some pages, else one
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>(
            "told"); // the warning, %1 the report's pages; empty where pages are printed
        QTest::newRow("one page, pages 4 to 5")
            << false << 4 << 5 << "The report has 1 page: pages 4 to 5 lie beyond it; nothing was printed.";
        QTest::newRow("one page, page 2")
            << false << 2 << 2 << "The report has 1 page: page 2 lies beyond it; nothing was printed.";
        QTest::newRow("one page, pages 1 to 5") << false << 1 << 5 << QString();
        QTest::newRow("some pages, page 99")
            << true << 99 << 99 << "The report has %1 pages: page 99 lies beyond them; nothing was printed.";
        QTest::newRow("some pages, pages 2 to 99") << true << 2 << 99 << QString();
    }
    void printsPageRangeIntoFile()
    {
        QFETCH(bool, longText);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, told);
        QTemporaryDir here;
        auto *view = new TextView;
        view->setText(longText ? longReport() : QStringLiteral("Nets with only one pin\nN1\nN2"));
        QVERIFY(view->exportPdf(here.filePath("export.pdf")));
        const int count = pdfPages(here.filePath("export.pdf"));
        QVERIFY(longText ? count > 2 : count == 1);
        if (told.contains("%1"))
            told = told.arg(count);
        const QString target = here.filePath("printed.pdf");
        const QByteArray old = QByteArray(9000, 'o');
        QVERIFY(writeFile(target, old));
        {
            SaveAnswers answers(target);
            PrintChoice range(from, to);
            view->filePrint();
            QCOMPARE(answers.dialogs, 1);
            QCOMPARE(range.shown, 1);
            QCOMPARE(answers.boxes, told.isEmpty() ? QStringList() : QStringList{told});
        }
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList({"export.pdf", "printed.pdf"}));
        if (!told.isEmpty()) {
            QCOMPARE(readAll(target), old);
        } else {
            QCOMPARE(pdfPages(target), qMin(to, count) - from + 1);
            QCOMPARE(pdfInfo(target, "Title"), pdfInfo(here.filePath("export.pdf"), "Title"));
        }
        view->close();
    }

    // Print into a file puts out the pages in the order and number the print dialog asks for: the last
    // first, and each copy, as whole runs where they are collated, else page by page. Each page is the page
    // of that number as Export PDF puts it out.
    void printsInOrderAndCopies_data()
    {
        QTest::addColumn<int>("from"); // 0: all pages
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("pages"); // the numbers of the pages put out, in order
        QTest::newRow("as they come") << 0 << 0 << false << 1 << true << QList<int>{1, 2, 3};
        QTest::newRow("last first") << 0 << 0 << true << 1 << true << QList<int>{3, 2, 1};
        QTest::newRow("two copies collated") << 0 << 0 << false << 2 << true << QList<int>{1, 2, 3, 1, 2, 3};
        QTest::newRow("two copies page by page")
            << 0 << 0 << false << 2 << false << QList<int>{1, 1, 2, 2, 3, 3};
        QTest::newRow("pages 2 to 3, last first, two copies collated")
            << 2 << 3 << true << 2 << true << QList<int>{3, 2, 3, 2};
        QTest::newRow("pages 1 to 2, last first, three copies page by page")
            << 1 << 2 << true << 3 << false << QList<int>{2, 2, 2, 1, 1, 1};
    }
    void printsInOrderAndCopies()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, reverse);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, pages);
        QTemporaryDir here;
        auto *view = new TextView;
        view->setText(numberedReport(150));
        const QString exported = here.filePath("export.pdf");
        QVERIFY(view->exportPdf(exported));
        const QStringList exportedLines = firstLines(exported);
        QCOMPARE(exportedLines.size(), 3);
        const QString target = here.filePath("printed.pdf");
        {
            SaveAnswers answers(target);
            PrintChoice options({from, to, reverse, copies, collate});
            view->filePrint();
            QCOMPARE(answers.dialogs, 1);
            QCOMPARE(options.shown, 1);
            QCOMPARE(answers.boxes, QStringList());
        }
        QStringList expected;
        for (int page : pages)
            expected << exportedLines.at(page - 1);
        QCOMPARE(firstLines(target), expected);
        const QList<QImage> exportedPages = renderings(exported, here.filePath("exported"));
        const QList<QImage> printedPages = renderings(target, here.filePath("printed"));
        QCOMPARE(exportedPages.size(), 3);
        QCOMPARE(printedPages.size(), pages.size());
        for (int index = 0; index < pages.size(); ++index) {
            QVERIFY2(
                printedPages.at(index) == exportedPages.at(pages.at(index) - 1),
                qPrintable(QStringLiteral("page %1 is not page %2").arg(index + 1).arg(pages.at(index))));
        }
        view->close();
    }

    // A save or PDF export that cannot be written whole is reported with the file's name and the reason
    // (the system's, or how many of the document's bytes went out); the file of that name stays as it was
    // (and the report says so only when there was one), nothing is left beside it, and a failed save keeps
    // the window's earlier file and title.
    void failedWritesKeepTheFile_data()
    {
        QTest::addColumn<bool>("pdf"); // Export PDF, else Save As
        // "limit": a file-size limit, "full": no room, "dir": a folder, "sync"/"close": the system fails the
        // sync or the close of the finished file
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("name"); // the name written
        QTest::newRow("save as text, file-size limit") << false << "limit"
                                                       << "report.txt";
        QTest::newRow("save as OpenDocument, file-size limit") << false << "limit"
                                                               << "report.odt";
        QTest::newRow("save as HTML, disk full") << false << "full"
                                                 << "report.html";
        QTest::newRow("save onto a folder") << false << "dir"
                                            << "report.txt";
        QTest::newRow("PDF, file-size limit") << true << "limit"
                                              << "report.pdf";
        QTest::newRow("PDF, disk full") << true << "full"
                                        << "report.pdf";
        QTest::newRow("PDF onto a folder") << true << "dir"
                                           << "report.pdf";
        QTest::newRow("save as OpenDocument, sync fails") << false << "sync"
                                                          << "report.odt";
        QTest::newRow("save as text, close fails") << false << "close"
                                                   << "report.txt";
        QTest::newRow("PDF, sync fails") << true << "sync"
                                         << "report.pdf";
        QTest::newRow("PDF, close fails") << true << "close"
                                          << "report.pdf";
    }
    void failedWritesKeepTheFile()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, fault);
        QFETCH(QString, name);
        QTemporaryDir here;
        SmallFileSystem small;
        QString target = here.filePath(name);
        if (fault == "full") {
            if (!small.ok())
                QSKIP("a small file system cannot be mounted here");
            target = small.filePath(name);
        }
        const QString folder = QFileInfo(target).absolutePath();
        auto *view = new TextView;
        view->setText(longReport());
        QVERIFY(view->saveAs(here.filePath("earlier.txt")));
        const QByteArray old = "the old file\n";
        if (fault == "dir") {
            QVERIFY(QDir().mkpath(target));
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        if (fault == "full")
            small.fill(0);
        const QStringList before = QDir(folder).entryList(QDir::Files);

        BoxCloser boxes;
        bool written = true;
        {
            std::optional<FileSizeLimit> limit;
            if (fault == "limit")
                limit.emplace(4096);
            std::optional<FailingFinish> failing;
            if (fault == "sync")
                failing.emplace(FailingFinish::Sync, EIO);
            if (fault == "close")
                failing.emplace(FailingFinish::Close, EDQUOT);
            written = pdf ? view->exportPdf(target) : view->saveAs(target);
        }
        QVERIFY(!written);
        QCOMPARE(boxes.seen.size(), 1);
        const QString told = boxes.seen.first();
        QVERIFY2(told.contains(QDir::toNativeSeparators(target)), qPrintable(told));
        QString reason = told.section(QLatin1Char('\n'), 2, 2);
        if (pdf)
            reason.remove(QStringLiteral("could not be written: "));
        QVERIFY2(namesReason(reason), qPrintable(told));
        if (fault == "limit")
            QVERIFY2(told.contains(QRegularExpression("only \\d+ of \\d+ bytes could be written")),
                     qPrintable(told));
        if (fault == "sync" || fault == "close")
            QVERIFY2(told.contains(qt_error_string(fault == "sync" ? EIO : EDQUOT)), qPrintable(told));
        QCOMPARE(told.endsWith("\nA file of that name stays as it was."), fault != "dir");
        QCOMPARE(QDir(folder).entryList(QDir::Files), before);
        if (fault != "dir")
            QCOMPARE(readAll(target), old);
        // The window still names the file it was saved to last.
        QCOMPARE(view->currentFileName(), here.filePath("earlier.txt"));
        QCOMPARE(view->windowTitle(), QStringLiteral("Quorbeline - earlier.txt"));
        view->close();
    }

    void searchTextIsShared()
    {
        auto *first = new TextView;
        first->setText("alpha beta alpha gamma");
        {
            const DialogAnswer answer("alpha");
            QTest::keySequence(first, QKeySequence::Find);
        }
        QCOMPARE(TextView::searchText(), QStringLiteral("alpha"));
        QCOMPARE(first->browser()->textCursor().selectedText(), QStringLiteral("alpha"));
        QCOMPARE(first->browser()->textCursor().selectionStart(), 0);
        QTest::keySequence(first, QKeySequence::FindNext);
        QCOMPARE(first->browser()->textCursor().selectionStart(), 11);

        // Another window is offered the same text; cancelling forgets it.
        auto *second = new TextView;
        second->setText("alpha");
        QString offered;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&offered] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                offered = input->textValue();
                input->reject();
            }
        });
        poll.start();
        QTest::keySequence(second, QKeySequence::Find);
        QCOMPARE(offered, QStringLiteral("alpha"));
        QCOMPARE(TextView::searchText(), QString());
        const int before = first->browser()->textCursor().selectionStart();
        QTest::keySequence(first, QKeySequence::FindNext);
        QCOMPARE(first->browser()->textCursor().selectionStart(), before);
        first->close();
        second->close();
    }
};

QTEST_MAIN(tst_TextView)
#include "tst_textview.moc"
