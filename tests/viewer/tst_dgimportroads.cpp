// The roads into the Design Gateway import through the main window (the action, the command line, the open
// road's date question) with the stand-in converter, the closing messages and the report window.
#include "dgimport/sdlafreader.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "tests/viewer/windowfixture.h"
#include "viewer/configuration.h"
#include "viewer/dlgdgtoxmlscm.h"
#include "viewer/mainwindow.h"
#include "viewer/startup.h"
#include "viewer/textview.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>

namespace {

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Answers the modal windows of an import while it lives: the import dialog with OK (after filling the XML
// name when one is given), a file dialog with a file, message boxes with Yes or OK. Keeps the message texts.
class Responder : public QObject
{
public:
    Responder()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &Responder::answer);
        timer.start();
    }
    QString xmlName;
    QString fileToChoose;
    QStringList messages;
    bool refuseClearing = false; // answers No to clearing the designs on screen

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A dialog answered before it was ready for it (a loaded machine) is still there a while later: it is
        // answered again, but its message is counted once.
        const QVariant answeredAt = modal->property("answeredAt");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (answeredAt.isValid() && now - answeredAt.toLongLong() < 1000)
            return;
        const bool again = answeredAt.isValid();
        modal->setProperty("answeredAt", now);
        if (auto *dialog = qobject_cast<DlgDgToXmlScm *>(modal)) {
            if (!xmlName.isEmpty())
                dialog->form()->leXmlFileName->setText(xmlName);
            dialog->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // The dialog keeps a name typed into a focused name field: the field gives up its focus, so
            // that the chosen file is the one accepted. The answer is queued: a box the dialog opens from its
            // accept (a file not found) is answered by this timer, which does not run while this call lasts.
            if (QWidget *focused = files->focusWidget())
                focused->clearFocus();
            files->selectFile(fileToChoose);
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (!again)
                messages << box->windowTitle() + ": " + box->text();
            QAbstractButton *button = box->button(QMessageBox::Yes);
            if (refuseClearing && box->text() == QLatin1String("You want clear current scematic?"))
                button = box->button(QMessageBox::No);
            (button ? button : box->button(QMessageBox::Ok))->click();
        }
    }
    QTimer timer;
};

} // namespace

