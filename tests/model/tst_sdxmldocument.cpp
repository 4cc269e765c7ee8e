#include "base/sdxmlreader.h"
#include "model/sdsavefile.h"
#include "model/sdschematic.h"
#include "model/sdswitch.h"
#include "rules/rufdesignrules.h"
#include "tests/model/sdxmlbigdesign.h"
#include "tests/model/sdxmlfixture.h"
#include "tests/support/savefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// What a pass reported through its progress callback: the last done and total, every done and every file.
struct ProgressLog
{
    int done = -2;
    int total = -2;
    QList<int> doneSeen;
    QStringList files;

    SDProgress callback()
    {
        return [this](int d, int t, const QString &file) {
            if (t >= 0 || total == -2)
                total = t;
            if (doneSeen.isEmpty() || doneSeen.last() != d)
                doneSeen.append(d);
            done = d;
            if (!file.isEmpty() && (files.isEmpty() || files.last() != file))
                files.append(file);
        };
    }
};

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SDSignal *addSignal(SDSchematic &design, const QString &name, int type, const QString &reference,
                    const QString &pinNumber)
{
    auto *signal = new SDSignal;
    signal->name = name;
    signal->type = type;
    SDSignalComp comp;
    comp.reference = reference;
    comp.partName = QStringLiteral("PART");
    comp.pins.insert(pinNumber, QStringLiteral("IO"));
    signal->comps.insert(reference, comp);
    const int id = design.signalsById.isEmpty() ? 1 : design.signalsById.lastKey() + 1;
    design.signalsById.insert(id, signal);
    design.signalsByName.insert(name, signal);
    return signal;
}

SDCompPage compPage(const QString &reference, int page, int id, double x, double y,
                    const SDKeyedList<int, QString> &pins)
{
    SDCompPage p;
    p.reference = reference;
    p.pagenr = page;
    p.scmid = id;
    p.x = x;
    p.y = y;
    p.pins = pins;
    return p;
}

// A whole design: three sheets, cells, signals, page indexes, rules, clearance matrix and net groups.
void fillDesign(SDSchematic &d)
{
    for (int n : {1, 2, 5}) {
        SDSheet sheet = fullSheet(n, QStringLiteral("sheet %1").arg(n));
        sheet.components[11].properties.insert("reference",
                                               prop("reference", {QStringLiteral("U%1").arg(n)}));
        d.sheets.insert(n, sheet);
    }
    d.sheetNumbers = {1, 2, 5};
    SDLibCell cell;
    cell.name = QStringLiteral("AND2");
    cell.properties.insert("type", prop("type", {"gate"}));
    SDLine line;
    line.points = {{0, 0, 0}, {0, 1, 1}};
    cell.polylines = {line};
    SDLibPin pin;
    pin.id = 1;
    pin.properties.insert("pinNumber", prop("pinNumber", {"1"}));
    cell.pins.insert(1, pin);
    d.cells.insert(cell.name, cell);
    cell.name = QStringLiteral("OR2");
    d.cells.insert(cell.name, cell);
    addSignal(d, QStringLiteral("VCC"), 1, QStringLiteral("U1"), QStringLiteral("1"));
    addSignal(d, QStringLiteral("CLK"), 0, QStringLiteral("U2"), QStringLiteral("2"));
    addSignal(d, QStringLiteral("GND"), 2, QStringLiteral("U5"), QStringLiteral("1"));
    d.compPages.insert("U1", compPage("U1", 1, 11, 12.5, -3, {{1, "A"}, {2, "B"}}));
    d.compPages.insert("U2", compPage("U2", 2, 11, 0.1234, 7, {{10, "X"}}));
    SDNetPage net;
    net.name = QStringLiteral("CLK");
    net.addPage(21, 1);
    net.addPage(21, 2);
    d.netPages.insert(net.name, net);
    addRulesAndTables(d);
    d.clearanceMatrix->internal.insert("G2", {"G1", "0.3"});
    d.clearanceMatrix->noConnectionPins.append({"d", "G1", "3", "U1"});
    d.netGroupColors->insert("G2", QColor());
}

// The design at file, read through its master and, for sheets in sheet files, each sheet fetched: named tag
// with sheets 1 .. count (each named "<tag> <n>"), nothing missing.
void expectDesign(const QString &file, const QString &tag, int count)
{
    SDSchematic master;
    QString p = file;
    master.readXml(p);
    QVERIFY2(master.readErrorMessage.isEmpty(), qPrintable(master.readErrorMessage));
    QCOMPARE(master.name, tag);
    QCOMPARE(master.sheetNumbers.size(), count);
    for (int n = 1; n <= count; ++n) {
        SDSchematic fetched;
        p = file;
        if (master.loaded)
            fetched.sheets = master.sheets;
        else
            fetched.readXml(p, nullptr, n, true);
        QVERIFY2(fetched.readErrorMessage.isEmpty(), qPrintable(fetched.readErrorMessage));
        QCOMPARE(fetched.sheets.value(n).name, QStringLiteral("%1 %2").arg(tag).arg(n));
    }
}

// A sheet whose bus starts on a net's bus entry at (10, 0), with corners (8.56, 0) and (10, -1.44): the bus
// end joined to the entry takes the second.
SDSheet busOnEntrySheet(int number, const QString &name)
{
    SDSheet sheet = sdSheet(number);
    sheet.name = name;
    sheet.nets.insert(1, sdNet(1, {{vertex(0, 0), vertex(10, 0, 2, 1, 2), vertex(10, -5)}}));
    SDNet bus = sdNet(5, {{vertex(10, 0), vertex(10, 20)}});
    bus.busflag = true;
    sheet.buses.insert(5, bus);
    return sheet;
}

QMap<QString, QByteArray> directoryContent(const QString &dir)
{
    QMap<QString, QByteArray> content;
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (name != QLatin1String("filler"))
            content.insert(name, fileContent(QDir(dir).filePath(name)));
    }
    return content;
}

// Runs work in a forked child and gives its exit code; -1 where it did not end by itself.
int inChild(const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Gives up root's rights for those of the user and group given, in this process; false where it cannot.
bool becomeUser(uid_t user, gid_t group)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
}

// Makes the system refuse the call nr with the error code from now on in this process, as a system that
// does not allow it does: every such call, or with flag given those whose argument arg has it (flagSet) or
// has it not. False where the process cannot be restricted so.
bool refuseCall(int nr, int code, int arg = -1, quint32 flag = 0, bool flagSet = true)
{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    constexpr quint32 lowWord = 4;
#else
    constexpr quint32 lowWord = 0;
#endif
    // Jumps count the instructions passed over.
    const quint8 toAllow = arg < 0 ? 1 : 3;
    const quint8 ifSet = flagSet ? 0 : 1;
    const quint8 ifNotSet = flagSet ? 1 : 0;
    const sock_filter loadNumber = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    const sock_filter isCall = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, quint32(nr), 0, toAllow);
    const sock_filter loadArgument = BPF_STMT(
        BPF_LD | BPF_W | BPF_ABS, quint32(offsetof(seccomp_data, args) + 8 * std::max(arg, 0) + lowWord));
    const sock_filter hasFlag = BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flag, ifSet, ifNotSet);
    const sock_filter refuse =
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (quint32(code) & SECCOMP_RET_DATA));
    const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    QList<sock_filter> filter{loadNumber, isCall};
    if (arg >= 0)
        filter << loadArgument << hasFlag;
    filter << refuse << allow;
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Writes content over file through a save file (taking the permissions of modeOf where given): 0 when it was
// saved, 1 when not.
int saveThrough(const QString &file, const QByteArray &content, const QString &modeOf = QString())
{
    sdsave::SaveFile save(file, modeOf);
    if (!save.open(QIODevice::WriteOnly))
        return 1;
    save.write(content);
    return save.commit() ? 0 : 1;
}

// Marks every text of one context while it is installed, so that a test sees which texts are translated.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *marked) : context(marked)
    {
        QCoreApplication::installTranslator(this);
    }
    ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char *in, const char *text, const char *, int) const override
    {
        return qstrcmp(in, context) == 0 ? QStringLiteral("[t] ") + QString::fromUtf8(text) : QString();
    }

private:
    const char *context;
};

} // namespace

class TestSDXmlDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    // A whole design written, read back and written again gives the same bytes.
    void roundTrip()
    {
        SDSchematic design;
        fillDesign(design);
        const QString first = path("round.xml");
        QVERIFY(design.writeXml(first, QString(), true));
        SDSchematic back;
        QString readPath = first;
        QCOMPARE(back.readXml(readPath), 1);
        QVERIFY(back.readErrorMessage.isEmpty());
        QCOMPARE(back.name, QStringLiteral("round"));
        QCOMPARE(back.sheetCount, 3);
        QCOMPARE(back.sheets.keys().size(), 3);
        QCOMPARE(back.cells.keys().size(), 2);
        QVERIFY(back.loaded);
        QVERIFY(back.designRules && back.designRules->rule);
        QCOMPARE(back.designRules->rule->netGroups.value("G1").list, QStringList({"CLK", "VCC"}));
        QCOMPARE(back.netGroupColors->value("G2"), QColor(Qt::black));
        // Signals are numbered in name order and given to the pins after loading.
        QCOMPARE(back.signalsById.value(1)->name, QStringLiteral("CLK"));
        QCOMPARE(back.signalsById.value(3)->name, QStringLiteral("VCC"));
        QCOMPARE(back.netPages.value("CLK").pages.values(21).size(), 2);

        const QString second = path("round2.xml");
        QVERIFY(back.writeXml(second, QStringLiteral("round"), true));
        QCOMPARE(fileContent(second), fileContent(first));
    }

    void sheetList_data()
    {
        QTest::addColumn<QByteArray>("sheets");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("result");
        QTest::newRow("sorted") << QByteArray("3,1,2") << QList<int>({1, 2, 3}) << 1;
        QTest::newRow("single") << QByteArray("5") << QList<int>({5}) << 5;
        QTest::newRow("empty part") << QByteArray("2,,4") << QList<int>({0, 2, 4}) << 0;
        QTest::newRow("none") << QByteArray() << QList<int>() << 0;
    }

    // A master without sheets: the list comes from "sheets", the sheets stay in their files.
    void sheetList()
    {
        QFETCH(QByteArray, sheets);
        QFETCH(QList<int>, numbers);
        QFETCH(int, result);
        QString file = path("list.xml");
        writeFile(file, "<?xml version='1.0'?><SDSCM name='n' sheetcount='3' sheets='" + sheets + "'/>");
        SDSchematic design;
        QCOMPARE(design.readXml(file), result);
        QCOMPARE(design.sheetNumbers, numbers);
        QCOMPARE(design.sheetCount, 3);
        QVERIFY(!design.loaded);
    }

    // The progress total is the root's sheet count, also when "sheets" stands before "sheetcount".
    void progressRange()
    {
        writeFile(path("range.xml"), "<SDSCM sheets='1,2' sheetcount='2'/>");
        ProgressLog log;
        SDSchematic design;
        QString p = path("range.xml");
        QCOMPARE(design.readXml(p, log.callback()), 1);
        QCOMPARE(log.total, 2);
        QCOMPARE(log.done, -1);
    }

    // Each inline sheet read is reported by its number; without a sheet list the total stays unknown.
    void progressOfSheetsRead()
    {
        writeFile(path("read.xml"),
                  "<SDSCM sheetcount='9'><CIR name='a' sheetnr='3'/><CIR name='' sheetnr='4'/>"
                  "<CIR name='b' sheetnr='7'/></SDSCM>");
        ProgressLog log;
        SDSchematic design;
        QString p = path("read.xml");
        design.readXml(p, log.callback());
        QCOMPARE(log.doneSeen, QList<int>({-1, 3, 7}));
        QCOMPARE(log.total, -1);
    }

    void sheetNumbersWritten()
    {
        SDSchematic design;
        design.sheetNumbers = {3, 1, 2};
        QVERIFY(design.writeXml(path("w1.xml"), QStringLiteral("w"), true));
        QVERIFY(fileContent(path("w1.xml"))
                    .contains("<SDSCM name=\"w\" sheetcount=\"0\" schematictype=\"VuvareDerizuva\" "
                              "sheets=\"3,1,2\">"));
        design.sheetNumbers.clear();
        design.schematicType = SDSchematic::DesignGateway;
        design.sheets.insert(2, fullSheet(2));
        design.sheets.insert(1, fullSheet(1));
        QVERIFY(design.writeXml(path("w2.xml"), QString(), true));
        QVERIFY(fileContent(path("w2.xml"))
                    .contains("<SDSCM name=\"w2\" sheetcount=\"2\" schematictype=\"DesignGateWay\" "
                              "sheets=\"1,2\">"));
    }

    // A sheet held that the list lacks (an inline sheet of another number than the list names) is listed
    // when written, so that it is fetched from its sheet file again.
    void unlistedSheetKept()
    {
        QTemporaryDir here;
        SDSchematic design;
        design.sheetNumbers = {3};
        design.sheets.insert(2, fullSheet(2));
        design.sheets.insert(0, fullSheet(0));
        for (SDSheet &sheet : design.sheets)
            sheet.name = QStringLiteral("x");
        const QString master = here.filePath("x.xml");
        QVERIFY(design.writeXml(master, QString(), false));
        QVERIFY(fileContent(master).contains("sheets=\"2,3\""));

        SDSchematic back;
        QString p = master;
        QCOMPARE(back.readXml(p), 2);
        QCOMPARE(back.sheetNumbers, QList<int>({2, 3}));
        QCOMPARE(back.readXml(p, nullptr, 2, false), 2);
        QVERIFY(back.sheets.contains(2));
        QVERIFY(back.sheets.contains(0));
    }

    // Sheets in sheet files: the master holds none; each is fetched on demand, and a sheet file opened
    // directly leads to its master.
    void sheetFiles()
    {
        QTemporaryDir here;
        SDSchematic design;
        fillDesign(design);
        design.sheets.insert(1234, fullSheet(1234));
        design.sheetNumbers.append(1234);
        for (SDSheet &sheet : design.sheets)
            sheet.name = QStringLiteral("x"); // a sheet file names its master
        const QString master = here.filePath("x.xml");
        ProgressLog log;
        QVERIFY(design.writeXml(master, QString(), false, log.callback()));
        QCOMPARE(log.total, 4);                                  // the entries of sheetNumbers
        QCOMPARE(log.doneSeen, QList<int>({-1, 1, 2, 3, 4, 5})); // the master, then the sheet files
        QCOMPARE(log.files, QStringList({"x.xml", "sht001.xml", "sht002.xml", "sht005.xml", "sht1234.xml"}));
        QVERIFY(!fileContent(master).contains("<CIR"));
        QVERIFY(fileContent(here.filePath("sht005.xml"))
                    .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CIR "));
        QVERIFY(QFile::exists(here.filePath("sht1234.xml")));

        SDSchematic opened;
        QString p = master;
        QCOMPARE(opened.readXml(p), 1);
        QVERIFY(opened.sheets.isEmpty());
        QVERIFY(!opened.loaded);
        QCOMPARE(opened.sheetCount, 4);
        QCOMPARE(opened.signalsById.size(), 3);

        SDSchematic fetched;
        QCOMPARE(fetched.readXml(p, nullptr, 5, true), 5);
        QCOMPARE(fetched.sheets.keys(), QList<int>({5}));
        QCOMPARE(fetched.name, QStringLiteral("x"));
        QVERIFY(!fetched.loaded);

        // A sheet file that holds another sheet number files nothing.
        QVERIFY(QFile::copy(here.filePath("sht005.xml"), here.filePath("sht004.xml")));
        SDSchematic mismatched;
        QCOMPARE(mismatched.readXml(p, nullptr, 4, true), 4);
        QVERIFY(mismatched.sheets.isEmpty());

        SDSchematic direct;
        QString sheetPath = here.filePath("sht002.xml");
        QCOMPARE(direct.readXml(sheetPath), 2);
        QCOMPARE(sheetPath, QFileInfo(master).absoluteFilePath());
        QCOMPARE(direct.name, QStringLiteral("x"));
        QCOMPARE(direct.sheets.keys(), QList<int>({2}));
        QCOMPARE(direct.cells.size(), 2);
        QVERIFY(!direct.loaded);
        QCOMPARE(direct.schematicType, SDSchematic::VuvareDerizuva);
    }

    void directSheetFileRoot_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("type");
        QTest::newRow("type word") << QByteArray("name='m' sheetnr='2' schematictype='DesignGateWay'") << 2
                                   << 257;
        QTest::newRow("lower-case word")
            << QByteArray("name='m' sheetnr='2' schematictype='designgateway'") << 2 << 256;
        QTest::newRow("no sheet number") << QByteArray("name='m'") << 7 << 256;
        QTest::newRow("path in name") << QByteArray("name='../m' sheetnr='2'") << 0 << 256;
        QTest::newRow("separator in name") << QByteArray("name='sub/m' sheetnr='2'") << 0 << 256;
        QTest::newRow("no master") << QByteArray("name='gone' sheetnr='2'") << 0 << 256;
    }

    void directSheetFileRoot()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(int, result);
        QFETCH(int, type);
        QTemporaryDir here;
        QDir(here.path()).mkpath("in/sub");
        const QString in = here.filePath("in");
        const QByteArray masterText = "<SDSCM name='m' sheets='7'><LIB name='C'/></SDSCM>";
        writeFile(in + "/m.xml", masterText);
        writeFile(in + "/sub/m.xml", masterText);
        writeFile(here.filePath("m.xml"), masterText);
        writeFile(in + "/sht002.xml", "<CIR " + attributes + "/>");
        SDSchematic design;
        QString p = in + "/sht002.xml";
        QCOMPARE(design.readXml(p), result);
        QCOMPARE(design.schematicType, type);
        QCOMPARE(design.cells.size(), result ? 1 : 0);
    }

    // Known elements nested in an unknown one under the root are read; a second "designrules" replaces
    // the first; a file that is not a schematic gives 0.
    void rootContent()
    {
        writeFile(path("root.xml"), "<SDSCM sheets='4'><wrap><LIB name='abc'/></wrap>"
                                    "<designrules designname='one'/><designrules designname='two'/></SDSCM>");
        SDSchematic design;
        QString p = path("root.xml");
        QCOMPARE(design.readXml(p), 4);
        QVERIFY(design.cells.contains("abc"));
        QCOMPARE(design.designRules->designName, QStringLiteral("two"));
        QVERIFY(!design.loaded);

        writeFile(path("other.xml"), "<other/>");
        p = path("other.xml");
        QCOMPARE(SDSchematic().readXml(p), 0);
        p = path("missing.xml");
        QCOMPARE(SDSchematic().readXml(p), 0);
    }

    // A truncated or ill-formed file keeps what was read and records where reading stopped.
    void readErrorKept()
    {
        SDSchematic design;
        fillDesign(design);
        QVERIFY(design.writeXml(path("full.xml"), QString(), true));
        const QByteArray whole = fileContent(path("full.xml"));
        writeFile(path("cut.xml"), whole.left(whole.indexOf("<CIR name=\"sheet 2\"") + 40));
        SDSchematic cut;
        QString p = path("cut.xml");
        QCOMPARE(cut.readXml(p), 1);
        QCOMPARE(cut.cells.size(), 2);
        QVERIFY(cut.sheets.contains(1));
        QCOMPARE(cut.readErrorFile, p);
        QVERIFY(cut.readErrorLine > 1);
        QVERIFY(!cut.readErrorMessage.isEmpty());

        writeFile(path("bad.xml"), "<SDSCM sheets='1'>\n<LIB name='A'/>\n<LIB name='B'></SDSCM>");
        SDSchematic bad;
        p = path("bad.xml");
        bad.readXml(p);
        QCOMPARE(bad.readErrorLine, 3);
        QVERIFY(bad.cells.contains("A"));
    }

    // The sheet a reading error stops inside is named (what was read of it is kept); an error between sheets
    // or after them names none. So is the element under the root it stops inside: a list cut short is told
    // from one never reached. The instance data, which stand between the sheets and the lists, are whole
    // when read to their end or passed, also in a design that has none. Read in one pass and with the
    // machine's threads alike.
    void readErrorSheet_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("sheet"); // the sheet named, -1: none
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("element"); // the element under the root named
        QTest::addColumn<bool>("instanceWhole");
        SDSchematic design;
        fillDesign(design);
        QVERIFY(design.writeXml(path("whole.xml"), QString(), true));
        const QByteArray whole = fileContent(path("whole.xml"));
        const qsizetype sheet2 = whole.indexOf("<CIR name=\"sheet 2\"");
        const qsizetype sheet5 = whole.indexOf("<CIR name=\"sheet 5\"");
        const qsizetype compPages = whole.indexOf("<comppages");
        const qsizetype netPages = whole.indexOf("<netpages");
        QVERIFY(sheet2 > 0 && sheet5 > sheet2);
        QVERIFY(compPages > sheet5 && netPages > compPages);
        // Inside the second entry of the component list, inside the first of the net list.
        const qsizetype secondComp = whole.indexOf("<comp ", whole.indexOf("<comp ", compPages) + 1);
        const qsizetype firstNet = whole.indexOf("<net ", netPages);
        QVERIFY(secondComp > compPages && secondComp < netPages && firstNet > netPages);
        QTest::newRow("whole") << whole << -1 << false << QString() << true;
        QTest::newRow("cut in sheet 2") << whole.left(sheet2 + 300) << 2 << true << "CIR" << false;
        QTest::newRow("cut between sheets") << whole.left(sheet5) << -1 << true << QString() << false;
        QTest::newRow("ill-formed in sheet 5")
            << QByteArray(whole).insert(sheet5 + 200, "<a>") << 5 << true << "CIR" << false;
        QTest::newRow("cut after the sheets")
            << whole.left(whole.indexOf("<signallist")) << -1 << true << QString() << false;
        QTest::newRow("cut in the component list")
            << whole.left(secondComp + 5) << -1 << true << "comppages" << true;
        QTest::newRow("cut before the net list") << whole.left(netPages) << -1 << true << QString() << true;
        QTest::newRow("cut in the net list") << whole.left(firstNet + 5) << -1 << true << "netpages" << true;
        // Nothing stands after the sheets: the read reaches the end of the file, past where instance data
        // would stand.
        QVERIFY(whole.trimmed().endsWith("</SDSCM>"));
        QTest::newRow("ends after its sheets") << whole.left(whole.indexOf("<signallist")) + "</SDSCM>\n"
                                               << -1 << false << QString() << true;

        // The same design with instance data: three sheet entries.
        for (int n : {1, 2, 5}) {
            SDInstSheetInfo info;
            info.id = n;
            info.sheetnr = n;
            info.info = QStringLiteral("S%1").arg(n);
            design.instance.sheetlist.insert(n, info);
        }
        QVERIFY(design.writeXml(path("instance.xml"), QString(), true));
        const QByteArray withInstance = fileContent(path("instance.xml"));
        const qsizetype instance = withInstance.indexOf("<SDInstance");
        const qsizetype secondInfo =
            withInstance.indexOf("<sheetinfo", withInstance.indexOf("<sheetinfo") + 1);
        const qsizetype signalList = withInstance.indexOf("<signallist");
        QVERIFY(instance > withInstance.indexOf("<CIR name=\"sheet 5\""));
        QVERIFY(secondInfo > instance && signalList > secondInfo);
        QTest::newRow("cut before the instance data")
            << withInstance.left(instance) << -1 << true << QString() << false;
        QTest::newRow("cut in the instance data")
            << withInstance.left(secondInfo + 5) << -1 << true << "SDInstance" << false;
        QTest::newRow("cut after the instance data")
            << withInstance.left(signalList) << -1 << true << QString() << true;
    }
    void readErrorSheet()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, sheet);
        QFETCH(bool, error);
        QFETCH(QString, element);
        QFETCH(bool, instanceWhole);
        writeFile(path("errorsheet.xml"), content);
        for (int threads : {1, 0}) {
            SDSchematic::setReadThreads(threads);
            SDSchematic design;
            QString p = path("errorsheet.xml");
            QVERIFY(design.readXml(p) != 0);
            SDSchematic::setReadThreads(0);
            QCOMPARE(design.readErrorSheet, sheet);
            if (sheet >= 0)
                QVERIFY(design.sheets.contains(sheet));
            QCOMPARE(!design.readErrorMessage.isEmpty(), error);
            QCOMPARE(design.readErrorElement, element);
            QCOMPARE(design.instanceReadWhole, instanceWhole);
        }
    }

    // Every problem of a read comes back with its file, line and severity; the first reading error is also
    // kept in readError*.
    void diagnostics_data()
    {
        QTest::addColumn<QByteArray>("master"); // content of d.xml; empty: no such file
        QTest::addColumn<QByteArray>("sheet");  // content of sht002.xml; empty: no such file
        QTest::addColumn<QString>("open");      // the file readXml is given
        QTest::addColumn<int>("sheetNr");
        QTest::addColumn<QStringList>("files");   // diagnostics' files, in order
        QTest::addColumn<QList<qint64>>("lines"); // their lines
        QTest::addColumn<QList<int>>("severities");
        QTest::addColumn<bool>("readError"); // readError* filled

        const QByteArray good = "<SDSCM sheets='2'>\n<LIB name='A'/>\n</SDSCM>\n";
        const int error = SDDiagnostic::Error;
        const int warning = SDDiagnostic::Warning;
        QTest::newRow("clean") << good << QByteArray("<CIR name='d' sheetnr='2'/>") << "d.xml" << 2
                               << QStringList() << QList<qint64>() << QList<int>() << false;
        QTest::newRow("ill-formed master")
            << QByteArray("<SDSCM sheets='2'>\n<LIB name='A'>\n<LIB name='B'/>\n</SDSCM>") << QByteArray()
            << "d.xml" << 0 << QStringList({"d.xml"}) << QList<qint64>({4}) << QList<int>({error}) << true;
        QTest::newRow("truncated master")
            << QByteArray("<SDSCM sheets='2'>\n<LIB name='A'/>\n<LI") << QByteArray() << "d.xml" << 0
            << QStringList({"d.xml"}) << QList<qint64>({3}) << QList<int>({error}) << true;
        QTest::newRow("missing master")
            << QByteArray() << QByteArray() << "d.xml" << 0 << QStringList({"d.xml"}) << QList<qint64>({0})
            << QList<int>({error}) << false;
        QTest::newRow("no schematic")
            << QByteArray("<?xml version='1.0'?>\n<other/>") << QByteArray() << "d.xml" << 0
            << QStringList({"d.xml"}) << QList<qint64>({2}) << QList<int>({error}) << false;
        QTest::newRow("ill-formed sheet file")
            << good << QByteArray("<CIR name='d' sheetnr='2'>\n<PROP>\n</CIR>") << "d.xml" << 2
            << QStringList({"sht002.xml"}) << QList<qint64>({3}) << QList<int>({error}) << true;
        QTest::newRow("missing sheet file")
            << good << QByteArray() << "d.xml" << 2 << QStringList({"sht002.xml"}) << QList<qint64>({0})
            << QList<int>({warning}) << false;
        QTest::newRow("sheet file opened, both ill-formed")
            << QByteArray("<SDSCM sheets='2'>\n<LIB>\n</SDSCM>")
            << QByteArray("<CIR name='d' sheetnr='2'>\n\n<PROP>\n</CIR>") << "sht002.xml" << 0
            << QStringList({"d.xml", "sht002.xml"}) << QList<qint64>({3, 4}) << QList<int>({error, error})
            << true;
        QTest::newRow("sheet file naming a path")
            << QByteArray() << QByteArray("<CIR name='../d' sheetnr='2'/>") << "sht002.xml" << 0
            << QStringList({"sht002.xml"}) << QList<qint64>({1}) << QList<int>({error}) << false;
    }

    void diagnostics()
    {
        QFETCH(QByteArray, master);
        QFETCH(QByteArray, sheet);
        QFETCH(QString, open);
        QFETCH(int, sheetNr);
        QFETCH(QStringList, files);
        QFETCH(QList<qint64>, lines);
        QFETCH(QList<int>, severities);
        QFETCH(bool, readError);
        QTemporaryDir here;
        if (!master.isEmpty())
            writeFile(here.filePath("d.xml"), master);
        if (!sheet.isEmpty())
            writeFile(here.filePath("sht002.xml"), sheet);
        SDSchematic design;
        QString p = here.filePath(open);
        design.readXml(p, nullptr, sheetNr);
        QStringList gotFiles;
        QList<qint64> gotLines;
        QList<int> gotSeverities;
        for (const SDDiagnostic &d : std::as_const(design.readDiagnostics)) {
            gotFiles << QFileInfo(d.file).fileName();
            gotLines << d.line;
            gotSeverities << d.severity;
            QVERIFY2(!d.message.isEmpty(), qPrintable(d.file));
        }
        QCOMPARE(gotFiles, files);
        QCOMPARE(gotLines, lines);
        QCOMPARE(gotSeverities, severities);
        QCOMPARE(!design.readErrorMessage.isEmpty(), readError);
        if (readError) {
            const SDDiagnostic &first =
                *std::find_if(design.readDiagnostics.cbegin(), design.readDiagnostics.cend(),
                              [](const SDDiagnostic &d) { return d.line > 0; });
            QCOMPARE(design.readErrorFile, first.file);
            QCOMPARE(design.readErrorLine, first.line);
            QCOMPARE(design.readErrorMessage, first.message);
        }

        // A later read starts with no diagnostics of its own.
        writeFile(here.filePath("clean.xml"), "<SDSCM sheets='1'/>");
        p = here.filePath("clean.xml");
        design.readXml(p);
        QVERIFY(design.readDiagnostics.isEmpty());
    }

    // A failed save reports false with the system's reason (a sheet file's led by its name) and leaves the
    // earlier file as it was.
    void failedSave()
    {
        SDSchematic design;
        fillDesign(design);
        QString error;
        QVERIFY(!design.writeXml(path("no/such/dir/x.xml"), QString(), true, {}, &error));
        QVERIFY(!QFile::exists(path("no/such/dir/x.xml")));
        QVERIFY2(namesReason(error), qPrintable(error));

        // A directory in the place of one sheet file: the result is false and nothing is switched over, so
        // no part of the new design replaces the old one; no temporary is left.
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir("sht002.xml"));
        error.clear();
        QVERIFY(!design.writeXml(here.filePath("d.xml"), QString(), false, {}, &error));
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList());
        QVERIFY2(error.startsWith("sht002.xml: ") && namesReason(error.mid(12)), qPrintable(error));
    }

    // A full disk or a device that fails while writing: false, and the earlier design stays whole.
    void saveOnFailingDevice_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::addColumn<int>("keep");   // bytes left free on the small file system
        QTest::addColumn<int>("copies"); // of a component on each sheet of the new design
        QTest::newRow("inline, disk full") << true << 0 << 40;
        QTest::newRow("inline, 16 KB free") << true << 16384 << 40;
        QTest::newRow("sheet files, disk full") << false << 0 << 40;
        QTest::newRow("sheet files, 16 KB free") << false << 16384 << 40;
        // A file of more than one output block: the bytes counted are those of the whole file, not only
        // those of the blocks that went out before the write failed.
        QTest::newRow("inline, file over 1 MiB, disk full") << true << 0 << 2000;
    }
    void saveOnFailingDevice()
    {
        QFETCH(bool, inlineSheets);
        QFETCH(int, keep);
        QFETCH(int, copies);
        SDSchematic old = bigDesign(QStringLiteral("old"), 2, 1);
        SDSchematic next = bigDesign(QStringLiteral("new"), 3, copies);

        // Writes past 4 KB fail (the file-size limit stands for a device that fails). A write cut short sets
        // no reason of its own: the save tells how much of the file (the first one past the limit) went out.
        {
            QTemporaryDir whole;
            QVERIFY(save(next, whole.filePath("d.xml"), inlineSheets));
            if (copies > 1000)
                QVERIFY(QFileInfo(whole.filePath("d.xml")).size() > (qint64(1) << 20));
            QTemporaryDir here;
            const QString file = here.filePath("d.xml");
            QVERIFY(save(old, file, inlineSheets));
            const QMap<QString, QByteArray> before = directoryContent(here.path());
            bool saved = true;
            QString error;
            {
                FileSizeLimit limit(4096);
                saved = save(next, file, inlineSheets, &error);
            }
            QVERIFY(!saved);
            QCOMPARE(directoryContent(here.path()), before);
            expectDesign(file, QStringLiteral("old"), 2);
            static const QRegularExpression told(
                QStringLiteral("^(?:(sht\\d+\\.xml): )?only (\\d+) of (\\d+) bytes could be written"));
            const QRegularExpressionMatch match = told.match(error);
            QVERIFY2(match.hasMatch(), qPrintable(error));
            const QString failed = match.captured(1).isEmpty() ? QStringLiteral("d.xml") : match.captured(1);
            QCOMPARE(match.captured(3).toLongLong(), QFileInfo(whole.filePath(failed)).size());
            QVERIFY(match.captured(2).toLongLong() <= 4096);
        }

        SmallFileSystem disk;
        if (!disk.ok())
            QSKIP("A small tmpfs cannot be mounted here (needs root); the full-disk case is not run");
        const QString file = disk.filePath("d.xml");
        QVERIFY(save(old, file, inlineSheets));
        disk.fill(keep);
        QMap<QString, QByteArray> before = directoryContent(QFileInfo(file).path());
        QString error;
        QVERIFY(!save(next, file, inlineSheets, &error));
        QVERIFY2(namesReason(error), qPrintable(error));
        QCOMPARE(directoryContent(QFileInfo(file).path()), before);
        expectDesign(file, QStringLiteral("old"), 2);
    }

    // The system may fail the sync or the close of a finished file (a network share, a quota, a failing disk)
    // after every write went through: the save fails with the system's reason and every old file stays. A
    // sheet-file save of sheets 1 to 3 finishes the master, the three sheet files and the switch record, in
    // that order.
    void finishFailure_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("first"); // the failing call
        QTest::newRow("inline, sync EIO") << true << int(FailingFinish::Sync) << EIO << 1;
        QTest::newRow("inline, sync ENOSPC") << true << int(FailingFinish::Sync) << ENOSPC << 1;
        QTest::newRow("inline, close EDQUOT") << true << int(FailingFinish::Close) << EDQUOT << 1;
        QTest::newRow("inline, rename EIO") << true << int(FailingFinish::Rename) << EIO << 1;
        QTest::newRow("sheet files, master's sync") << false << int(FailingFinish::Sync) << EIO << 1;
        QTest::newRow("sheet files, a sheet file's close") << false << int(FailingFinish::Close) << EIO << 3;
        QTest::newRow("sheet files, a sheet file's rename")
            << false << int(FailingFinish::Rename) << EIO << 3;
        QTest::newRow("sheet files, switch record's sync")
            << false << int(FailingFinish::Sync) << EDQUOT << 5;
    }
    void finishFailure()
    {
        QFETCH(bool, inlineSheets);
        QFETCH(int, step);
        QFETCH(int, code);
        QFETCH(int, first);
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, inlineSheets));
        const QMap<QString, QByteArray> before = directoryContent(here.path());
        QString error;
        bool saved = true;
        {
            FailingFinish failing(FailingFinish::Step(step), code, first);
            saved = save(bigDesign(QStringLiteral("new"), 3, 1), file, inlineSheets, &error);
            QCOMPARE(failing.made(), first);
        }
        QVERIFY(!saved);
        QVERIFY2(error.endsWith(qt_error_string(code)), qPrintable(error));
        QCOMPARE(directoryContent(here.path()), before);
        expectDesign(file, QStringLiteral("old"), 2);
        // The next save goes through.
        QVERIFY(save(bigDesign(QStringLiteral("new"), 3, 1), file, inlineSheets));
        expectDesign(file, QStringLiteral("new"), 3);
    }

    // The switch of a sheet-file save of sheets 1 to 3 renames sht001.xml, sht002.xml, sht003.xml and the
    // master, after the renames that give the master, the three sheet files and the switch record their
    // pending names (5). A rename of the switch that fails once puts back the files switched before it: the
    // folder is as before and the earlier design opens. Where renames keep failing, the files cannot all be
    // put back: the record and the pending files stay, the message says so, and the next open completes the
    // new design. Either way an open finds one design whole. The put-back of d.xml's failure moves sht003.xml
    // (rename 10), then sht002.xml and its kept file (11, 12); the switch first removes a stale kept file of
    // each of the four (unlinks 1 to 4), then links them (links 1 to 4), and removes its record (unlink 5)
    // before the pending files. A file system without second links can put nothing back, but nothing
    // switched needs none.
    void switchRenameFailure_data()
    {
        QTest::addColumn<int>("first"); // the failing rename
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("failedFile");
        QTest::addColumn<bool>("putBack");
        QTest::addColumn<QList<QList<int>>>("alsoFailing"); // step, first, times: with EIO
        QTest::addColumn<bool>("staleKept");                // kept files of an earlier switch beside the set
        const QStringList files = {"sht001.xml", "sht002.xml", "sht003.xml", "d.xml"};
        const int codes[] = {EIO, ENOSPC, EDQUOT, EIO};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("%s fails once", qPrintable(files.at(i)))
                << 6 + i << 1 << codes[i] << files.at(i) << true << QList<QList<int>>() << false;
        }
        QTest::newRow("sht001.xml fails for good")
            << 6 << INT_MAX << EIO << files.at(0) << true << QList<QList<int>>() << false;
        for (int i = 1; i < 4; ++i) {
            QTest::addRow("%s fails for good", qPrintable(files.at(i)))
                << 6 + i << INT_MAX << EIO << files.at(i) << false << QList<QList<int>>() << false;
        }
        const QList<int> noLinks = {FailingFinish::Link, 1, INT_MAX};
        QTest::newRow("no second links, sht001.xml fails once")
            << 6 << 1 << EIO << files.at(0) << true << QList<QList<int>>{noLinks} << false;
        QTest::newRow("no second links, sht002.xml fails once")
            << 7 << 1 << EIO << files.at(1) << false << QList<QList<int>>{noLinks} << false;
        QTest::newRow("sht002.xml not kept, d.xml fails once")
            << 9 << 1 << EIO << files.at(3) << false << QList<QList<int>>{{FailingFinish::Link, 2, 1}}
            << false;
        QTest::newRow("stale kept files, d.xml fails once")
            << 9 << 1 << EIO << files.at(3) << true << QList<QList<int>>() << true;
        QTest::newRow("put-back's first step fails, d.xml fails once")
            << 9 << 1 << EIO << files.at(3) << false << QList<QList<int>>{{FailingFinish::Rename, 11, 1}}
            << false;
        QTest::newRow("put-back's second step fails, d.xml fails once")
            << 9 << 1 << EIO << files.at(3) << false << QList<QList<int>>{{FailingFinish::Rename, 12, 1}}
            << false;
        QTest::newRow("put back, its record not removed")
            << 9 << 1 << EIO << files.at(3) << false << QList<QList<int>>{{FailingFinish::Unlink, 5, 1}}
            << false;
    }
    void switchRenameFailure()
    {
        QFETCH(int, first);
        QFETCH(int, times);
        QFETCH(int, code);
        QFETCH(QString, failedFile);
        QFETCH(bool, putBack);
        QFETCH(QList<QList<int>>, alsoFailing);
        QFETCH(bool, staleKept);
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        const QMap<QString, QByteArray> before = directoryContent(here.path());
        if (staleKept) {
            for (const char *name : {"sht001.xml.kept", "d.xml.kept"})
                writeFile(here.filePath(name), "stale");
        }
        QString error;
        bool saved = true;
        {
            FailingFinish failing(FailingFinish::Rename, code, first, times);
            for (const QList<int> &also : std::as_const(alsoFailing))
                failing.alsoFail(FailingFinish::Step(also.at(0)), EIO, also.at(1), also.at(2));
            saved = save(bigDesign(QStringLiteral("new"), 3, 1), file, false, &error);
            QVERIFY(failing.made() >= first);
        }
        QVERIFY(!saved);
        QVERIFY2(error.startsWith(failedFile + ": " + qt_error_string(code) + "; "), qPrintable(error));
        const QStringList left = QDir(here.path()).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files);
        if (putBack) {
            QVERIFY2(error.endsWith("the files from before the save were put back"), qPrintable(error));
            QCOMPARE(directoryContent(here.path()), before);
            expectDesign(file, QStringLiteral("old"), 2);
        } else {
            QVERIFY2(error.endsWith("switched over when the design is next opened or saved"),
                     qPrintable(error));
            QVERIFY(left.contains("d.xml.switch"));
            expectDesign(file, QStringLiteral("new"), 3);
            QCOMPARE(QDir(here.path()).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files),
                     QStringList());
        }
        // The next save goes through, and leaves nothing beside the set.
        QVERIFY(save(bigDesign(QStringLiteral("next"), 3, 1), file, false));
        expectDesign(file, QStringLiteral("next"), 3);
        QCOMPARE(QDir(here.path()).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files), QStringList());
    }

    // A failed rename while an open finishes a stopped switch leaves the record, so that a later open
    // finishes it.
    void finishSwitchRetried()
    {
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(!save(bigDesign(QStringLiteral("new"), 3, 1), file, false));
        }
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 2, 1);
            sdsave::finishSwitch(file);
            QCOMPARE(failing.made(), 3);
        }
        QVERIFY(QFileInfo::exists(file + ".switch"));
        expectDesign(file, QStringLiteral("new"), 3);
        QVERIFY(!QFileInfo::exists(file + ".switch"));
    }

    // A switch that kept its record, where the next open cannot rename either (a read-only share, a disk that
    // keeps failing): the open shows the design that save wrote, whole, each file read from where the switch
    // left it, by every reader of a master and also for sheets read when shown or all at once; it says so and
    // changes nothing on disk. A save meanwhile refuses before it writes anything, so that nothing the record
    // needs is lost; once the fault is gone the next open finishes the switch. The windows are of failing
    // renames: first, times.
    void unfinishedSwitch_data()
    {
        QTest::addColumn<int>("first");                    // the first sheet; sheet 0 stands in the master
        QTest::addColumn<QList<QList<int>>>("saveFault");  // the switch that keeps its record
        QTest::addColumn<QList<QList<int>>>("openFault");  // the open
        QTest::addColumn<QList<QList<int>>>("againFault"); // the next save
        const QList<QList<int>> forGood = {{1, INT_MAX}};
        QTest::newRow("sht002.xml not switched")
            << 1 << QList<QList<int>>{{7, INT_MAX}} << forGood << forGood;
        // sht003.xml fails, the put-back moves sht002.xml back and cannot give its kept file the name again;
        // the open's second rename fails and its first is undone.
        QTest::newRow("put-back stopped, the open's second rename fails")
            << 1 << QList<QList<int>>{{8, 1}, {10, INT_MAX}} << QList<QList<int>>{{2, 1}, {4, INT_MAX}}
            << forGood;
        QTest::newRow("the master not switched")
            << 1 << QList<QList<int>>{{9, INT_MAX}} << forGood << forGood;
        // The finish of the open, and that of the next save, gives sht002.xml its new content and fails at
        // sht003.xml: sht002.xml's new content goes back under its pending name and the earlier file takes
        // its name again.
        const QList<QList<int>> second = {{2, 1}, {4, INT_MAX}};
        QTest::newRow("an open's and a save's second rename fail")
            << 1 << QList<QList<int>>{{7, INT_MAX}} << second << second;
        // Sheet 0 stands in the master: the switch renames sht001.xml, sht002.xml and d.xml (renames 5 to 7).
        QTest::newRow("sheet 0 in the master, sht002.xml not switched")
            << 0 << QList<QList<int>>{{6, INT_MAX}} << forGood << forGood;
    }
    void unfinishedSwitch()
    {
        QFETCH(int, first);
        QFETCH(QList<QList<int>>, saveFault);
        QFETCH(QList<QList<int>>, openFault);
        QFETCH(QList<QList<int>>, againFault);
        const auto failing = [](const QList<QList<int>> &windows) {
            auto fault = std::make_unique<FailingFinish>(FailingFinish::Rename, EIO, windows.first().at(0),
                                                         windows.first().at(1));
            for (qsizetype i = 1; i < windows.size(); ++i)
                fault->alsoFail(FailingFinish::Rename, EIO, windows.at(i).at(0), windows.at(i).at(1));
            return fault;
        };
        const QList<int> numbers = {first, first + 1, first + 2};
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        {
            const auto fault = failing(saveFault);
            QString error;
            QVERIFY(!save(bigDesign(QStringLiteral("new"), 3, 1, first), file, false, &error));
            QVERIFY2(error.endsWith("switched over when the design is next opened or saved"),
                     qPrintable(error));
        }
        const QMap<QString, QByteArray> before = directoryContent(here.path());
        {
            const auto fault = failing(openFault);
            // The master read in parallel, in one pass by the plain reader, and by the stream reader.
            const auto readers = qScopeGuard([] {
                SDSchematic::setReadThreads(0);
                sdxml::setOwnReading(true);
            });
            for (const int reader : {0, 1, 2}) {
                SDSchematic::setReadThreads(reader == 0 ? 2 : 1);
                sdxml::setOwnReading(reader != 2);
                SDSchematic design;
                QString p = file;
                QCOMPARE(design.readXml(p), first);
                QCOMPARE(p, file);
                QCOMPARE(design.name, QStringLiteral("new"));
                QCOMPARE(design.sheetNumbers, numbers);
                static const QRegularExpression told(QStringLiteral("^(sht00[1-3]|d)\\.xml: ") +
                                                     QRegularExpression::escape(qt_error_string(EIO)) + '$');
                QVERIFY2(told.match(design.unfinishedSave).hasMatch(), qPrintable(design.unfinishedSave));
                QCOMPARE(design.readDiagnostics.size(), 1);
                QCOMPARE(design.readDiagnostics.first().file, file);
                QCOMPARE(design.readDiagnostics.first().severity, SDDiagnostic::Warning);
                QVERIFY(design.readDiagnostics.first().message.startsWith(
                    "the last save was not finished: " + design.unfinishedSave + "; "));
                // Sheet 0 is fetched from the master.
                if (first == 0) {
                    QCOMPARE(design.sheets.value(0).name, QStringLiteral("new 0"));
                    design.sheets.clear();
                    design.readSheetFile(file, 0);
                    QCOMPARE(design.sheets.value(0).name, QStringLiteral("new 0"));
                }
            }
            // Sheets read when shown, each into a design of its own, and all at once into one.
            SDSchematic all;
            for (const int n : numbers) {
                SDSchematic fetched;
                QString p = file;
                QCOMPARE(fetched.readXml(p, nullptr, n, true), n);
                QCOMPARE(fetched.sheets.value(n).name, QStringLiteral("new %1").arg(n));
                QVERIFY(!fetched.unfinishedSave.isEmpty());
                p = file;
                all.readXml(p, nullptr, n, false);
            }
            QCOMPARE(all.sheets.size(), 3);
            for (const int n : numbers)
                QCOMPARE(all.sheets.value(n).name, QStringLiteral("new %1").arg(n));
            QCOMPARE(directoryContent(here.path()), before);
        }
        {
            const auto fault = failing(againFault);
            QString error;
            QVERIFY(!save(bigDesign(QStringLiteral("next"), 3, 1), file, false, &error));
            QVERIFY2(error.startsWith("d.xml: an earlier save could not be finished: ") &&
                         error.endsWith(qt_error_string(EIO) + "; nothing was written"),
                     qPrintable(error));
            QVERIFY(!save(bigDesign(QStringLiteral("next"), 3, 1), file, true));
        }
        QCOMPARE(directoryContent(here.path()), before);
        // Without the fault the open finishes the switch.
        SDSchematic finished;
        QString p = file;
        QCOMPARE(finished.readXml(p), first);
        QVERIFY(finished.unfinishedSave.isEmpty());
        QVERIFY(finished.readDiagnostics.isEmpty());
        QCOMPARE(finished.name, QStringLiteral("new"));
        for (const int n : numbers) {
            SDSchematic fetched;
            p = file;
            fetched.readXml(p, nullptr, n, true);
            QCOMPARE(fetched.sheets.value(n).name, QStringLiteral("new %1").arg(n));
        }
        QCOMPARE(QDir(here.path()).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files), QStringList());
    }

    // A save holds its set's lock from the moment its switch record has its name until it is gone: an open,
    // a sheet read when shown or another save meanwhile waits for the switch to end (a user who may not write
    // the folder too, who takes the lock through a descriptor open for reading), then finds one design whole;
    // the save goes on as if alone. The save stops between its renames (onto sht002.xml), or as it removes
    // its record, with the pending files of a save that never switched beside the set: a lock had on a record
    // removed meanwhile is taken again on what is there now.
    void switchMeanwhile_data()
    {
        QTest::addColumn<QString>("other");   // open, fetch, save or nobody (an open by another user)
        QTest::addColumn<QByteArray>("stop"); // the name whose rename, or removal, stops the save
        QTest::newRow("an open, the save between its renames") << "open" << QByteArray("/sht002.xml");
        QTest::newRow("a sheet read, the save between its renames") << "fetch" << QByteArray("/sht002.xml");
        QTest::newRow("a second save, the save between its renames") << "save" << QByteArray("/sht002.xml");
        QTest::newRow("an open by a user who may not write, the save between its renames")
            << "nobody" << QByteArray("/sht002.xml");
        QTest::newRow("an open, the save removing its record, stray pending files")
            << "open" << QByteArray("/d.xml.switch");
    }
    void switchMeanwhile()
    {
        QFETCH(QString, other);
        QFETCH(QByteArray, stop);
        const passwd *nobody = ::getpwnam("nobody");
        if (other == "nobody" && (::geteuid() != 0 || !nobody))
            QSKIP("runs as root, with a user nobody");
        QTemporaryDir here;
        // Anyone may read the folder and the set; only its owner may write. The child that opens the design
        // as another user is run from there, where that user may run it.
        QVERIFY(QFile::setPermissions(here.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther));
        const QString child = here.filePath("sdxmlsavechild");
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/sdxmlsavechild", child));
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        QTemporaryDir elsewhere;
        const QStringList names = {"sht001.xml", "sht002.xml", "sht003.xml", "d.xml"};
        QVERIFY(save(bigDesign(QStringLiteral("stray"), 3, 1), elsewhere.filePath("d.xml"), false));

        StoppedSwitch stopped(stop, stop.endsWith(".switch"));
        QString saveError;
        bool saved = false;
        const std::unique_ptr<QThread> saving(QThread::create(
            [&] { saved = save(bigDesign(QStringLiteral("new"), 3, 1), file, false, &saveError); }));
        saving->start();
        // However the test ends, the save goes on to its end, and so does the other reader or writer.
        const auto savingEnds = qScopeGuard([&] {
            stopped.resume();
            saving->wait();
        });
        QVERIFY(stopped.waitStopped());
        if (stop.endsWith(".switch")) {
            for (const QString &name : names)
                QVERIFY(QFile::copy(elsewhere.filePath(name), here.filePath(name + ".new")));
        }
        // What the other reader or writer found: the design's name, its sheets' names and why its save was
        // not finished; or whether it saved.
        QString found;
        std::atomic<bool> done{false};
        const std::unique_ptr<QThread> meanwhile(QThread::create([&] {
            if (other == "save") {
                found = save(bigDesign(QStringLiteral("next"), 3, 1), file, false) ? "saved" : "not saved";
            } else if (other == "fetch") {
                SDSchematic fetched;
                QString p = file;
                fetched.readXml(p, nullptr, 2, true);
                found = fetched.sheets.value(2).name + '|' + fetched.unfinishedSave;
            } else if (other == "open") {
                SDSchematic design;
                QString p = file;
                design.readXml(p);
                QStringList sheets;
                for (const int n : std::as_const(design.sheetNumbers)) {
                    SDSchematic fetched;
                    p = file;
                    fetched.readXml(p, nullptr, n, true);
                    sheets.append(fetched.sheets.value(n).name);
                }
                found = QStringList{design.name, sheets.join(','), design.unfinishedSave}.join('|');
            }
            done = true;
        }));
        const auto meanwhileEnds = qScopeGuard([&] {
            stopped.resume();
            meanwhile->wait();
        });
        QProcess opening;
        if (other == "nobody") {
            const uid_t userId = nobody->pw_uid;
            const gid_t groupId = nobody->pw_gid;
            // A sanitizer's leak check in the child would read files of this user's: it is not what is
            // tested.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("LSAN_OPTIONS");
            environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
            opening.setProcessEnvironment(environment);
            opening.setChildProcessModifier([userId, groupId] {
                if (!becomeUser(userId, groupId))
                    ::_exit(3);
            });
            opening.start(child, {"--open", file});
            QVERIFY(opening.waitForStarted());
            // It waits for the switch to end.
            QVERIFY(!opening.waitForFinished(300));
        } else {
            meanwhile->start();
            QThread::msleep(300);
            QVERIFY(!done);
        }
        stopped.resume();
        QVERIFY(saving->wait(20000));
        QVERIFY2(saved, qPrintable(saveError));
        if (other == "nobody") {
            QVERIFY(opening.waitForFinished(20000));
            QCOMPARE(opening.exitCode(), 0);
            found = QString::fromUtf8(opening.readAllStandardOutput());
        } else {
            QVERIFY(meanwhile->wait(20000));
        }
        const QString tag = other == "save" ? "next" : "new";
        if (other == "save")
            QCOMPARE(found, QStringLiteral("saved"));
        else if (other == "fetch")
            QCOMPARE(found, QStringLiteral("new 2|"));
        else
            QCOMPARE(found, QStringLiteral("new|new 1,new 2,new 3|"));
        expectDesign(file, tag, 3);
        QCOMPARE(QDir(here.path()).entryList({"*.switch", "*.kept"}, QDir::Files), QStringList());
    }

    // Sheets read at once on several threads (as they are read ahead) while every finish of a kept switch
    // renames sht002.xml and sht003.xml, fails at the master and puts them back: a read of a file under its
    // pending name holds the switch's lock shared, so that no finish moves the file while it is read.
    void unfinishedSwitchReadInThreads()
    {
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(!save(bigDesign(QStringLiteral("new"), 3, 1), file, false));
        }
        const auto previous = sdsave::systemCalls().rename;
        const auto restore = qScopeGuard([previous] { sdsave::systemCalls().rename = previous; });
        sdsave::systemCalls().rename = [](const char *from, const char *to) {
            if (!QByteArray(to).endsWith("/d.xml"))
                return std::rename(from, to);
            QThread::usleep(300);
            errno = EIO;
            return -1;
        };
        std::atomic<int> wrong{0};
        std::vector<std::unique_ptr<QThread>> readers;
        for (int t = 0; t < 4; ++t) {
            readers.emplace_back(QThread::create([&] {
                for (int round = 0; round < 20; ++round) {
                    for (int n = 1; n <= 3; ++n) {
                        SDSchematic fetched;
                        QString p = file;
                        fetched.readXml(p, nullptr, n, true);
                        if (fetched.sheets.value(n).name != QStringLiteral("new %1").arg(n))
                            ++wrong;
                    }
                }
            }));
            readers.back()->start();
        }
        for (const auto &reader : readers)
            QVERIFY(reader->wait(60000));
        QCOMPARE(wrong.load(), 0);
    }

    // A record that could not be removed after its switch went through (a disk that keeps failing one name,
    // a share that will not delete a file) names nothing pending, and an open reads the design whole. The
    // next save refuses before it writes anything, in either layout: were it to fail part way, the record
    // would complete its files with the earlier save's. Once the record can go, saves go through.
    void switchRecordNotRemoved()
    {
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        {
            // The switch of sheets 1 to 3 removes stale kept files (unlinks 1 to 4), the kept files (5 to 8),
            // then its record (9).
            FailingFinish failing(FailingFinish::Unlink, EIO, 9);
            QVERIFY(save(bigDesign(QStringLiteral("new"), 3, 1), file, false));
            QVERIFY(QFileInfo::exists(file + ".switch"));
            const QMap<QString, QByteArray> before = directoryContent(here.path());
            for (const bool inlineSheets : {false, true}) {
                QString error;
                QVERIFY(!save(bigDesign(QStringLiteral("next"), 1, 1), file, inlineSheets, &error));
                QCOMPARE(error, "d.xml: an earlier save could not be finished: d.xml.switch: " +
                                    qt_error_string(EIO) + "; nothing was written");
            }
            QCOMPARE(directoryContent(here.path()), before);
            expectDesign(file, QStringLiteral("new"), 3);
        }
        QVERIFY(save(bigDesign(QStringLiteral("next"), 1, 1), file, false));
        expectDesign(file, QStringLiteral("next"), 1);
        QCOMPARE(QDir(here.path()).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files), QStringList());
    }

    // A switch record the opener may not read leaves unknown which files hold the design: the open fails and
    // says why, a sheet read when shown gets nothing and a save writes nothing, unless no file stands under a
    // pending name: the switch went through (its record could not be removed), so the design opens whole, the
    // record goes where the folder lets it, and a save goes through.
    void unreadableSwitchRecord_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("the switch kept, new files pending") << true;
        QTest::newRow("nothing pending") << false;
    }
    void unreadableSwitchRecord()
    {
        QFETCH(bool, pending);
        const passwd *nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || !nobody)
            QSKIP("runs as root, with a user nobody");
        QTemporaryDir here;
        QVERIFY(QFile::setPermissions(here.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::WriteOther |
                                                       QFile::ExeOther));
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(!save(bigDesign(QStringLiteral("new"), 3, 1), file, false));
        }
        if (!pending) {
            const QByteArray record = fileContent(file + ".switch");
            expectDesign(file, QStringLiteral("new"), 3);
            writeFile(file + ".switch", record);
        }
        // The set is another user's to write too; the record is its owner's alone.
        for (const QString &name : QDir(here.path()).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(here.filePath(name), QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ReadOther | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(file + ".switch", QFile::ReadOwner | QFile::WriteOwner));
        const QMap<QString, QByteArray> before = directoryContent(here.path());
        const uid_t userId = nobody->pw_uid;
        const gid_t groupId = nobody->pw_gid;
        const int result = inChild([&] {
            if (!becomeUser(userId, groupId))
                return 10;
            SDSchematic design;
            QString p = file;
            const int first = design.readXml(p);
            const bool recordLeft = QFileInfo::exists(file + ".switch");
            SDSchematic fetched;
            QString f = file;
            fetched.readXml(f, nullptr, 2, true);
            QString error;
            const bool saved = save(bigDesign(QStringLiteral("next"), 1, 1), file, false, &error);
            if (!pending)
                return first == 1 && design.name == "new" && design.readDiagnostics.isEmpty() &&
                               !recordLeft && fetched.sheets.value(2).name == "new 2" && saved
                           ? 0
                           : 11;
            const QString told =
                "the last save was not finished and its record cannot be read: d.xml.switch: " +
                qt_error_string(EACCES);
            if (first != 0 || !design.saveRecordUnreadable || design.readDiagnostics.size() != 1 ||
                design.readDiagnostics.first().message != told || design.readDiagnostics.first().file != file)
                return 12;
            if (!fetched.sheets.isEmpty() || !fetched.saveRecordUnreadable)
                return 13;
            return !saved && error == "d.xml: an earlier save could not be finished: d.xml.switch: " +
                                          qt_error_string(EACCES) + "; nothing was written"
                       ? 0
                       : 14;
        });
        QCOMPARE(result, 0);
        if (pending) {
            QCOMPARE(directoryContent(here.path()), before);
        } else {
            expectDesign(file, QStringLiteral("next"), 1);
            QCOMPARE(QDir(here.path()).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files),
                     QStringList());
        }
    }

    // The record of a switch holds any name a file may have, a backslash, a line feed or a carriage return
    // at its end among them, and gives it back as it is: the next open finishes the switch it kept.
    void switchRecordNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("backslash") << "a\\b.xml";
        QTest::newRow("backslash and n") << "a\\n.xml";
        QTest::newRow("line feed") << "a\nb.xml";
        QTest::newRow("carriage return at the end") << "ab.xml\r";
    }
    void switchRecordNames()
    {
        QFETCH(QString, name);
        QTemporaryDir here;
        const QString file = here.filePath(name);
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(!save(bigDesign(QStringLiteral("new"), 3, 1), file, false));
        }
        QVERIFY(QFileInfo::exists(file + ".switch"));
        expectDesign(file, QStringLiteral("new"), 3);
        QCOMPARE(QDir(here.path()).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files), QStringList());
    }

    // A sheet file that is a link (a sheet kept with another file) is written at the end of its links, in the
    // set's folder, and the link stays; one whose links lead out of the folder is refused before anything is
    // written, with the reason, as is a loop.
    void linkedSheetFiles_data()
    {
        QTest::addColumn<QString>("target");  // what sht002.xml links to
        QTest::addColumn<QString>("refusal"); // the reason of a refusal; empty when saved
        QTest::newRow("a file beside it") << "shared.xml" << QString();
        QTest::newRow("a file beside it, through ./") << "./shared.xml" << QString();
        QTest::newRow("another folder") << "../other/shared.xml"
                                        << "sht002.xml: it is a link into another folder (";
        QTest::newRow("a loop") << "sht002.xml"
                                << "sht002.xml: " + qt_error_string(ELOOP);
    }
    void linkedSheetFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir("set") && QDir(here.path()).mkdir("other"));
        const QString file = here.filePath("set/d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        const QString shared = QFileInfo(here.filePath("set/" + target)).absoluteFilePath();
        if (!target.contains("sht002"))
            QVERIFY(QFile::rename(here.filePath("set/sht002.xml"), shared));
        else
            QVERIFY(QFile::remove(here.filePath("set/sht002.xml")));
        QVERIFY(::symlink(QFile::encodeName(target).constData(),
                          QFile::encodeName(here.filePath("set/sht002.xml")).constData()) == 0);
        const QMap<QString, QByteArray> before = directoryContent(here.filePath("set"));
        const QMap<QString, QByteArray> beforeOther = directoryContent(here.filePath("other"));
        QString error;
        const bool saved = save(bigDesign(QStringLiteral("new"), 3, 1), file, false, &error);
        QVERIFY(QFileInfo(here.filePath("set/sht002.xml")).isSymLink());
        if (!refusal.isEmpty()) {
            QVERIFY(!saved);
            QVERIFY2(error.startsWith(refusal), qPrintable(error));
            QCOMPARE(directoryContent(here.filePath("set")), before);
            QCOMPARE(directoryContent(here.filePath("other")), beforeOther);
            return;
        }
        QVERIFY2(saved, qPrintable(error));
        expectDesign(file, QStringLiteral("new"), 3);
        QVERIFY(fileContent(shared).contains("new 2"));
        // A save stopped at the linked file's rename is finished, or read where it left it, through the link.
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(!save(bigDesign(QStringLiteral("next"), 3, 1), file, false));
        }
        {
            FailingFinish failing(FailingFinish::Rename, EIO);
            expectDesign(file, QStringLiteral("next"), 3);
        }
        expectDesign(file, QStringLiteral("next"), 3);
        QVERIFY(QFileInfo(here.filePath("set/sht002.xml")).isSymLink());
        QCOMPARE(QDir(here.filePath("set")).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files),
                 QStringList());
    }

    // A design opened through one of its sheet files (whose sheets name their master, d.xml) is read with its
    // master's switch: where the switch was kept and cannot be finished, the master and every sheet read
    // later through the sheet file's path come from where the switch left them, also through a sheet file
    // already switched; where a save is switching the set, the open waits for it.
    void sheetFileOpenedDirectly_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("meanwhile"); // a save switches the set as it is opened
        QTest::newRow("switch kept, through sht001.xml (switched)") << "sht001.xml" << false;
        QTest::newRow("switch kept, through sht002.xml (not switched)") << "sht002.xml" << false;
        QTest::newRow("a save meanwhile, through sht002.xml") << "sht002.xml" << true;
    }
    void sheetFileOpenedDirectly()
    {
        QFETCH(QString, opened);
        QFETCH(bool, meanwhile);
        // Sheets named after their master; the two designs differ in their sheets' components.
        const auto design = [](int sheets, int copies) {
            SDSchematic d = bigDesign(QStringLiteral("d"), sheets, copies);
            for (SDSheet &sheet : d.sheets)
                sheet.name = QStringLiteral("d");
            return d;
        };
        const SDSchematic fresh = design(3, 4);
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        const QString sheetFile = here.filePath(opened);
        QVERIFY(design(2, 1).writeXml(file, "old", false));
        // The design read through the sheet file, and each of its sheets read later through that path.
        const auto openThrough = [&](SDSchematic &read, QList<qsizetype> &components) {
            QString p = sheetFile;
            const int shown = read.readXml(p);
            if (p != file || shown != opened.mid(3, 3).toInt())
                return;
            for (const int n : std::as_const(read.sheetNumbers)) {
                SDSchematic fetched;
                p = sheetFile;
                fetched.readXml(p, nullptr, n, true);
                components.append(fetched.sheets.value(n).components.size());
            }
        };
        QList<qsizetype> expected;
        for (const int n : {1, 2, 3})
            expected.append(fresh.sheets.value(n).components.size());
        SDSchematic read;
        QList<qsizetype> components;
        if (!meanwhile) {
            {
                FailingFinish failing(FailingFinish::Rename, EIO, 7);
                QVERIFY(!SDSchematic(fresh).writeXml(file, "new", false));
            }
            FailingFinish failing(FailingFinish::Rename, EIO);
            openThrough(read, components);
            QVERIFY(!read.unfinishedSave.isEmpty());
        } else {
            StoppedSwitch stopped("/sht002.xml", false);
            bool saved = false;
            const std::unique_ptr<QThread> saving(
                QThread::create([&] { saved = SDSchematic(fresh).writeXml(file, "new", false); }));
            saving->start();
            // However the test ends, the save and the open go on to their ends.
            const auto savingEnds = qScopeGuard([&] {
                stopped.resume();
                saving->wait();
            });
            QVERIFY(stopped.waitStopped());
            const std::unique_ptr<QThread> opening(QThread::create([&] { openThrough(read, components); }));
            const auto openingEnds = qScopeGuard([&] {
                stopped.resume();
                opening->wait();
            });
            opening->start();
            QVERIFY(!opening->wait(300));
            stopped.resume();
            QVERIFY(saving->wait(20000) && opening->wait(20000));
            QVERIFY(saved);
            QVERIFY(read.unfinishedSave.isEmpty());
        }
        // The new master lists three sheets, the earlier two.
        QCOMPARE(read.sheetNumbers, QList<int>({1, 2, 3}));
        QCOMPARE(components, expected);
    }

    // A sheet-file save through a chain of links writes the master at the end of the chain, with its sheet
    // files beside it, and keeps every link; a read through the links gives the design back. A loop, or a
    // chain longer than the system follows, is refused with the system's reason, and a link into a missing
    // folder with the reason a file cannot be made there: nothing is written.
    void sheetFilesThroughLinks_data()
    {
        QTest::addColumn<QStringList>("links"); // name=target; t/a.xml is saved through
        QTest::addColumn<QString>("end");       // the master written, empty when refused
        QTest::addColumn<int>("code");          // the reason of a refusal
        QTest::newRow("t/a.xml -> o/b.xml -> o/c.xml")
            << QStringList{"t/a.xml=../o/b.xml", "o/b.xml=c.xml"} << "o/c.xml" << 0;
        QTest::newRow("absolute") << QStringList{"t/a.xml=@/o/c.xml"} << "o/c.xml" << 0;
        QTest::newRow("to a file not there yet") << QStringList{"t/a.xml=../o/e.xml"} << "o/e.xml" << 0;
        QTest::newRow("loop") << QStringList{"t/a.xml=b.xml", "t/b.xml=a.xml"} << QString() << ELOOP;
        QStringList chain = {"t/a.xml=l1"};
        for (int i = 1; i < 40; ++i)
            chain << QStringLiteral("t/l%1=l%2").arg(i).arg(i + 1);
        chain << "t/l40=../o/c.xml";
        QTest::newRow("41 links") << chain << QString() << ELOOP;
        QTest::newRow("into a missing folder")
            << QStringList{"t/a.xml=../missing/c.xml"} << QString() << ENOENT;
    }
    void sheetFilesThroughLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, end);
        QFETCH(int, code);
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir("t") && QDir(here.path()).mkdir("o"));
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), here.filePath("o/c.xml"), false));
        const QByteArray oldMaster = fileContent(here.filePath("o/c.xml"));
        for (const QString &link : std::as_const(links)) {
            QString to = link.section('=', 1);
            to.replace('@', here.path());
            QVERIFY(::symlink(QFile::encodeName(to).constData(),
                              QFile::encodeName(here.filePath(link.section('=', 0, 0))).constData()) == 0);
        }
        const auto namesIn = [&](const char *folder) {
            return QDir(here.filePath(folder))
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList inT = namesIn("t");
        const QMap<QString, QByteArray> inO = directoryContent(here.filePath("o"));
        const QString master = here.filePath("t/a.xml");
        QString error;
        const bool saved = save(bigDesign(QStringLiteral("new"), 3, 1), master, false, &error);
        for (const QString &link : std::as_const(links))
            QVERIFY(QFileInfo(here.filePath(link.section('=', 0, 0))).isSymLink());
        QCOMPARE(namesIn("t"), inT);
        if (end.isEmpty()) {
            QVERIFY(!saved);
            QCOMPARE(error, qt_error_string(code));
            QCOMPARE(directoryContent(here.filePath("o")), inO);
            return;
        }
        QVERIFY2(saved, qPrintable(error));
        QVERIFY(!QFileInfo(here.filePath(end)).isSymLink());
        if (end != "o/c.xml")
            QCOMPARE(fileContent(here.filePath("o/c.xml")), oldMaster);
        QCOMPARE(QFileInfo(SDSchematic::sheetFileName(master, 3)).canonicalFilePath(),
                 QFileInfo(here.filePath("o/sht003.xml")).canonicalFilePath());
        expectDesign(master, QStringLiteral("new"), 3);
        expectDesign(here.filePath(end), QStringLiteral("new"), 3);
        // A save that stops part way is read through the links as it wrote it where the switch cannot be
        // finished, and finished by a read through the links where it can.
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(!save(bigDesign(QStringLiteral("next"), 3, 1), master, false));
        }
        {
            FailingFinish failing(FailingFinish::Rename, EIO);
            expectDesign(master, QStringLiteral("next"), 3);
            QVERIFY(QFileInfo::exists(here.filePath(end) + ".switch"));
        }
        expectDesign(master, QStringLiteral("next"), 3);
        QCOMPARE(QDir(here.filePath("o")).entryList({"*.new", "*.switch", "*.kept"}, QDir::Files),
                 QStringList());
    }

    // Each file of a sheet-file save keeps the permissions of the file it replaces; a new sheet file takes
    // those of its master.
    void sheetFilesKeepPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0755") << 0755;
        QTest::newRow("0660") << 0660;
    }
    void sheetFilesKeepPermissions()
    {
        QFETCH(int, mode);
        const auto modeOf = [](const QString &path) {
            struct stat status;
            return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                             : -1;
        };
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        for (const char *name : {"d.xml", "sht001.xml", "sht002.xml"})
            QVERIFY(::chmod(QFile::encodeName(here.filePath(name)).constData(), mode_t(mode)) == 0);
        QVERIFY(save(bigDesign(QStringLiteral("new"), 3, 1), file, false));
        expectDesign(file, QStringLiteral("new"), 3);
        for (const char *name : {"d.xml", "sht001.xml", "sht002.xml"})
            QCOMPARE(modeOf(here.filePath(name)), mode);
        // A sheet new to the design is as private as its master.
        QCOMPARE(modeOf(here.filePath("sht003.xml")), mode);
        // So is the record of a switch, which one that fails for good leaves.
        {
            FailingFinish failing(FailingFinish::Rename, EIO, 7);
            QVERIFY(!save(bigDesign(QStringLiteral("next"), 3, 1), file, false));
        }
        QCOMPARE(modeOf(file + ".switch"), mode);
    }

    // A file whose name is as long as the system allows is replaced like any other: the temporary name beside
    // it stays within the limit. A longer name is refused with the system's reason, and nothing is made.
    void saveFileNameLength_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("249 bytes") << QString(249, QLatin1Char('n')) << true;
        QTest::newRow("255 bytes") << QString(255, QLatin1Char('n')) << true;
        QTest::newRow("255 bytes, two-byte characters")
            << QString(127, QChar(0xe4)) + QLatin1Char('n') << true;
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('n')) << false;
    }
    void saveFileNameLength()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QTemporaryDir here;
        const QString file = here.filePath(name);
        if (allowed)
            writeFile(file, "old");
        sdsave::SaveFile save(file);
        QCOMPARE(save.open(QIODevice::WriteOnly), allowed);
        if (allowed) {
            QCOMPARE(save.fileName(), file);
            save.write("new");
            QString error;
            QVERIFY2(save.commit(&error), qPrintable(error));
            QCOMPARE(fileContent(file), QByteArray("new"));
        } else {
            QCOMPARE(save.errorString(), qt_error_string(ENAMETOOLONG));
        }
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden).size(), allowed ? 1 : 0);
    }

    // A save through a link replaces the file it points to and keeps the link; the file keeps its
    // permissions.
    void saveFileThroughLink()
    {
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        const QString link = here.filePath("link.xml");
        writeFile(file, "old");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(file, link));
        sdsave::SaveFile save(link);
        QVERIFY(save.open(QIODevice::WriteOnly));
        save.write("new");
        QVERIFY(save.commit());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fileContent(file), QByteArray("new"));
        QCOMPARE(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ReadGroup);
    }

    // A chain of links is followed to the file at its end, which is replaced (or made); every link stays. The
    // file is written in the folder that holds the file it replaces, as the system reaches it: a ".." after a
    // link to a folder climbs out of the folder the link leads to, here on a file system of its own where one
    // can be mounted. A loop is refused with the system's reason, and nothing is written. Both roads: a file
    // without a name, and one under a temporary name.
    void saveFileThroughLinkChain_data()
    {
        QTest::addColumn<QStringList>("links"); // name=target, the first is saved through
        QTest::addColumn<QString>("end");       // the file replaced; empty for a loop
        // @ stands for the folder of the links, % for a folder elsewhere holding d/ and c.
        QTest::newRow("a -> b -> c") << QStringList{"a=b", "b=c"} << "c";
        QTest::newRow("absolute, through a folder") << QStringList{"a=@/sub/b", "sub/b=../c"} << "c";
        QTest::newRow("c not there yet") << QStringList{"a=b", "b=new"} << "new";
        QTest::newRow("out of a folder reached through a link")
            << QStringList{"a=dl/b", "dl=%/d", "dl/b=../c"} << "%/c";
        QTest::newRow("a -> b -> a") << QStringList{"a=b", "b=a"} << QString();
        QTest::newRow("a -> a") << QStringList{"a=a"} << QString();
    }
    void saveFileThroughLinkChain()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, end);
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir("sub"));
        writeFile(here.filePath("c"), "old");
        SmallFileSystem disk;
        QTemporaryDir sameDisk;
        const QString elsewhere = QFileInfo(disk.ok() ? disk.filePath("c") : sameDisk.filePath("c")).path();
        QVERIFY(QDir(elsewhere).mkdir("d"));
        writeFile(elsewhere + "/c", "old");
        const auto place = [&](QString name) {
            return name.replace('@', here.path()).replace('%', elsewhere);
        };
        for (const QString &link : std::as_const(links)) {
            const QStringList parts = link.split('=');
            QVERIFY(::symlink(QFile::encodeName(place(parts.at(1))).constData(),
                              QFile::encodeName(here.filePath(parts.at(0))).constData()) == 0);
        }
        const QString replaced = end.startsWith('%') ? place(end) : here.filePath(end);
        const auto entries = [](const QString &folder) {
            QStringList names =
                QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            names.sort();
            return names;
        };
        const QStringList hereBefore = entries(here.path());
        const QStringList elsewhereBefore = entries(elsewhere);
        const QMap<QString, QByteArray> before = directoryContent(here.path());
        if (!end.isEmpty()) {
            // Followed as the save follows it: the file replaced, in the folder the system reaches.
            const auto folderReached = [](const QString &path) {
                return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
            };
            QString followed = here.filePath("a");
            QCOMPARE(sdsave::followLinks(followed), 0);
            QCOMPARE(QFileInfo(followed).fileName(), QFileInfo(replaced).fileName());
            QCOMPARE(folderReached(followed), folderReached(replaced));
        }
        for (const bool unnamed : {true, false}) {
            std::optional<NoUnnamedFiles> named;
            if (!unnamed)
                named.emplace();
            sdsave::SaveFile save(here.filePath("a"));
            if (end.isEmpty()) {
                QVERIFY(!save.open(QIODevice::WriteOnly));
                QCOMPARE(save.errorString(), qt_error_string(ELOOP));
                QCOMPARE(directoryContent(here.path()), before);
                continue;
            }
            QVERIFY2(save.open(QIODevice::WriteOnly), qPrintable(save.errorString()));
            if (!unnamed) {
                const QFileInfo file(replaced);
                QCOMPARE(
                    QDir(file.path()).entryList({file.fileName() + ".*"}, QDir::Files | QDir::Hidden).size(),
                    1);
            }
            save.write("new");
            QString error;
            QVERIFY2(save.commit(&error), qPrintable(error));
            QCOMPARE(fileContent(replaced), QByteArray("new"));
            if (end != "c")
                QCOMPARE(fileContent(here.filePath("c")), QByteArray("old"));
        }
        for (const QString &link : std::as_const(links))
            QVERIFY(QFileInfo(here.filePath(link.split('=').at(0))).isSymLink());
        // Nothing is left beside them.
        QStringList hereAfter = hereBefore;
        if (end == "new")
            hereAfter.append(end);
        hereAfter.sort();
        QCOMPARE(entries(here.path()), hereAfter);
        QCOMPARE(entries(elsewhere), elsewhereBefore);
    }

    // A file being written has no name until it is synced, where the file system allows it: the folder
    // shows nothing beside the old file while the save goes on, and a save killed at a write or at the sync
    // leaves nothing behind. Where the file system has no such files the file is written under a temporary
    // name, which a commit or a cancel removes.
    void unnamedUntilSynced_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("file without a name") << true;
        QTest::newRow("file system without them") << false;
    }
    void unnamedUntilSynced()
    {
        QFETCH(bool, unnamed);
        std::optional<NoUnnamedFiles> named;
        if (!unnamed)
            named.emplace();
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        writeFile(file, "old");
        const auto names = [&] { return QDir(here.path()).entryList(QDir::Files | QDir::Hidden); };
        for (const bool commit : {false, true}) {
            sdsave::SaveFile save(file);
            QVERIFY(save.open(QIODevice::WriteOnly));
            save.write(QByteArray(100000, 'n'));
            QVERIFY(save.flush());
            QCOMPARE(names().size(), unnamed ? 1 : 2);
            QCOMPARE(fileContent(file), QByteArray("old"));
            if (commit)
                QVERIFY(save.commit());
            else
                save.cancelWriting();
            QCOMPARE(names(), QStringList{"d.xml"});
        }
        QCOMPARE(fileContent(file), QByteArray(100000, 'n'));

        // A new file takes the mode the umask leaves; a file replaced keeps its own (or that of the file
        // named to take it from), which the file written is given once it is made: until then it gives no
        // one else a right, since a user whom its mode let open it keeps what he opened. Where the system
        // refuses to give the mode, the file stays private.
        {
            QTemporaryDir modes;
            const QString fresh = modes.filePath("fresh");
            const QString kept = modes.filePath("kept");
            const QString secret = modes.filePath("secret");
            writeFile(kept, "old");
            writeFile(secret, "old");
            QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
            QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
            const auto modeOf = [](const QString &path) {
                struct stat status;
                return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                                 : -1;
            };
            const mode_t umaskBefore = ::umask(027);
            const int freshSaved = saveThrough(fresh, "new");
            const int keptSaved = saveThrough(kept, "new");
            const int pendingSaved = saveThrough(modes.filePath("pending"), "new", kept);
            const int secretSaved =
                inChild([&] { return refuseCall(SYS_fchmod, EPERM) ? saveThrough(secret, "new") : 3; });
            ::umask(umaskBefore);
            QCOMPARE(freshSaved, 0);
            QCOMPARE(modeOf(fresh), 0640);
            QCOMPARE(keptSaved, 0);
            QCOMPARE(modeOf(kept), 0604);
            QCOMPARE(pendingSaved, 0);
            QCOMPARE(modeOf(modes.filePath("pending")), 0604);
            if (secretSaved == 3) {
                qInfo("The system cannot be made to refuse modes here; that case is not run");
            } else {
                QCOMPARE(secretSaved, 0);
                QCOMPARE(fileContent(secret), QByteArray("new"));
                QCOMPARE(modeOf(secret), 0600);
            }
        }
        if (!unnamed)
            return;

        // The name cannot be given: the save fails with the system's reason and nothing is left.
        {
            const auto previous = sdsave::systemCalls().nameUnnamed;
            sdsave::systemCalls().nameUnnamed = [](int, const char *) {
                errno = EIO;
                return -1;
            };
            sdsave::SaveFile save(file);
            QVERIFY(save.open(QIODevice::WriteOnly));
            save.write("lost");
            QString error;
            const bool committed = save.commit(&error);
            sdsave::systemCalls().nameUnnamed = previous;
            QVERIFY(!committed);
            QCOMPARE(error, qt_error_string(EIO));
            QCOMPARE(names(), QStringList{"d.xml"});
            QCOMPARE(fileContent(file), QByteArray(100000, 'n'));
        }

        // The name is given through /proc where the system lets a user without the right to read every
        // folder link no open file itself (before Linux 6.10 not even one he opened): the child saves as
        // such a user, dropping root's rights, in a folder he may write. Without /proc the open file is
        // linked itself, which root may do on any system.
        const passwd *nobody = ::getpwnam("nobody");
        const uid_t userId = nobody ? nobody->pw_uid : 65534;
        const gid_t groupId = nobody ? nobody->pw_gid : 65534;
        QTemporaryDir shared;
        QVERIFY(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::WriteOther |
                                                         QFile::ExeOther));
        QStringList saved;
        for (const bool withProc : {true, false}) {
            if (withProc ? !QFileInfo::exists("/proc/self/fd") : ::geteuid() != 0)
                continue;
            const QString theirs = shared.filePath(withProc ? "through proc" : "linked itself");
            const int result = inChild([&] {
                if (withProc && ::geteuid() == 0 && !becomeUser(userId, groupId))
                    return 3;
                // The open file, or the one named in /proc, cannot be linked.
                if (!refuseCall(SYS_linkat, ENOENT, 4, AT_EMPTY_PATH, withProc))
                    return 3;
                return saveThrough(theirs, "new");
            });
            if (result == 3) {
                qInfo("The system cannot be restricted here; the naming roads are not run");
                break;
            }
            QCOMPARE(result, 0);
            QCOMPARE(fileContent(theirs), QByteArray("new"));
            saved.prepend(QFileInfo(theirs).fileName());
        }
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), saved);

        // Killed at a write, or at the sync.
        for (const bool atSync : {false, true}) {
            const pid_t child = ::fork();
            if (child == 0) {
                if (atSync)
                    sdsave::systemCalls().sync = [](int) { return ::raise(SIGKILL); };
                sdsave::SaveFile save(file);
                if (!save.open(QIODevice::WriteOnly))
                    ::_exit(1);
                for (int i = 0; i < 100; ++i)
                    save.write(QByteArray(1000, 'k'));
                if (!atSync) {
                    save.flush();
                    ::raise(SIGKILL);
                }
                save.commit();
                ::_exit(2);
            }
            QVERIFY(child > 0);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            QCOMPARE(names(), QStringList{"d.xml"});
            QCOMPARE(fileContent(file), QByteArray(100000, 'n'));
        }
    }

    // Sheet 0 stays in the master of a sheet-file save, since fetching sheet 0 reads the master.
    void sheetZeroInSheetFiles()
    {
        SDSchematic design = bigDesign(QStringLiteral("z"), 3, 1, 0);
        QTemporaryDir here;
        const QString file = here.filePath("z.xml");
        QVERIFY(design.writeXml(file, QString(), false));
        QVERIFY(!QFile::exists(here.filePath("sht000.xml")));
        QVERIFY(QFile::exists(here.filePath("sht002.xml")));

        SDSchematic back;
        QString p = file;
        back.readXml(p);
        QVERIFY(!back.loaded); // sheets 1 and 2 are fetched on demand
        QCOMPARE(back.sheetNumbers, QList<int>({0, 1, 2}));
        for (int n : {0, 1, 2}) {
            SDSchematic fetched;
            p = file;
            fetched.readXml(p, nullptr, n, true);
            QCOMPARE(fetched.sheets.value(n).name, QStringLiteral("z %1").arg(n));
            SDSchematic one;
            one.readSheetFile(file, n);
            QCOMPARE(one.sheets.keys(), QList<int>{n});
            QCOMPARE(one.sheets.value(n).name, QStringLiteral("z %1").arg(n));
        }
    }

    // A switch stopped part way is finished on the next open; pending files of a save stopped before its
    // switch are removed and the earlier design stays.
    void interruptedSwitch()
    {
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        QTemporaryDir other;
        const QString otherFile = other.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("new"), 3, 1), otherFile, false));
        const QStringList names = {"sht001.xml", "sht002.xml", "sht003.xml", "d.xml"};

        // Pending files complete, no switch record: the save never started its switch.
        for (const QString &name : names)
            QVERIFY(QFile::copy(other.filePath(name), here.filePath(name + ".new")));
        expectDesign(file, QStringLiteral("old"), 2);
        // The record written and the first sheet switched: the next read finishes the switch, also when it
        // only fetches a sheet.
        writeFile(file + ".switch", names.join('\n').toUtf8() + '\n');
        QVERIFY(QFile::remove(here.filePath("sht001.xml")));
        QVERIFY(QFile::rename(here.filePath("sht001.xml.new"), here.filePath("sht001.xml")));
        SDSchematic fetched;
        QString p = file;
        QCOMPARE(fetched.readXml(p, nullptr, 2, true), 2);
        QCOMPARE(fetched.sheets.value(2).name, QStringLiteral("new 2"));
        expectDesign(file, QStringLiteral("new"), 3);
        QCOMPARE(QDir(here.path()).entryList({"*.new", "*.switch"}, QDir::Files), QStringList());

        // A later save writes over what a stopped save left under temporary names.
        for (const QString &name : names)
            QVERIFY(QFile::copy(here.filePath(name), here.filePath(name + ".new")));
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, false));
        expectDesign(file, QStringLiteral("old"), 2);

        // A record that does not end with its own master, or names a file elsewhere, is not followed.
        for (const QByteArray &record :
             {QByteArray("sht001.xml\nother.xml\n"), QByteArray("../sht001.xml\nd.xml\n")}) {
            QFile::remove(here.filePath("sht001.xml.new"));
            QVERIFY(QFile::copy(other.filePath("sht001.xml"), here.filePath("sht001.xml.new")));
            writeFile(file + ".switch", record);
            expectDesign(file, QStringLiteral("old"), 2);
            QVERIFY(!QFileInfo::exists(file + ".switch"));
        }
    }

    // A large sheet-file save killed at many moments leaves the earlier design or the new one, whole.
    void killedSheetFileSave()
    {
        const QString child = QCoreApplication::applicationDirPath() + "/sdxmlsavechild";
        QVERIFY2(QFileInfo(child).isExecutable(), qPrintable(child));
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        const SDSchematic old = bigDesign(QStringLiteral("old"), kOldSheets, 1);
        QVERIFY(save(old, file, false));

        // How long a whole save takes, to spread the moments over it.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(QProcess::execute(child, {file}), 0);
        const qint64 whole = std::max<qint64>(timer.elapsed(), 20);
        expectDesign(file, QStringLiteral("new"), kNewSheets);

        int olds = 0, news = 0, midway = 0;
        const int moments = 24;
        for (int i = 0; i <= moments + 4; ++i) {
            QVERIFY(save(old, file, false));
            QProcess process;
            process.start(child, {file});
            QVERIFY(process.waitForStarted());
            if (i <= moments) {
                QTest::qSleep(int(whole * i / moments));
            } else {
                // Once the switch record is there: the moments of the switch itself.
                // The state is polled through waitForFinished, which notices a child that has ended (its
                // state alone is not updated without events), so a switch that came and went is no endless
                // wait.
                while (!QFileInfo::exists(file + ".switch")) {
                    if (process.waitForFinished(0) || process.state() != QProcess::Running)
                        break;
                }
                if (i > moments + 2)
                    QTest::qSleep(1);
            }
            process.kill();
            process.waitForFinished();
            if (!QDir(here.path()).entryList({"*.new", "*.switch", "*.xml.*"}, QDir::Files).isEmpty())
                ++midway;
            SDSchematic back;
            QString p = file;
            back.readXml(p);
            if (back.name == QLatin1String("old")) {
                expectDesign(file, QStringLiteral("old"), kOldSheets);
                ++olds;
            } else {
                expectDesign(file, QStringLiteral("new"), kNewSheets);
                ++news;
            }
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("killed saves: %d left the old design, %d the new one; %d stopped part way", olds, news,
              midway);
        QVERIFY(midway > 0);
    }

    // Texts of the design rules and of the hierarchy-instance data lose the characters XML cannot carry, as
    // the sheets' texts do, instead of making the save fail.
    void rulesAndInstanceTextsSave()
    {
        SDSchematic design;
        fillDesign(design);
        rufDesignRules rules;
        rules.designName = QStringLiteral("bad") + QChar(0) + QStringLiteral("name");
        design.setDesignRules(rules);
        design.instance.designname = QStringLiteral("inst") + QChar(1) + QStringLiteral("ance");
        SDInstSheet sheet;
        sheet.sheetid = QStringLiteral("S") + QChar(0x1b) + QStringLiteral("1");
        design.instance.instanceSheets.insert(sheet.sheetid, sheet);
        QString file = path("unsafe.xml");
        QVERIFY(design.writeXml(file, QString(), true));
        SDSchematic back;
        QVERIFY(back.readXml(file) != 0);
        QVERIFY(back.designRules);
        QCOMPARE(back.designRules->designName, QString("badname"));
        QCOMPARE(back.instance.designname, QString("instance"));
        QCOMPARE(back.instance.instanceSheets.keys(), QList<QString>{"S1"});
    }

    // Write, read, write gives the same file when texts hold characters XML cannot carry (they are dropped
    // before keys, emptiness and renaming are decided) and when a group or reference has several entries.
    void roundTripStable()
    {
        const QString ctl(QChar(1));
        SDSchematic design;
        fillDesign(design);
        rufDesignRules rules;
        rules.designName = ".c" + ctl + "ir";
        rufProperty a, b;
        a.name = "p" + ctl + "q";
        a.value = QStringLiteral("first");
        b.name = "pq";
        b.value = QStringLiteral("second");
        rules.properties.insert(a.name, a);
        rules.properties.insert(b.name, b);
        rules.rule.reset(new rufRule);
        rules.rule->defaultPadstack = ctl;
        rufNetGroup g1, g2;
        g1.name = "G" + ctl;
        g2.name = "G";
        g1.designRuleStack = ctl; // g1 is kept: the later of the two in name order
        g1.list = QStringList{"N1", ctl, "N2"};
        rules.rule->netGroups.insert(g1.name, g1);
        rules.rule->netGroups.insert(g2.name, g2);
        design.setDesignRules(rules);
        SDInstSheet sheet;
        sheet.sheetid = QStringLiteral("S1");
        SDInstComponent comp;
        comp.compname = ctl + ctl;
        SDInstPin pin;
        pin.netname = ctl;
        comp.pinlist.append(pin);
        SDInstProperty p1, p2;
        p1.name = "ref" + ctl;
        p1.values = {"A"};
        p1.count = 1;
        p2.name = "ref";
        p2.values = {"B"};
        p2.count = 1;
        comp.propertylist.insert(p1.name, p1);
        comp.propertylist.insert(p2.name, p2);
        sheet.componentlist.append(comp);
        design.instance.instanceSheets.insert(sheet.sheetid, sheet);
        design.netGroupColors->insert("G" + ctl, QColor(Qt::blue));
        design.sheets[1].properties.insert("title" + ctl, prop("title" + ctl, {"C"}));
        design.clearanceMatrix->external.insert("G1", {"G3", "0.4"});
        design.clearanceMatrix->external.insert("G1", {"G4", "0.5"});
        design.compPages.insert("U1", compPage("U1", 1, 4, 1, 2, {{1, "A"}}));
        design.compPages.insert("U1", compPage("U1", 2, 5, 3, 4, {{1, "B"}}));

        QByteArray previous;
        for (int round = 0; round < 3; ++round) {
            const QString file = path(QStringLiteral("stable%1.xml").arg(round));
            QVERIFY(design.writeXml(file, QStringLiteral("stable"), true));
            const QByteArray text = fileContent(file);
            if (round > 0)
                QCOMPARE(text, previous);
            previous = text;
            SDSchematic back;
            QString p = file;
            QVERIFY(back.readXml(p) != 0);
            design = back;
            design.instance = back.instance;
        }
        QVERIFY(previous.contains(R"(designname=".ruf")"));
        QCOMPARE(previous.count("<propertys name=\"pq\""), 1);
        QVERIFY(previous.contains(R"(val="second")"));
        QVERIFY(!previous.contains("defaultpadstack"));
        QVERIFY(!previous.contains("compname"));
        QVERIFY(!previous.contains("netname"));
        QCOMPARE(previous.count("<property count=\"1\" name=\"ref\""), 1);
        QCOMPARE(previous.count("<netgroup name=\"G\""), 1);
        QVERIFY(!previous.contains("designrulestack=")); // the group attribute, not the rule elements
        QVERIFY(previous.contains("<list>N1 N2</list>"));
        QCOMPARE(previous.count("<PROP autocreate=\"1\" name=\"title\""), 3); // one per sheet
        QVERIFY(previous.indexOf("group2=\"G3\"") < previous.indexOf("group2=\"G4\""));
    }

    // Sheets read in parallel give the same design, result, diagnostics and progress as one pass, for the
    // plain files that are read apart and for every file that falls back to one pass.
    void parallelRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("apart"); // the sheets are read apart

        SDSchematic design;
        fillDesign(design);
        const QString file = path("parallel-source.xml");
        QVERIFY(design.writeXml(file, QStringLiteral("par"), true));
        const QByteArray whole = fileContent(file);
        const qsizetype sheet2 = whole.indexOf("<CIR name=\"sheet 2\"");
        const qsizetype sheet5 = whole.indexOf("<CIR name=\"sheet 5\"");
        QVERIFY(sheet2 > 0 && sheet5 > sheet2);
        QByteArray crlf = whole;
        crlf.replace("\n", "\r\n");

        QTest::newRow("written") << whole << true;
        // Enough sheets that some are read before the signal list and some after it, each of their pins
        // listed by a signal of its own.
        SDSchematic many;
        fillDesign(many);
        for (int n = 6; n < 40; ++n) {
            SDSheet sheet = fullSheet(n, QStringLiteral("sheet %1").arg(n));
            const QString reference = QStringLiteral("U%1").arg(n);
            sheet.components[11].properties.insert("reference", prop("reference", {reference}));
            many.sheets.insert(n, sheet);
            many.sheetNumbers.append(n);
            addSignal(many, QStringLiteral("S%1").arg(n), 0, reference, QStringLiteral("1"));
        }
        const QString manyFile = path("parallel-many.xml");
        QVERIFY(many.writeXml(manyFile, QStringLiteral("par"), true));
        QTest::newRow("many sheets and signals") << fileContent(manyFile) << true;
        QTest::newRow("CR LF") << crlf << true;
        QTest::newRow("without declaration") << whole.mid(whole.indexOf("<SDSCM")) << true;
        QTest::newRow("sheet in an unknown element")
            << QByteArray(whole).insert(sheet5, "<wrap>").replace("</SDSCM>", "</wrap></SDSCM>") << true;
        QTest::newRow("sheet inside a cell, skipped")
            << QByteArray(whole).replace("<LIB name=\"OR2\">",
                                         "<LIB name=\"OR2\"><CIR name=\"x\" sheetnr=\"9\"/>")
            << true;
        QTest::newRow("sheet inside a sheet")
            << QByteArray(whole).insert(sheet2 + whole.mid(sheet2).indexOf('>') + 1,
                                        "<CIR name='in' sheetnr='8'><CIR/></CIR>")
            << true;
        QTest::newRow("empty and nameless sheets")
            << QByteArray(whole).insert(sheet2, "<CIR/><CIR name=\"\" sheetnr=\"4\"></CIR>") << true;
        QTest::newRow("same sheet number twice")
            << QByteArray(whole).replace("<CIR name=\"sheet 5\" sheetnr=\"5\"",
                                         "<CIR name=\"again\" sheetnr=\"1\"")
            << true;
        QTest::newRow("quoted > and /> in a sheet's start tag")
            << QByteArray(whole).replace("<CIR name=\"sheet 2\"", "<CIR name=\"a/>b>\" x='\"/>'") << true;
        QTest::newRow("the name in texts and values")
            << QByteArray(whole).insert(sheet5,
                                        "<wrap a=\"&lt;/CIR>\" b='CIR'>&lt;CIR>CIR&lt;/CIR&gt;</wrap>")
            << true;
        QTest::newRow("comment") << QByteArray(whole).insert(sheet5, "<!-- <CIR> -->") << false;
        QTest::newRow("cut in a sheet") << whole.left(sheet5 + 300) << false;
        QTest::newRow("cut after a sheet") << whole.left(sheet5) << false;
        QTest::newRow("ill-formed sheet") << QByteArray(whole).insert(sheet2 + 200, "<a>") << false;
        QTest::newRow("ill-formed between sheets") << QByteArray(whole).insert(sheet5, "<a>") << false;
        QTest::newRow("sheet after the root")
            << QByteArray(whole).append("<CIR name=\"late\" sheetnr=\"7\"></CIR>") << false;
        QTest::newRow("undeclared prefix in a sheet")
            << QByteArray(whole)
                   .replace("<SDSCM ", "<SDSCM xmlns:q=\"urn:q\" ")
                   .insert(sheet5 + 16 + whole.mid(sheet5).indexOf('>') + 1, "<q:x/>")
            << false;
        QTest::newRow("other encoding")
            << QByteArray(whole).replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"") << false;
    }
    void parallelRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, apart);
        const QString file = path("parallel.xml");
        writeFile(file, content);

        struct Outcome
        {
            int first = 0;
            QList<SDDiagnostic> diagnostics;
            QString error;
            qint64 errorLine = 0;
            bool loaded = false;
            QList<int> progress;
            QByteArray written;
            QStringList signalIds; // of pins and nets, which the file does not hold
        };
        const auto readWith = [&](int threads) {
            Outcome outcome;
            SDSchematic::setReadThreads(threads);
            SDSchematic design;
            ProgressLog log;
            QString p = file;
            outcome.first = design.readXml(p, log.callback());
            SDSchematic::setReadThreads(0);
            outcome.diagnostics = design.readDiagnostics;
            outcome.error = design.readErrorMessage;
            outcome.errorLine = design.readErrorLine;
            outcome.loaded = design.loaded;
            outcome.progress = log.doneSeen;
            for (auto sheet = design.sheets.cbegin(); sheet != design.sheets.cend(); ++sheet) {
                for (const SDComponent &comp : sheet->components) {
                    for (const SDCompPin &pin : comp.pins)
                        outcome.signalIds << QStringLiteral("%1 %2 %3: %4")
                                                 .arg(sheet.key())
                                                 .arg(comp.id)
                                                 .arg(pin.pinid)
                                                 .arg(pin.signalId);
                }
                for (const SDNet &net : sheet->nets)
                    outcome.signalIds
                        << QStringLiteral("%1 net %2: %3").arg(sheet.key()).arg(net.id).arg(net.signalId);
            }
            outcome.signalIds.sort();
            const QString again = path(QStringLiteral("parallel-written%1.xml").arg(threads));
            design.writeXml(again, QStringLiteral("par"), true);
            outcome.written = fileContent(again);
            return outcome;
        };
        const Outcome one = readWith(1);
        QLoggingCategory::setFilterRules(QStringLiteral("qb.model.debug=true"));
        if (apart)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^sheets read apart: ")));
        const Outcome four = readWith(4);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(four.first, one.first);
        QCOMPARE(four.diagnostics.size(), one.diagnostics.size());
        for (qsizetype i = 0; i < one.diagnostics.size(); ++i) {
            QCOMPARE(four.diagnostics.at(i).file, one.diagnostics.at(i).file);
            QCOMPARE(four.diagnostics.at(i).line, one.diagnostics.at(i).line);
            QCOMPARE(four.diagnostics.at(i).message, one.diagnostics.at(i).message);
        }
        QCOMPARE(four.error, one.error);
        QCOMPARE(four.errorLine, one.errorLine);
        QCOMPARE(four.loaded, one.loaded);
        QCOMPARE(four.progress, one.progress);
        QCOMPARE(four.signalIds, one.signalIds);
        if (apart)
            QVERIFY(!one.signalIds.filter(QRegularExpression(QStringLiteral(": [1-9]"))).isEmpty());
        QVERIFY(!one.written.isEmpty());
        QCOMPARE(four.written, one.written);
    }

    // Every way a sheet is read joins its bus ends to the bus entries they meet.
    void busEndsJoinedOnRead_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("ownReading");
        QTest::addColumn<QString>("file"); // the file opened: the master, or the sheet file named
        QTest::addColumn<int>("sheet");    // the sheet read: 0 the master's, -1 sheet 0 by readSheetFile
        QTest::addColumn<int>("shown");    // the sheet looked at
        QTest::newRow("inline, read apart") << true << 4 << true << "bus.xml" << 0 << 2;
        QTest::newRow("inline, one pass") << true << 1 << true << "bus.xml" << 0 << 2;
        QTest::newRow("inline, stream reader") << true << 1 << false << "bus.xml" << 0 << 2;
        QTest::newRow("sheet file fetched") << false << 0 << true << "bus.xml" << 2 << 2;
        QTest::newRow("sheet file fetched, stream reader") << false << 0 << false << "bus.xml" << 2 << 2;
        QTest::newRow("sheet file opened directly") << false << 0 << true << "sht002.xml" << 0 << 2;
        QTest::newRow("sheet 0 read from the master") << false << 0 << true << "bus.xml" << -1 << 0;
    }

    void busEndsJoinedOnRead()
    {
        QFETCH(bool, inlineSheets);
        QFETCH(int, threads);
        QFETCH(bool, ownReading);
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(int, shown);
        QTemporaryDir here;
        SDSchematic design;
        for (int n = 0; n <= 2; ++n)
            design.sheets.insert(n, busOnEntrySheet(n, QStringLiteral("bus")));
        QVERIFY(design.writeXml(here.filePath("bus.xml"), QString(), inlineSheets));

        SDSchematic::setReadThreads(threads);
        sdxml::setOwnReading(ownReading);
        if (threads > 1) {
            QLoggingCategory::setFilterRules(QStringLiteral("qb.model.debug=true"));
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^sheets read apart: ")));
        }
        SDSchematic back;
        QString p = here.filePath(file);
        if (sheet < 0)
            back.readSheetFile(p, 0);
        else
            back.readXml(p, nullptr, sheet, true);
        QLoggingCategory::setFilterRules(QString());
        SDSchematic::setReadThreads(0);
        sdxml::setOwnReading(true);
        QVERIFY(back.readDiagnostics.isEmpty());
        QVERIFY(back.sheets.contains(shown));

        const SDSheet &read = *back.sheets.constFind(shown);
        const QList<SDSignalPoint> ends = read.buses.value(5).wires.value(0).signalPoints();
        QCOMPARE(ends.size(), 2);
        QVERIFY(ends.first().corners);
        QCOMPARE(*ends.first().corners, QList<QPointF>{QPointF(10, -1.44)});
        QVERIFY(!ends.last().corners);
    }

    void signalList()
    {
        SDSchematic design;
        addSignal(design, "B", 7, "U1", "10");
        design.signalsById.last()->comps["U1"].pins.insert("2", "x");
        addSignal(design, "A", 1, "U2", "1");
        QVERIFY(design.writeXml(path("sig.xml"), QString(), true));
        const QByteArray text = fileContent(path("sig.xml"));
        QVERIFY(text.contains(R"(<signal name="A" type="Power">)"));
        QVERIFY(text.indexOf("name=\"A\"") < text.indexOf("name=\"B\""));
        QVERIFY(text.contains(R"(<signal name="B" type="Signal">)"));
        QVERIFY(text.indexOf("pinnr=\"10\"") < text.indexOf("pinnr=\"2\""));

        // Two lists: the second goes on numbering, so every id and name refers to a live signal.
        writeFile(path("two.xml"),
                  "<SDSCM><signallist><signal name='S' type='Ground'><comp reference='U1'>"
                  "<pin pinnr='1' pinname='a'/></comp><comp reference='U1' partname='p'/></signal>"
                  "</signallist><signallist><signal name='S'/><signal name='T'/></signallist>"
                  "<signallist><signal name='U'><comp reference='R1'><pin pinnr='1'/>");
        SDSchematic two;
        QString p = path("two.xml");
        two.readXml(p);
        QCOMPARE(two.signalsById.keys(), QList<int>({1, 2, 3, 4}));
        QCOMPARE(two.signalsById.value(1)->type, 2);
        QCOMPARE(two.signalsById.value(1)->comps.value("U1").partName, QStringLiteral("p"));
        QVERIFY(two.signalsById.value(1)->comps.value("U1").pins.isEmpty());
        QCOMPARE(two.signalsByName.value("S"), two.signalsById.value(2));
        QCOMPARE(two.signalsByName.value("U"), two.signalsById.value(4)); // cut off, still filed
        QVERIFY(two.signalsById.value(4)->comps.value("R1").pins.contains("1"));
        QVERIFY(!two.readErrorMessage.isEmpty());
    }

    // Names, references and pin numbers that differ only by a character XML cannot carry are one key in the
    // file: their signals, components and pins are written as one, and none is lost.
    void signalNamesMerged()
    {
        const QString ctl = QStringLiteral("\x01");
        SDSchematic design;
        addSignal(design, "u", 0, "R1", "1");
        SDSignal *other = addSignal(design, ctl + "u", 1, "C" + ctl + "2", "2");
        other->comps[QStringLiteral("C") + ctl + "2"].pins.insert(ctl + "1", "X");
        addSignal(design, "v", 2, "R9", "9");
        QVERIFY(design.writeXml(path("merged.xml"), QStringLiteral("m"), true));
        QCOMPARE(fileContent(path("merged.xml")).count("<signal "), 2);

        SDSchematic back;
        QString p = path("merged.xml");
        back.readXml(p);
        QVERIFY(back.readErrorMessage.isEmpty());
        QCOMPARE(back.signalsByName.keys(), QStringList({"u", "v"}));
        const SDSignal *u = back.signalsByName.value("u");
        QCOMPARE(u->type, 1); // the first in name order ("\x01u") keeps its kind
        QCOMPARE(u->comps.keys(), QStringList({"C2", "R1"}));
        QCOMPARE(u->comps.value("C2").pins.keys(), QStringList({"1", "2"}));
        QCOMPARE(u->comps.value("R1").pins.keys(), QStringList({"1"}));
        QCOMPARE(back.signalsById.size(), 2);

        // What was written writes itself again.
        QVERIFY(back.writeXml(path("merged2.xml"), QStringLiteral("m"), true));
        QCOMPARE(fileContent(path("merged2.xml")), fileContent(path("merged.xml")));
    }

    // Library cells are written in the order of the names they are written under, one cell a name, so that
    // what is read back writes the same file.
    void cellsByWrittenName()
    {
        SDSchematic design;
        for (const QString &name : {QStringLiteral("RES") + QChar(0) + "B", QStringLiteral("RES\x01.UAC"),
                                    QStringLiteral("res.uac")}) {
            SDLibCell cell;
            cell.name = name;
            design.cells.insert(name, cell);
        }
        QVERIFY(design.writeXml(path("cells.xml"), QStringLiteral("c"), true));
        const QByteArray first = fileContent(path("cells.xml"));
        QCOMPARE(first.count("<LIB "), 2);
        QVERIFY(first.indexOf(R"(<LIB name="RES.UAC")") < first.indexOf(R"(<LIB name="RESB")"));

        SDSchematic back;
        QString p = path("cells.xml");
        back.readXml(p);
        QVERIFY(back.writeXml(path("cells2.xml"), QStringLiteral("c"), true));
        QCOMPARE(fileContent(path("cells2.xml")), first);
    }

    // A read-only file is not replaced, whether the sheets stand in the master or in files beside it.
    void readOnlyFileKept_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::addColumn<QString>("locked");
        QTest::newRow("inline, master") << true << "d.xml";
        QTest::newRow("sheet files, master") << false << "d.xml";
        QTest::newRow("sheet files, sheet file") << false << "sht002.xml";
    }
    void readOnlyFileKept()
    {
        QFETCH(bool, inlineSheets);
        QFETCH(QString, locked);
        QTemporaryDir here;
        const QString file = here.filePath("d.xml");
        QVERIFY(save(bigDesign(QStringLiteral("old"), 2, 1), file, inlineSheets));
        const QString lockedPath = here.filePath(locked);
        QVERIFY(QFile::setPermissions(lockedPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QMap<QString, QByteArray> before = directoryContent(here.path());
        QVERIFY(!save(bigDesign(QStringLiteral("new"), 3, 1), file, inlineSheets));
        QCOMPARE(directoryContent(here.path()), before);
        expectDesign(file, QStringLiteral("old"), 2);
        QVERIFY(QFile::setPermissions(lockedPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(save(bigDesign(QStringLiteral("new"), 3, 1), file, inlineSheets));
        expectDesign(file, QStringLiteral("new"), 3);
    }

    // A folder in the place of the master or of a sheet file is told as a folder, also where it allows no
    // writes (as a user without rights on it would see it), and nothing is written.
    void folderInFilePlace_data()
    {
        QTest::addColumn<bool>("inlineSheets");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("told");
        QTest::newRow("inline, master") << true << "d.xml" << qt_error_string(EISDIR);
        QTest::newRow("sheet files, master") << false << "d.xml" << qt_error_string(EISDIR);
        QTest::newRow("sheet files, sheet file") << false << "sht002.xml"
                                                 << "sht002.xml: " + qt_error_string(EISDIR);
    }
    void folderInFilePlace()
    {
        QFETCH(bool, inlineSheets);
        QFETCH(QString, folder);
        QFETCH(QString, told);
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir(folder));
        QVERIFY(QFile::setPermissions(here.filePath(folder), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QString error;
        QVERIFY(!save(bigDesign(QStringLiteral("new"), 3, 1), here.filePath("d.xml"), inlineSheets, &error));
        QCOMPARE(error, told);
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QFile::setPermissions(
            here.filePath(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // A sheet-file save puts files named after the master beside it (its pending file, its switch record):
    // a master name that leaves them no room is refused up front, naming the master, and nothing is written.
    // An inline save of the same name goes through.
    void sheetFilesMasterNameLength_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("248 bytes") << 248 << true;
        QTest::newRow("249 bytes") << 249 << false;
        QTest::newRow("251 bytes") << 251 << false;
        QTest::newRow("255 bytes") << 255 << false;
    }
    void sheetFilesMasterNameLength()
    {
        QFETCH(int, bytes);
        QFETCH(bool, allowed);
        QTemporaryDir here;
        const QString name = QString(bytes - 4, QLatin1Char('n')) + ".xml";
        const QString file = here.filePath(name);
        const SDSchematic design = bigDesign(QStringLiteral("new"), 3, 1);
        QString error;
        QCOMPARE(save(design, file, false, &error), allowed);
        if (allowed) {
            expectDesign(file, QStringLiteral("new"), 3);
        } else {
            QCOMPARE(error, name + ": the name is too long for a design kept in sheet files");
            QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
            {
                const MarkingTranslator translated("SDSchematic");
                QVERIFY(!save(design, file, false, &error));
                QCOMPARE(error, "[t] " + name + ": the name is too long for a design kept in sheet files");
            }
            QVERIFY2(save(design, file, true, &error), qPrintable(error));
            expectDesign(file, QStringLiteral("new"), 3);
        }
    }

    // After a read, in one pass or apart, sheets of equal drawing settings hold each table once, a sheet of
    // other settings keeps its own, and writing the design again gives the file read.
    void equalDrawingSettingsShared_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one pass") << 1;
        QTest::newRow("apart") << 4;
    }

    void equalDrawingSettingsShared()
    {
        QFETCH(int, threads);
        SDSchematic design = bigDesign(QStringLiteral("ld"), 3, 1);
        design.sheets[3].landata.fonts[2].charwidth += 0.125;
        const QString file = path("landata.xml");
        QVERIFY(design.writeXml(file, QStringLiteral("ld"), true));
        SDSchematic::setReadThreads(threads);
        SDSchematic back;
        QString p = file;
        const int first = back.readXml(p);
        SDSchematic::setReadThreads(0);
        QCOMPARE(first, 1);
        const SDLanData &one = back.sheets.constFind(1)->landata;
        const SDLanData &two = back.sheets.constFind(2)->landata;
        const SDLanData &three = back.sheets.constFind(3)->landata;
        QVERIFY(!one.fonts.isEmpty() && !one.pathsS.isEmpty() && !one.lineWidths.isEmpty());
        QVERIFY(two.fonts.isSharedWith(one.fonts));
        QVERIFY(two.pathsS.isSharedWith(one.pathsS));
        QVERIFY(!three.fonts.isSharedWith(one.fonts));
        QCOMPARE(three.fonts.value(2).charwidth, design.sheets.value(3).landata.fonts.value(2).charwidth);
        QVERIFY(three.lineWidths.isSharedWith(one.lineWidths));
        QVERIFY(back.writeXml(path("landata2.xml"), QStringLiteral("ld"), true));
        QCOMPARE(fileContent(path("landata2.xml")), fileContent(file));
    }

    void pageIndexes()
    {
        SDSchematic design;
        design.compPages.insert("U1", compPage("U1", 1, 4, 12.5, -3, {{2, "B"}}));
        design.compPages.insert("U1", compPage("U1", 2, 5, 0, 0, {{1, "A"}}));
        design.compPages.insert("U9", compPage("U9", 1, 6, 0, 0, {}));
        SDNetPage net;
        net.name = QString();
        net.addPage(3, 1);
        net.addPage(3, 1);
        net.addPage(3, 2);
        design.netPages.insert(net.name, net);
        SDNetPage keyed; // its name left empty: the key it is filed under names it in the file
        keyed.addPage(8, 3);
        design.netPages.insert("N2", keyed);
        QVERIFY(design.writeXml(path("pages.xml"), QString(), true));
        const QByteArray text = fileContent(path("pages.xml"));
        QVERIFY(text.contains(R"(<comp reference="U1" pagenr="1" scmid="4" pos="12.500 -3.000">)"));
        QVERIFY(text.indexOf("pagenr=\"1\"") < text.indexOf("pagenr=\"2\"")); // in the order added
        QVERIFY(!text.contains("U9"));
        QVERIFY(text.contains("<net name=\"\">\n      <pages>\n        <page scmid=\"3\" sheetnr=\"1\"/>\n"
                              "        <page scmid=\"3\" sheetnr=\"2\"/>\n      </pages>"));
        QVERIFY(text.contains("<net name=\"N2\">"));

        SDSchematic back;
        QString p = path("pages.xml");
        back.readXml(p);
        const QList<SDCompPage> u1 = back.compPages.values("U1");
        QCOMPARE(u1.size(), 2);
        QCOMPARE(u1.at(1).x, 12.5); // values() gives the newest first, as in the design written
        QCOMPARE(u1.at(1).y, -3.0);
        QCOMPARE(u1.at(0).pagenr, 2);
        // The order survives any number of saves.
        QVERIFY(back.writeXml(path("pages3.xml"), QStringLiteral("pages"), true));
        QCOMPARE(fileContent(path("pages3.xml")), text);
        QCOMPARE(back.netPages.value(QString()).pages.size(), 2);
        QCOMPARE(back.netPages.value("N2").pages.value(8), 3);

        writeFile(path("pages2.xml"),
                  "<SDSCM><comppages><comp pagenr='1'><pin pinnr='1' label='x'/></comp>"
                  "</comppages><netpages><net name='N'><pages><page scmid='1' sheetnr='1'/>"
                  "<page scmid='1' sheetnr='1'/><page scmid='1' sheetnr='3'/></pages></net>"
                  "</netpages></SDSCM>");
        SDSchematic read;
        p = path("pages2.xml");
        read.readXml(p);
        QVERIFY(read.compPages.isEmpty());
        QList<int> sheets = read.netPages.value("N").pages.values(1);
        std::sort(sheets.begin(), sheets.end());
        QCOMPARE(sheets, QList<int>({1, 3}));

        // A component's pins in any order, a number given twice: ascending, the later label kept.
        writeFile(path("pins.xml"),
                  "<SDSCM><comppages><comp reference='U1' pagenr='1'><pin pinnr='3' label='c'/>"
                  "<pin pinnr='1' label='a'/><pin pinnr='3' label='C'/><pin pinnr='2' label='b'/></comp>"
                  "</comppages></SDSCM>");
        SDSchematic pins;
        p = path("pins.xml");
        pins.readXml(p);
        const SDKeyedList<int, QString> read3 = pins.compPages.value("U1").pins;
        QCOMPARE(read3.keys(), QList<int>({1, 2, 3}));
        QCOMPARE(read3.value(3), QStringLiteral("C"));
        QCOMPARE(read3.value(1), QStringLiteral("a"));

        // An index whose entries all lack pins is left out whole, as it reads back: no empty element.
        SDSchematic pinless;
        pinless.compPages.insert("U9", compPage("U9", 1, 6, 0, 0, {}));
        QVERIFY(pinless.writeXml(path("pinless.xml"), QString(), true));
        QVERIFY(!fileContent(path("pinless.xml")).contains("comppages"));
    }
    // The tables beside the sheets, to the letter: the instance database, the signals, the page indexes, the
    // clearance matrix and the net groups. Read back, the file writes itself again.
    void tablesWrittenExactly()
    {
        SDSchematic design;
        design.loadInstanceFile(QStringLiteral(QB_TEST_DATA_DIR "/instnc"));
        SDInstBlock &block = design.instance.sheetlist[1].blocklist[7];
        block.symbol1 = QStringLiteral("\x01");
        block.symbol2 = QStringLiteral("S2");
        addSignal(design, QStringLiteral("VCC"), 1, QStringLiteral("U1"), QStringLiteral("1"));
        addSignal(design, QStringLiteral("A&B"), 2, QStringLiteral("R<1>"), QStringLiteral("2"));
        design.compPages.insert("U1", compPage("U1", 1, 4, 12.5, -3, {{2, "B"}}));
        SDNetPage net; // filed under its key
        net.addPage(3, 2);
        net.addPage(3, 1);
        design.netPages.insert("N1", net);
        design.clearanceMatrix.reset(new ClearanceMatrix);
        design.clearanceMatrix->external.insert("G1", {"G2", "0.2"});
        design.clearanceMatrix->internal.insert("G\x02", {"G1", "0.3"});
        design.clearanceMatrix->noConnectionPins.append({"d", "G1", "3", "U1"});
        design.netGroupColors.reset(new NetGroupColors);
        design.netGroupColors->insert("G1", QColor(Qt::red));
        design.netGroupColors->insert("G2", QColor());
        QVERIFY(design.writeXml(path("tables.xml"), QStringLiteral("t"), true));
        const QByteArray text = fileContent(path("tables.xml"));
        QCOMPARE(text, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<SDSCM name="t" sheetcount="0" schematictype="VuvareDerizuva" sheets="">
  <SDInstance version="2.0">
    <database designpath="/home/proj/top.cir" designname="top" id="1">
      <sheetlist>
        <sheetinfo id="10" sheetnr="1" info="S0001">
          <blocklist>
            <block id="7" type="2" pathid="3" path="/top/u1" subcir="sub" symbol="SUBSYM" symbol2="S2">
              <pinlist>
                <pin id="1" netname="DATA0" pinlabel="D0"/>
              </pinlist>
              <sheetlist>
                <sheetinfo id="20" sheetnr="1" info="S0002"/>
              </sheetlist>
            </block>
            <block id="8" type="2" pathid="4" path="/top/u2" subcir="sub" symbol="SUBSYM" symbol1="A1" symbol2="A2">
              <sheetlist>
                <sheetinfo id="21" sheetnr="1" info="S0003"/>
              </sheetlist>
            </block>
          </blocklist>
        </sheetinfo>
      </sheetlist>
    </database>
    <sheet sheetid="S0001">
      <propertylist>
        <property count="1" name="TITLE" value1="Main sheet"/>
      </propertylist>
    </sheet>
    <sheet sheetid="S0002">
      <componentlist>
        <component id="5" pageid="1" type="4" symbolname="RES" pathid="2" path="/top/u1/R1">
          <propertylist>
            <property count="2" name="note" value1="first line \&#10;continued" value2="second"/>
            <property count="1" name="reference" value1="R1"/>
          </propertylist>
          <pinlist>
            <pin id="1">
              <propertylist>
                <property count="1" name="pinNumber" value1="1"/>
              </propertylist>
            </pin>
          </pinlist>
        </component>
      </componentlist>
      <netlist>
        <net id="3" netlabel="DATA0" instlabel="LOCAL_A">
          <pointlist>
            <netcons id="1"/>
          </pointlist>
        </net>
      </netlist>
    </sheet>
    <sheet sheetid="S0003">
      <componentlist>
        <component id="5" pageid="1" type="4" symbolname="RES" pathid="2" path="/top/u2/R1" compname="CNAME">
          <propertylist>
            <property count="1" name="reference" value1="R101"/>
          </propertylist>
        </component>
      </componentlist>
      <netlist>
        <net id="3" netlabel="DATA1" instlabel="LOCAL_A"/>
      </netlist>
    </sheet>
  </SDInstance>
  <signallist>
    <signal name="A&amp;B" type="Ground">
      <comp reference="R&lt;1&gt;" partname="PART">
        <pin pinnr="2" pinname="IO"/>
      </comp>
    </signal>
    <signal name="VCC" type="Power">
      <comp reference="U1" partname="PART">
        <pin pinnr="1" pinname="IO"/>
      </comp>
    </signal>
  </signallist>
  <comppages>
    <comp reference="U1" pagenr="1" scmid="4" pos="12.500 -3.000">
      <pin pinnr="2" label="B"/>
    </comp>
  </comppages>
  <netpages>
    <net name="N1">
      <pages>
        <page scmid="3" sheetnr="1"/>
        <page scmid="3" sheetnr="2"/>
      </pages>
    </net>
  </netpages>
  <clearancematrix>
    <externallayer>
      <NetGroupTable group1="G1" group2="G2" clearance="0.2"/>
    </externallayer>
    <internallayer>
      <NetGroupTable group1="G" group2="G1" clearance="0.3"/>
    </internallayer>
    <noconnectionpin>
      <component name="U1" pin="3" NetGroupTable="G1" dummy="d"/>
    </noconnectionpin>
  </clearancematrix>
  <netgrouptable>
    <netgroup name="G1" color="#ff0000"/>
    <netgroup name="G2" color="#000000"/>
  </netgrouptable>
</SDSCM>
)"));

        SDSchematic back;
        QString p = path("tables.xml");
        back.readXml(p);
        QVERIFY(back.readErrorMessage.isEmpty());
        QVERIFY(back.writeXml(path("tables2.xml"), QStringLiteral("t"), true));
        QCOMPARE(fileContent(path("tables2.xml")), text);
    }
};

QTEST_MAIN(TestSDXmlDocument)
#include "tst_sdxmldocument.moc"
