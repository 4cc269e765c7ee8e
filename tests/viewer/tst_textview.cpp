// The report window: texts and files shown, titles, saving in the three formats, search, PDF export.
#include "viewer/textview.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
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

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
                                        << "report.TXT" << QByteArray("Find me");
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
