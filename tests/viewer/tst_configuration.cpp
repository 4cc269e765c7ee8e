/*
 * Exercises the viewer's Configuration settings file and the command-line helpers from startup.
 * Each private slot builds a Configuration, or writes raw XML into a QTemporaryDir, then saves it
 * with writeFile or loads it with readFile. It then inspects either the fields or the written
 * bytes. The anonymous-namespace helpers read a whole file, write raw text, and list the root
 * element's attribute order and child names. The failure tests inject faults through the
 * savefaults support header and compare the settings file before and after the failed save.
 */
#include "tests/support/savefaults.h"
#include "viewer/configuration.h"
#include "viewer/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one instead of failing inside this helper.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening WriteOnly truncates an existing file, so a second call on the same path replaces its
// content entirely.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // QVERIFY only returns from this helper on failure; the calling test keeps running, although
    // the failure is still recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The root's attribute names in file order and the names of its children.
void rootShape(const QString &path, QStringList &attributes, QStringList &children)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Moves to the root element; a file with no element at all fails here.
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("quorbeline"));
    for (const QXmlStreamAttribute &attr : xml.attributes())
        attributes << attr.name().toString();
    // Each direct child is recorded by name and then skipped whole, so grandchildren never appear
    // in the list; the loop ends at the root's end tag or at an error.
    while (xml.readNextStartElement()) {
        children << xml.name().toString();
        xml.skipCurrentElement();
    }
    // A parse error also ends the loop above early, so this check keeps a truncated file from
    // passing as one with fewer children.
    QVERIFY(!xml.hasError());
}

} // namespace

