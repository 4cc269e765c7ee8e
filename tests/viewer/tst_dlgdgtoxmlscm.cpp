// The import dialog: the converter search on the PATH, the fields filled from the settings, the checks on
// OK and the record it gives.
#include "viewer/dlgdgtoxmlscm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers the message boxes that come up while it lives with OK; keeps their texts.
class BoxAnswers : public QObject
{
public:
    // The timer runs every 10 ms from the event loop, so it acts while a box runs its own modal
    // loop. The "answered" property keeps a box that is still on screen after the click from being
    // recorded and clicked a second time.
    BoxAnswers()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            seen << box->windowTitle() + ": " + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }
    QStringList seen;

private:
    QTimer timer;
};

// Writes a shell script that only exits with 0 and adds the owner's execute bit, so that the
// dialog's search on the PATH sees a runnable file of that name.
void makeProgram(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

} // namespace

class tst_DlgDgToXmlScm : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    // PATH as it was before the first test; cleanup puts it back after each test function, because
    // every test replaces it.
    QByteArray savedPath;

private slots:
    void initTestCase()
    {
        QVERIFY(temp.isValid());
        // "tools" and "cwd" get zndgaout.exe, "upper" gets only the upper-case name, and "empty"
        // stays empty; "missing" from the data rows is never made.
        savedPath = qgetenv("PATH");
        for (const char *dir : {"empty", "tools", "cwd", "upper"})
            QVERIFY(QDir().mkpath(temp.path() + "/" + dir));
        makeProgram(temp.path() + "/tools/zndgaout.exe");
        makeProgram(temp.path() + "/cwd/zndgaout.exe");
        makeProgram(temp.path() + "/upper/ZNDGAOUT.EXE");
    }
    // Undoes what a test may have changed: the PATH, the library variable one data row sets, and
    // the working folder that the search test moves into the temporary folder.
    void cleanup()
    {
        qputenv("PATH", savedPath);
        qunsetenv("LIBRARY_SYMBLIB");
        QDir::setCurrent(QDir::rootPath());
    }

    void findsConverterOnAbsolutePathEntries_data()
    {
        QTest::addColumn<QString>("path"); // entries, with "@" for the temporary folder
        QTest::addColumn<QString>("found");
        // After "@" is replaced, the search passes the empty folder, the empty entry between the
        // two colons and the folder that does not exist, and stops in tools.
        QTest::newRow("after an empty and a missing entry") << "@/empty::@/missing:@/tools"
                                                            << "@/tools/zndgaout.exe";
        QTest::newRow("trailing separator in the entry") << "@/tools/"
                                                         << "@/tools/zndgaout.exe";
        QTest::newRow("empty entry is not the working folder") << ":@/empty"
                                                               << "";
        // With the working folder set to the temporary folder, "cwd" would lead to
        // cwd/zndgaout.exe, so the empty result shows that a relative entry is passed over.
        QTest::newRow("relative entry is not searched") << "cwd:.:@/empty"
                                                        << "";
        // Only ZNDGAOUT.EXE is in this folder, so finding nothing shows that the name is matched
        // with its case.
        QTest::newRow("case matters") << "@/upper"
                                      << "";
    }
    void findsConverterOnAbsolutePathEntries()
    {
        QFETCH(QString, path);
        QFETCH(QString, found);
        // Relative entries would resolve inside the temporary folder, where "cwd" holds a program.
        QDir::setCurrent(temp.path());
        // replace() changes path itself; the same happens to found on the next lines, so the
        // second comparison already uses the full path.
        qputenv("PATH", QFile::encodeName(path.replace('@', temp.path())));
        BoxAnswers boxes;
        // The braces keep this line from being read as the declaration of a function. The dialog
        // starts from an empty record, so the converter path can only come from the search.
        DlgDgToXmlScm dialog{DgToXmlScm()};
        QCOMPARE(dialog.zndgaoutPath(), found.replace('@', temp.path()));
        QCOMPARE(dialog.getDgToXmlScm(false).zndgaout, found);
        QCOMPARE(boxes.seen, found.isEmpty()
                                 ? QStringList{"WARNING: The Zuken tool zndgaout.exe not found!\nCheck "
                                               "Path Environment."}
                                 : QStringList());
    }

    // symbollib and envLibrary decide the library field, dir is the stored schematic directory,
    // and typed goes into the name field before OK. A message of "refused" stands for any warning
    // that starts with "The XML name must not".
    void fieldsAndChecksOnOk_data()
    {
        QTest::addColumn<QString>("symbollib");
        QTest::addColumn<QString>("envLibrary");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("name");    // the XML name afterwards
        // The stored name "board.rev2" shows as "board" in every row. The typed "top.final.xml" is
        // also cut at its first dot on OK and becomes "top".
        QTest::newRow("name cut at the first dot") << "/lib"
                                                   << ""
                                                   << "/d/top.cir"
                                                   << "top.final.xml"
                                                   << ""
                                                   << "top";
        QTest::newRow("library from the environment") << ""
                                                      << "/envlib"
                                                      << "/d/top.cir"
                                                      << "top"
                                                      << ""
                                                      << "top";
        QTest::newRow("no library") << ""
                                    << ""
                                    << "/d/top.cir"
                                    << "top"
                                    << "WARNING: Path To Symbol Library is empty!"
                                    << "top";
        QTest::newRow("no directory") << "/lib"
                                      << ""
                                      << ""
                                      << "top"
                                      << "WARNING: Path To Schematic .scm Directory is empty!"
                                      << "top";
        QTest::newRow("empty name") << "/lib"
                                    << ""
                                    << "/d/top.cir"
                                    << ""
                                    << "WARNING: Field XML-Filename is empty!"
                                    << "";
        // After a refusal the name field can be emptied, as for a leading dot, or left as typed,
        // as for the backslash row below.
        QTest::newRow("leading dot") << "/lib"
                                     << ""
                                     << "/d/top.cir"
                                     << ".hidden"
                                     << "refused"
                                     << "";
        QTest::newRow("backslash") << "/lib"
                                   << ""
                                   << "/d/top.cir"
                                   << "a\\b"
                                   << "refused"
                                   << "a\\b";
    }
    void fieldsAndChecksOnOk()
    {
        QFETCH(QString, symbollib);
        QFETCH(QString, envLibrary);
        QFETCH(QString, dir);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, name);
        // Only the tools folder is searched, so every row can compare the record's converter with
        // tools/zndgaout.exe.
        qputenv("PATH", QFile::encodeName(temp.path() + "/tools"));
        if (!envLibrary.isEmpty())
            qputenv("LIBRARY_SYMBLIB", envLibrary.toUtf8());
        DgToXmlScm settings;
        settings.symbollib = symbollib;
        settings.dgscmdir = dir;
        settings.xmlname = "board.rev2";
        BoxAnswers boxes;
        DlgDgToXmlScm dialog(settings);
        QCOMPARE(dialog.form()->leXmlFileName->text(), QStringLiteral("board"));
        // The environment's library shows only when the stored library is empty.
        QCOMPARE(dialog.form()->lePathToSymbolLib->text(), symbollib.isEmpty() ? envLibrary : symbollib);
        dialog.form()->leXmlFileName->setText(typed);
        dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        // QDialog::result() starts at 0, which is Rejected, so a warning that stops the accept
        // leaves the dialog Rejected.
        QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (message == QLatin1String("refused"))
            QVERIFY(boxes.seen.value(0).startsWith("WARNING: The XML name must not"));
        else
            QCOMPARE(boxes.seen, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dialog.form()->leXmlFileName->text(), name);
        // Called with false, the record reflects the fields after OK. Its xmlpath stays empty in
        // every row.
        const DgToXmlScm record = dialog.getDgToXmlScm(false);
        QCOMPARE(record.xmlname, name);
        QCOMPARE(record.dgscmdir, dir);
        QCOMPARE(record.zndgaout, temp.path() + "/tools/zndgaout.exe");
        QVERIFY(record.xmlpath.isEmpty());
    }

    void storedBackupRecordIsKept()
    {
        qputenv("PATH", QFile::encodeName(temp.path() + "/tools"));
        DgToXmlScm settings;
        settings.isBackup = true;
        settings.backuppath = "/backup";
        settings.zndgaout = "/stored/zndgaout.exe";
        settings.dgscmdir = "/backup/proj.cir";
        settings.xmlname = "proj";
        settings.xmlpath = "/backup/proj.xml";
        DlgDgToXmlScm dialog(settings);
        QVERIFY(dialog.form()->chkBackupData->isChecked());
        const DgToXmlScm record = dialog.getDgToXmlScm(false);
        QCOMPARE(record.zndgaout, QStringLiteral("/stored/zndgaout.exe"));
        QCOMPARE(record.xmlpath, QStringLiteral("/backup/proj.xml"));
        QCOMPARE(record.backuppath, QStringLiteral("/backup"));
        // The form's record has the converter found on the PATH and no paths of its own.
        const DgToXmlScm form = dialog.getDgToXmlScm(true);
        QCOMPARE(form.zndgaout, temp.path() + "/tools/zndgaout.exe");
        QVERIFY(form.backuppath.isEmpty());
        QVERIFY(form.xmlpath.isEmpty());
    }
};

QTEST_MAIN(tst_DlgDgToXmlScm)
#include "tst_dlgdgtoxmlscm.moc"
