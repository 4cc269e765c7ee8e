#include "model/sdschematic.h"
#include "viewer/progressadapter.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

SDSheet namedSheet(int number)
{
    SDSheet sheet;
    sheet.name = QStringLiteral("x");
    sheet.sheetnr = number;
    return sheet;
}

} // namespace

// The bar and label forms of the schematic file's reader and writer.
class TestProgressAdapter : public QObject
{
    Q_OBJECT

private slots:
    // The bar's range is the root's sheet count, whichever order the attributes stand in; each sheet read
    // sets the value to its number.
    void readShowsSheetsOnTheBar()
    {
        QTemporaryDir here;
        writeFile(here.filePath("range.xml"),
                  "<SDSCM sheets='1,2' sheetcount='2'><CIR name='a' sheetnr='2'/></SDSCM>");
        QProgressBar bar;
        bar.setValue(50);
        SDSchematic design;
        QString p = here.filePath("range.xml");
        QCOMPARE(readXml(design, p, &bar), 1);
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), 2);
        QCOMPARE(bar.value(), 2);

        // Without a sheet list the range is left as it was, and the bar starts reset.
        writeFile(here.filePath("plain.xml"), "<SDSCM/>");
        bar.setRange(0, 10);
        bar.setValue(5);
        p = here.filePath("plain.xml");
        SDSchematic plain;
        readXml(plain, p, &bar);
        QCOMPARE(bar.maximum(), 10);
        QCOMPARE(bar.value(), -1);
    }

    // Writing with sheet files: the label names each file, and the bar ends full.
    void writeShowsFiles()
    {
        QTemporaryDir here;
        SDSchematic design;
        design.sheets.insert(1, namedSheet(1));
        design.sheets.insert(2, namedSheet(2));
        design.sheetNumbers = {1, 2};
        QProgressBar bar;
        QLabel label;
        QStringList shown;
        SDProgress record = [&](int done, int total, const QString &file) {
            progressTo(&bar, &label)(done, total, file);
            shown << label.text();
        };
        QVERIFY(design.writeXml(here.filePath("x.xml"), QString(), false, record));
        QCOMPARE(bar.maximum(), 2);
        QCOMPARE(bar.value(), bar.maximum());
        QCOMPARE(label.text(), QStringLiteral("sht002.xml"));
        QVERIFY(shown.contains("x.xml"));
        QVERIFY(shown.contains("sht001.xml"));

        QProgressBar again;
        QVERIFY(writeXml(design, here.filePath("y.xml"), QString(), true, &again));
        QCOMPARE(again.value(), 1);
    }

    // A bar that goes away during a pass is left alone.
    void barGoneMidway()
    {
        auto *bar = new QProgressBar;
        const SDProgress progress = progressTo(bar, nullptr, true);
        progress(-1, 3, QString());
        QCOMPARE(bar->maximum(), 3);
        delete bar;
        progress(1, 3, QStringLiteral("file"));
    }
};

QTEST_MAIN(TestProgressAdapter)
#include "tst_progressadapter.moc"