// Each private slot runs as one QtTest case, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void firstRunWritesDefaultsIntoANewDirectory()
    {
        QTemporaryDir tmp;
        // A nested path that does not exist yet, so writeFile has to create every missing
        // directory level before it can write the file.
        const QString dir = tmp.path() + "/not/yet/there";
        Configuration config;
        // The defaults are checked first so that the values expected in the written text below are
        // known.
        QCOMPARE(config.colBackground, QColor(Qt::gray));
        QCOMPARE(config.colNetWire, QColor(Qt::darkGreen));
        QVERIFY(config.writeFile(dir));

        QStringList attributes, children;
        rootShape(dir + "/quorbeline.cfg", attributes, children);
        // Attribute order in the file is fixed, so reordering the writes fails this comparison
        // even when every value is right.
        QCOMPARE(attributes,
                 QStringList({"colbackground", "colnetbus", "colnetwire", "colnetattribute",
                              "colcompreference", "colcompattribute", "colcompfigure", "colfigure", "coltext",
                              "colselect", "wirewidth", "selectwirewidth", "buswidth", "figurewidth",
                              "deftextheight", "datapath", "netclasscolrow", "netclasscolcolumn"}));
        // A default configuration writes only the PCB layer child; the empty lists and the unset
        // conversion record produce no element.
        QCOMPARE(children, QStringList{"pcblayercfg"});
        const QByteArray text = readAll(dir + "/quorbeline.cfg");
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // The hex name of Qt::gray, the default background checked above.
        QVERIFY(text.contains("colbackground=\"#a0a0a4\""));
        QVERIFY(text.contains("wirewidth=\"0.1\""));
        // Widths are written with one decimal place, so 1 appears as 1.0.
        QVERIFY(text.contains("buswidth=\"1.0\""));
        QVERIFY(text.contains("<pcblayercfg backgroundcol=\"#000000\"/>"));
    }

    void everySettingSurvivesWriteAndRead()
    {
        QTemporaryDir tmp;
        Configuration config;
        config.colBackground = QColor("#123456");
        config.colSelect = QColor(Qt::blue);
        config.netClassColColumn = QColor("#fedcba");
        // 0.25 cannot be kept at one decimal, so the text check accepts either rounding and
        // wireWidth is left out of the read-back comparisons.
        config.wireWidth = 0.25f;
        config.busWidth = 2.0f;
        config.defTextHeight = 3.5f;
        config.dataPath = "/data/designs/top.xml";
        config.compAttribs = {"reference", "partName", "value"};
        config.netGroupColors = {{"POWER", QColor("#ff0000")}, {"HS", QColor("#00ff00")}};
        config.dgToXmlScm.isBackup = true;
        config.dgToXmlScm.zndgaout = "C:/cr5000/zndgaout.exe";
        config.dgToXmlScm.dgscmdir = "C:/dg/top.cir";
        config.dgToXmlScm.symbollib = "C:/lib/symbols";
        config.dgToXmlScm.xmlname = "top";
        config.dgToXmlScm.backuppath = "C:/backup";
        config.pcbLayerConfig.background = QColor("#202020");
        // The initialiser order is fillstyle, colour, layer number: the BOTTOM entry {2, ..., 4}
        // is written as layernr 4 and fillstyle 2.
        config.pcbLayerConfig.layers.insert("TOP", {1, QColor("#ff8000"), 1});
        config.pcbLayerConfig.layers.insert("BOTTOM", {2, QColor("#0080ff"), 4});
        QVERIFY(config.writeFile(tmp.path()));

        const QByteArray text = readAll(tmp.path() + "/quorbeline.cfg");
        QVERIFY(text.contains("wirewidth=\"0.2\"") || text.contains("wirewidth=\"0.3\""));
        QVERIFY(text.contains("deftextheight=\"3.5\""));
        // Net groups are written sorted by name, HS before POWER, whatever order the hash yields.
        QVERIFY(text.indexOf("name=\"HS\"") < text.indexOf("name=\"POWER\""));
        // With isBackup set, the record carries project="backup". xmlpath was never set and is
        // still written, as an empty attribute.
        QVERIFY(text.contains("<dgtoxmlscm project=\"backup\" zndgaout=\"C:/cr5000/zndgaout.exe\" "
                              "dgscmdir=\"C:/dg/top.cir\" symbollib=\"C:/lib/symbols\" xmlpath=\"\" "
                              "backuppath=\"C:/backup\" xmlname=\"top\"/>"));
        // Layers are also written in name order, matching the key order checked after reading.
        QVERIFY(text.indexOf("name=\"BOTTOM\" layernr=\"4\" color=\"#0080ff\" fillstyle=\"2\"") <
                text.indexOf("name=\"TOP\""));

        // A fresh object starts from defaults, so each comparison below shows that the value came
        // from the file.
        Configuration back;
        back.readFile(tmp.path());
        QCOMPARE(back.colBackground, config.colBackground);
        QCOMPARE(back.colSelect, config.colSelect);
        QCOMPARE(back.netClassColColumn, config.netClassColColumn);
        QCOMPARE(back.busWidth, 2.0f);
        QCOMPARE(back.defTextHeight, 3.5f);
        QCOMPARE(back.dataPath, config.dataPath);
        QCOMPARE(back.compAttribs, config.compAttribs);
        QCOMPARE(back.netGroupColors, config.netGroupColors);
        QCOMPARE(back.dgToXmlScm.isBackup, true);
        QCOMPARE(back.dgToXmlScm.zndgaout, config.dgToXmlScm.zndgaout);
        QCOMPARE(back.dgToXmlScm.dgscmdir, config.dgToXmlScm.dgscmdir);
        QCOMPARE(back.dgToXmlScm.symbollib, config.dgToXmlScm.symbollib);
        QCOMPARE(back.dgToXmlScm.xmlname, config.dgToXmlScm.xmlname);
        QCOMPARE(back.dgToXmlScm.backuppath, config.dgToXmlScm.backuppath);
        QCOMPARE(back.pcbLayerConfig.background, config.pcbLayerConfig.background);
        QCOMPARE(back.pcbLayerConfig.layers.keys(), QStringList({"BOTTOM", "TOP"}));
        QCOMPARE(back.pcbLayerConfig.layers.value("BOTTOM").layernr, 4);
        QCOMPARE(back.pcbLayerConfig.layers.value("BOTTOM").fillstyle, 2);
        QCOMPARE(back.pcbLayerConfig.layers.value("TOP").color, QColor("#ff8000"));
    }

    // Each row gives a root element and the three values expected after reading it. A field the
    // row leaves out must keep its default: red selection, 0.1 wire width and gray background.
    void readingAttributes_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QColor>("colSelect");
        QTest::addColumn<float>("wireWidth");
        QTest::addColumn<QColor>("colBackground");

        QTest::newRow("absent attributes keep defaults")
            << QByteArray("<quorbeline/>") << QColor(Qt::red) << 0.1f << QColor(Qt::gray);
        // A width that does not parse reads as 0.0 rather than keeping the default, so a bad
        // number differs from an absent one.
        QTest::newRow("width that is no number")
            << QByteArray("<quorbeline wirewidth=\"thin\"/>") << QColor(Qt::red) << 0.0f << QColor(Qt::gray);
        // An empty colour attribute yields an invalid QColor, not the default red.
        QTest::newRow("empty colour is invalid")
            << QByteArray("<quorbeline colselect=\"\"/>") << QColor() << 0.1f << QColor(Qt::gray);
        // CR LF line ends inside and after the tag must not disturb attribute parsing; a colour
        // name such as white is accepted as well as a hex value.
        QTest::newRow("colour names and CR LF") << QByteArray("<quorbeline\r\n colbackground=\"white\"\r\n"
                                                              " wirewidth=\"0.3\"/>\r\n")
                                                << QColor(Qt::red) << 0.3f << QColor(Qt::white);
    }

    void readingAttributes()
    {
        QFETCH(QByteArray, root);
        QTemporaryDir tmp;
        // Each row is preceded by an XML declaration and CR LF, which the reader has to pass
        // before it reaches the root.
        writeText(tmp.path() + "/quorbeline.cfg", "<?xml version=\"1.0\"?>\r\n" + root);
        Configuration config;
        config.readFile(tmp.path());
        // QTEST compares the field with the current row's column of the given name.
        QTEST(config.colSelect, "colSelect");
        QTEST(config.wireWidth, "wireWidth");
        QTEST(config.colBackground, "colBackground");
    }

    void unknownChildEndsTheChildren()
    {
        QTemporaryDir tmp;
        // The unknown <extra/> sits between two known children: compattribs before it is kept, and
        // netgrouptable after it is never read.
        writeText(tmp.path() + "/quorbeline.cfg",
                  "<quorbeline><compattribs><name>value</name></compattribs><extra/>"
                  "<netgrouptable><netgroup name=\"A\" color=\"#010203\"/></netgrouptable></quorbeline>");
        Configuration config;
        config.readFile(tmp.path());
        QCOMPARE(config.compAttribs, QStringList{"value"});
        QVERIFY(config.netGroupColors.isEmpty());
    }

    void missingOrBrokenFileKeepsWhatWasRead()
    {
        QTemporaryDir tmp;
        Configuration config;
        // With no file in the directory, readFile leaves the fields at their defaults, here the
        // red selection colour.
        config.readFile(tmp.path());
        QCOMPARE(config.colSelect, QColor(Qt::red));

        writeText(tmp.path() + "/quorbeline.cfg",
                  "<quorbeline colselect=\"#0000ff\"><compattribs><name>a</name><na");
        config.readFile(tmp.path());
        QCOMPARE(config.colSelect, QColor(Qt::blue));
        QCOMPARE(config.compAttribs, QStringList{"a"});
    }

    // A control character in a setting (a net-group name, a path) is dropped instead of failing the save;
    // names that become one after dropping it are written once.
    // The one command-line argument: what cannot be used gets a message instead of an empty window. Only a
    // schematic file is read before the application is set up.
    void commandLineProblems_data()
    {
        // Parent directories are made first and a file holding "x" is written, so an entry such as
        // top.cir/1.sht makes top.cir a directory.
        QTest::addColumn<QString>("entry"); // created in a temporary directory: "dir/", "file"
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("start"); // of the message; empty: none
        QTest::addColumn<bool>("readEarly");
        // No entry is created for this row, so the argument names a path that does not exist.
        QTest::newRow("missing") << QString() << "nothing.xml"
                                 << "The path\n"
                                 << false;
        // The only row expected to be returned by designFileArgument: a plain file ending in .xml.
        QTest::newRow("schematic file") << "d.xml"
                                        << "d.xml"
                                        << "" << true;
        QTest::newRow("other file") << "notes.txt"
                                    << "notes.txt"
                                    << "The file\n"
                                    << false;
        // A directory containing a .sht file gets no message, while the next row's directory
        // holding only x.txt does.
        QTest::newRow("project") << "top.cir/1.sht"
                                 << "top.cir"
                                 << "" << false;
        QTest::newRow("directory without sheets") << "empty.cir/x.txt"
                                                  << "empty.cir"
                                                  << "The directory\n"
                                                  << false;
        // A directory whose name ends in .xml is judged as a directory, so the suffix alone does
        // not make it a schematic file.
        QTest::newRow("directory named .xml") << "d.xml/1.sht"
                                              << "d.xml"
                                              << "" << false;
    }
    void commandLineProblems()
    {
        QFETCH(QString, entry);
        QFETCH(QString, argument);
        QFETCH(QString, start);
        QFETCH(bool, readEarly);
        QTemporaryDir dir;
        if (!entry.isEmpty()) {
            // For an entry without a slash, the parent is the temporary directory itself, which
            // mkpath accepts as already present.
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(entry)).path()));
            writeText(dir.filePath(entry), "x");
        }
        const QString message = commandLineProblem(dir.filePath(argument));
        if (start.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.startsWith(start) && message.contains(argument), qPrintable(message));

        // encodeName gives the local 8-bit form that a real argv entry would carry.
        const QByteArray path = QFile::encodeName(dir.filePath(argument));
        const char *alone[] = {"quorbeline", path.constData()};
        // argv holds the program name and one path, as main would receive them.
        QCOMPARE(designFileArgument(2, alone),
                 readEarly ? QFileInfo(dir.filePath(argument)).absoluteFilePath() : QString());
        // More arguments, or an option, are the parser's to judge.
        const char *more[] = {"quorbeline", path.constData(), path.constData()};
        // With the same path given twice, no design file is returned, whatever the path names.
        QCOMPARE(designFileArgument(3, more), QString());
    }

    void controlCharactersInSettings()
    {
        QTemporaryDir dir;
        // The escape character is not allowed in XML 1.0 text, so a save that kept it would write
        // an unreadable file.
        const QString ctl(QChar(0x1b));
        Configuration config;
        config.dataPath = "/data" + ctl + "/x.xml";
        // One name keeps text after the character is dropped; the other becomes empty and must be
        // gone from the list read back.
        config.compAttribs = QStringList{"ref" + ctl, ctl};
        // Once cleaned, both keys become GND, so the file must hold a single netgroup element for
        // them.
        config.netGroupColors.insert("GND" + ctl, QColor(Qt::red));
        config.netGroupColors.insert("GND", QColor(Qt::blue));
        config.dgToXmlScm.dgscmdir = "/dg" + ctl;
        // The library is set so that the conversion record is written at all; the record needs
        // both the directory and the library.
        config.dgToXmlScm.symbollib = "/lib";
        QVERIFY(config.writeFile(dir.path()));
        Configuration back;
        back.readFile(dir.path());
        QCOMPARE(back.dataPath, QStringLiteral("/data/x.xml"));
        QCOMPARE(back.compAttribs, QStringList{"ref"});
        QCOMPARE(back.netGroupColors.keys(), QStringList{"GND"});
        QCOMPARE(back.dgToXmlScm.dgscmdir, QStringLiteral("/dg"));
        QCOMPARE(readAll(dir.filePath(Configuration::fileName())).count("<netgroup "), 1);

        // Names that are all dropped leave no list behind, so the file reads back into the same file.
        config.compAttribs = QStringList{ctl, QString()};
        QVERIFY(config.writeFile(dir.path()));
        const QByteArray written = readAll(dir.filePath(Configuration::fileName()));
        QVERIFY(!written.contains("compattribs"));
        Configuration reread;
        reread.readFile(dir.path());
        // Reading and saving again must reproduce the exact bytes, so the empty list cannot turn
        // into an empty compattribs element on the second pass.
        QVERIFY(reread.writeFile(dir.path()));
        QCOMPARE(readAll(dir.filePath(Configuration::fileName())), written);
    }

    // A save that cannot be completed (a device that fails, a full disk) reports false with the reason, in
    // what it returns and in its log line, and leaves the settings file as it was. The file fails either
    // when its last bytes are flushed or while it is written (more than the save file's buffer holds).
    void failedSaveKeepsTheFile_data()
    {
        // The number of component attribute names sets the size of the file to save.
        QTest::addColumn<int>("attributes");
        QTest::newRow("fails at the end") << 400;
        QTest::newRow("fails while written") << 4000;
    }
    void failedSaveKeepsTheFile()
    {
        QFETCH(int, attributes);
        Configuration config;
        for (int i = 0; i < attributes; ++i)
            config.compAttribs.append(QStringLiteral("attribute%1").arg(i));
        // small keeps its defaults; its file is the earlier one that has to survive the failed
        // save.
        Configuration small;
        // The log line names the file and the reason.
        const QRegularExpression logged(QStringLiteral("^Cannot write the settings file \".*quorbeline.cfg\" "
                                                       "\"(?!Writing canceled|Unknown error).+\"$"));
        // Enables the debug category the save logs to, so the expected message is emitted. The
        // guard clears the rules on every exit, QSKIP included.
        QLoggingCategory::setFilterRules(QStringLiteral("qb.viewer.debug=true"));
        const auto restoreRules = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        {
            // A write cut short by the limit sets no reason of its own: the save tells how much went out.
            QTemporaryDir whole;
            // A save without any limit gives the full size that the second number in the error
            // must equal.
            QVERIFY(config.writeFile(whole.path()));
            QTemporaryDir dir;
            QVERIFY(small.writeFile(dir.path()));
            const QByteArray before = readAll(dir.filePath(Configuration::fileName()));
            bool saved = true;
            QString error;
            // The failing save must emit a matching debug line; QtTest fails the test if an
            // ignored message never appears.
            QTest::ignoreMessage(QtDebugMsg, logged);
            {
                // Scoped so the limit object is destroyed at the closing brace, before the
                // directory is inspected.
                FileSizeLimit limit(4096);
                saved = config.writeFile(dir.path(), &error);
            }
            QVERIFY(!saved);
            static const QRegularExpression told(
                QStringLiteral("^only (\\d+) of (\\d+) bytes could be written"));
            const QRegularExpressionMatch match = told.match(error);
            QVERIFY2(match.hasMatch(), qPrintable(error));
            // No more than the 4096-byte limit can have gone out.
            QVERIFY(match.captured(1).toLongLong() <= 4096);
            QCOMPARE(match.captured(2).toLongLong(),
                     QFileInfo(whole.filePath(Configuration::fileName())).size());
            QCOMPARE(readAll(dir.filePath(Configuration::fileName())), before);
            // Only the settings file remains, so no partial or temporary file is left beside it.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{Configuration::fileName()});
        }
        SmallFileSystem disk;
        // QSKIP ends the test as skipped here, after the size-limit part above has already run and
        // been checked.
        if (!disk.ok())
            QSKIP("A small tmpfs cannot be mounted here (needs root); the full-disk case is not run");
        // The directory that holds the small file system's files.
        const QString dir = QFileInfo(disk.filePath("x")).path();
        QVERIFY(small.writeFile(dir));
        const QByteArray before = readAll(disk.filePath(Configuration::fileName()));
        disk.fill(0);
        QString error;
        QTest::ignoreMessage(QtDebugMsg, logged);
        QVERIFY(!config.writeFile(dir, &error));
        QVERIFY2(namesReason(error), qPrintable(error));
        QCOMPARE(readAll(disk.filePath(Configuration::fileName())), before);
    }

    // The system fails the sync or the close of the finished file: the save fails with its reason, logged
    // with the file's name, and the earlier file stays alone in its folder.
    void failingFinishKeepsTheFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("sync fails") << int(FailingFinish::Sync);
        QTest::newRow("close fails") << int(FailingFinish::Close);
    }
    void failingFinishKeepsTheFile()
    {
        QFETCH(int, step);
        QTemporaryDir dir;
        Configuration earlier;
        QVERIFY(earlier.writeFile(dir.path()));
        const QByteArray before = readAll(dir.filePath(Configuration::fileName()));
        Configuration config;
        config.compAttribs = {QStringLiteral("changed")};
        QLoggingCategory::setFilterRules(QStringLiteral("qb.viewer.debug=true"));
        const auto restoreRules = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        // EDQUOT is the errno value the fault injects; qt_error_string gives the system text that
        // both the log line and the returned error must carry.
        QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression(QStringLiteral("^Cannot write the settings file \".*quorbeline.cfg\" \"%1\"$")
                                   .arg(qt_error_string(EDQUOT))));
        QString error;
        {
            // Scoped so the injected failure applies to this one save.
            FailingFinish failing(FailingFinish::Step(step), EDQUOT);
            QVERIFY(!config.writeFile(dir.path(), &error));
        }
        // The reason must be exactly the system's text for the injected error, not a generic
        // message.
        QCOMPARE(error, qt_error_string(EDQUOT));
        QCOMPARE(readAll(dir.filePath(Configuration::fileName())), before);
        // Hidden is included so that a leftover dot-file from the save would also be listed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{Configuration::fileName()});
    }

    // A settings save killed at any moment leaves the earlier file or the new one, whole and readable.
    void killedSaveKeepsTheFile()
    {
        // The helper program is expected beside the test binary and is run once for each kill.
        const QString child = QCoreApplication::applicationDirPath() + "/configsavechild";
        QVERIFY2(QFileInfo(child).isExecutable(), qPrintable(child));
        QTemporaryDir dir;
        const QString path = dir.filePath(Configuration::fileName());
        Configuration old;
        old.dataPath = "/old";
        QByteArray oldBytes, newBytes;
        int olds = 0, news = 0;
        // Before each run, the file is removed and the old settings are written again, so every
        // kill starts from the same earlier file.
        const auto before = [&] {
            QFile::remove(path);
            QVERIFY(old.writeFile(dir.path()));
            oldBytes = readAll(path);
        };
        const auto after = [&] {
            const QByteArray bytes = readAll(path);
            Configuration back;
            back.readFile(dir.path());
            if (newBytes.isEmpty()) {
                newBytes = bytes; // the run left to finish
                // The finished file holds 100000 attribute names, which the settings written by
                // the child must contain.
                QCOMPARE(back.compAttribs.size(), 100000);
                return;
            }
            // A killed run must leave the old file or the new one byte for byte; anything in
            // between fails the comparison.
            if (bytes == oldBytes) {
                QCOMPARE(back.dataPath, QStringLiteral("/old"));
                ++olds;
            } else {
                QCOMPARE(bytes, newBytes);
                QCOMPARE(back.dataPath, QStringLiteral("/new"));
                ++news;
            }
        };
        // The before and after lambdas run around each launch of the child, and the returned count
        // is reported below.
        const int killed = killAtMoments(child, {dir.path()}, 24, before, after);
        QVERIFY(killed >= 0);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        qInfo("killed saves: %d of 25, %d left the old settings, %d the new ones; %lld files left", killed,
              olds, news, qlonglong(left.size()));
        // (How many kills come after the switch to the new file depends on the machine's load.)
        QVERIFY(killed > 0 && olds > 0);
        // Each counted run falls into one of the two branches, so the tallies must add up to the
        // number of runs.
        QCOMPARE(olds + news, 25);
    }

    void conversionSettingsNeedDirectoryAndLibrary()
    {
        QTemporaryDir tmp;
        Configuration config;
        config.dgToXmlScm.dgscmdir = "/dg/top.cir";
        // With only the directory set and no symbol library, no dgtoxmlscm element is written.
        QVERIFY(config.writeFile(tmp.path()));
        QVERIFY(!readAll(tmp.path() + "/quorbeline.cfg").contains("dgtoxmlscm"));

        // A record without the backup flag is written without "project" and read back as not backup; an
        // absent attribute empties the member it names.
        config.dgToXmlScm.symbollib = "/lib";
        QVERIFY(config.writeFile(tmp.path()));
        const QByteArray text = readAll(tmp.path() + "/quorbeline.cfg");
        // Unset strings are written as empty attributes, and with isBackup false no project
        // attribute comes first.
        QVERIFY(text.contains("<dgtoxmlscm zndgaout=\"\" dgscmdir=\"/dg/top.cir\""));
        Configuration back;
        // Preset to values that differ from the file, so the read has to clear them.
        back.dgToXmlScm.isBackup = true;
        back.dgToXmlScm.zndgaout = "/old/zndgaout.exe";
        back.readFile(tmp.path());
        QVERIFY(!back.dgToXmlScm.isBackup);
        QVERIFY(back.dgToXmlScm.zndgaout.isEmpty());
    }

    void netGroupColoursMergeIntoTheSettings()
    {
        Configuration config;
        config.netGroupColors = {{"POWER", Qt::red}, {"ONLY_SETTINGS", Qt::blue}};
        // Incoming colours replace those with the same name, new names are added, and names found
        // only in the settings stay.
        config.mergeNetGroupColors({{"POWER", Qt::green}, {"NEW", Qt::yellow}});
        const QHash<QString, QColor> expected{
            {"POWER", Qt::green}, {"ONLY_SETTINGS", Qt::blue}, {"NEW", Qt::yellow}};
        QCOMPARE(config.netGroupColors, expected);
    }

    void projectArgumentFillsTheConversionSettings_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("name");
        // The name is cut at the first dot, so top.rev.cir gives top.
        QTest::newRow("windows path with dots") << "C:/dg/top.rev.cir"
                                                << "top";
        QTest::newRow("plain directory") << "/home/dg/board"
                                         << "board";
        // The trailing slash is dropped before the name is taken, so board.cir/ still gives board.
        QTest::newRow("trailing slash") << "/home/dg/board.cir/"
                                        << "board";
        // A relative argument is resolved against the current directory and the .. part is cleaned
        // away.
        QTest::newRow("relative") << "dg/../board.cir"
                                  << "board";
    }

    void projectArgumentFillsTheConversionSettings()
    {
        QFETCH(QString, argument);
        Configuration config;
        // The library must be left untouched, while the old xmlname has to be replaced.
        config.dgToXmlScm.symbollib = "/lib/symbols";
        config.dgToXmlScm.xmlname = "old";
        storeProjectArgument(config, argument);
        // Stored absolute and clean.
        QCOMPARE(config.dgToXmlScm.dgscmdir, QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
        QVERIFY(!config.dgToXmlScm.dgscmdir.endsWith('/'));
        QTEST(config.dgToXmlScm.xmlname, "name");
        QCOMPARE(config.dgToXmlScm.symbollib, QString("/lib/symbols"));
    }
};

// Builds main around a QCoreApplication, which applicationDirPath in the kill test relies on.
QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