class tst_DgImportRoads : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<MainWindow> window;
    QString root;
    int counter = 0;

    QList<TextView *> reportWindows() const { return window->findChildren<TextView *>(); }

    QString setUpProject()
    {
        root = temp.path() + QStringLiteral("/p%1").arg(++counter);
        return copyTree(QStringLiteral(QB_DGIMPORT_DATA_DIR "/project"), root) ? root + "/top.cir"
                                                                               : QString();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        installLafReader();
        QVERIFY(temp.isValid());
        qputenv("PATH", QFile::encodeName(QStringLiteral(QB_DGIMPORT_DATA_DIR "/../standin")) + ':' +
                            qgetenv("PATH"));
    }

    void init()
    {
        qunsetenv("ZNDGAOUT_FAIL_SHEETS");
        appConfig = Configuration();
        pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
        window = std::make_unique<MainWindow>(pcbSwitch.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { dropWindow(pcbSwitch, window); }

    void roadsConvertAndOpen_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("action") << "action";
        QTest::newRow("command line") << "command line";
        QTest::newRow("date question") << "date question";
    }
    void roadsConvertAndOpen()
    {
        QFETCH(QString, road);
        const QString dir = setUpProject();
        QVERIFY(!dir.isEmpty());
        QFile log(root + "/scmtoxml.log");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("converter log line\n");
        log.close();
        appConfig.dgToXmlScm.symbollib = root + "/lib";
        Responder responder;
        QString expectedName = QStringLiteral("top");
        if (road == QLatin1String("action")) {
            appConfig.dgToXmlScm.dgscmdir = dir;
            responder.xmlName = expectedName = QStringLiteral("Top");
            QAction *importAction = nullptr;
            for (QAction *action : window->findChildren<QAction *>()) {
                if (action->text() == QLatin1String("Import XML From DG"))
                    importAction = action;
            }
            QVERIFY(importAction);
            importAction->trigger();
        } else if (road == QLatin1String("command line")) {
            // As main does with one argument; the trailing "/" must not matter.
            storeProjectArgument(appConfig, dir + "/");
            window->onExtractFromDg();
        } else {
            appConfig.dgToXmlScm.dgscmdir = dir;
            appConfig.dgToXmlScm.xmlname = expectedName;
            QFile old(root + "/top.xml");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("<old/>");
            old.close();
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                    QFileDevice::FileModificationTime));
            old.close();
            responder.fileToChoose = root + "/top.xml";
            QMetaObject::invokeMethod(window.get(), "openXml");
        }
        QVERIFY2(responder.messages.contains("INFO: Conversion successful!"),
                 qPrintable(responder.messages.join('|')));
        SDSchematic *design = window->currentDesignObject();
        QVERIFY(design);
        QCOMPARE(window->currentDesignName(), expectedName);
        QVERIFY(design->signalsByName.contains("N1"));
        QVERIFY(design->netPages.contains("N1"));
        QVERIFY(design->designRules);
        QVERIFY(!design->instance.isEmpty());
        QVERIFY(QFile::exists(root + "/sub.xml"));
        QCOMPARE(appConfig.dataPath, QFileInfo(root).canonicalFilePath() + "/" + expectedName + ".xml");
        QCOMPARE(appConfig.dgToXmlScm.xmlpath, appConfig.dataPath);
        // The converter's log in a report window.
        const QList<TextView *> views = reportWindows();
        QCOMPARE(views.size(), 1);
        QCOMPARE(views.first()->windowTitle(), QStringLiteral("Quorbeline - scmtoxml.log"));
        QVERIFY(views.first()->browser()->toPlainText().contains("converter log line"));
    }

    void failedConversionShowsReason()
    {
        const QString dir = setUpProject();
        appConfig.dgToXmlScm.symbollib = root + "/lib";
        appConfig.dgToXmlScm.dgscmdir = dir;
        appConfig.dgToXmlScm.xmlname = "Top";
        qputenv("ZNDGAOUT_FAIL_SHEETS", "3");
        Responder responder;
        window->onExtractFromDg();
        QCOMPARE(responder.messages, QStringList{"WARNING: An error has occurred."});
        QVERIFY(!window->currentDesignObject());
        QVERIFY(!QFile::exists(root + "/Top.xml"));
        const QList<TextView *> views = reportWindows();
        QCOMPARE(views.size(), 1);
        QVERIFY(
            views.first()->browser()->toPlainText().contains("Error 3\nUnknown error zndgaout.exe\nFile "));
    }

    // A design kept by refusing to clear it goes on reading its sheets beside its own file, not beside the
    // import's result, which only becomes where the open dialog starts.
    void keptDesignReadsItsOwnSheets()
    {
        const QString dir = setUpProject();
        appConfig.dgToXmlScm.symbollib = root + "/lib";
        appConfig.dgToXmlScm.dgscmdir = dir;
        appConfig.dgToXmlScm.xmlname = "Top";
        SDSchematic sample;
        QString samplePath = QStringLiteral(QB_SAMPLE_DIR "/sample.xml");
        QVERIFY(sample.readXml(samplePath) != 0);
        QVERIFY(QDir().mkpath(root + "/kept"));
        const QString kept = root + "/kept/sample.xml";
        QVERIFY(sample.writeXml(kept, "sample", false));
        QString chosen = kept;
        window->readXml(chosen);
        QVERIFY(window->currentDesignObject() && !window->currentDesignObject()->loaded);

        Responder responder;
        responder.refuseClearing = true;
        window->onExtractFromDg();
        QVERIFY2(responder.messages.contains("INFO: Conversion successful!"),
                 qPrintable(responder.messages.join('|')));
        QCOMPARE(window->currentDesignName(), QString("sample"));
        window->showPage(2);
        const SDSchematic *design = window->currentDesignObject();
        QVERIFY(design);
        QCOMPARE(design->sheets.keys(), QList<int>({2}));
        QList<int> expected = sample.sheets.value(2).components.keys();
        QList<int> shown = design->sheets.value(2).components.keys();
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        QVERIFY(!expected.isEmpty());
        QCOMPARE(shown, expected);
    }

    void refusedXmlName()
    {
        const QString dir = setUpProject();
        appConfig.dgToXmlScm.symbollib = root + "/lib";
        appConfig.dgToXmlScm.dgscmdir = dir;
        // A stored backup record is used as stored; its name is refused all the same.
        appConfig.dgToXmlScm.isBackup = true;
        appConfig.dgToXmlScm.backuppath = root;
        appConfig.dgToXmlScm.zndgaout = QStandardPaths::findExecutable("zndgaout.exe");
        appConfig.dgToXmlScm.xmlname = "../escape";
        Responder responder;
        window->onExtractFromDg();
        QCOMPARE(responder.messages.size(), 1);
        QVERIFY(responder.messages.first().contains("cannot name a file"));
        QVERIFY(!QFile::exists(temp.path() + "/escape.xml"));
        QVERIFY(!QFile::exists(root + "/../escape.xml"));
    }
};

QTEST_MAIN(tst_DgImportRoads)
#include "tst_dgimportroads.moc"
