/*
 * Checks DgToXmlScm::isDgSchematicChanged, which reports whether sheet files in a circuit
 * directory are newer than an XML schematic beside it. Each data row builds a temporary directory
 * holding the XML file and a directory named for the circuit. In that directory one sheet file is
 * stamped relative to the XML's time, and an older 0.sht and a sub-directory named like a sheet
 * are added. The answer is then compared with the row's expectation.
 */
#include "dgimport/dgtoxmlscm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

class TestDgToXmlScm : public QObject
{
    Q_OBJECT

private slots:
    void designGatewaySheetsNewerThanTheXml_data()
    {
        QTest::addColumn<QString>("xmlName");
        QTest::addColumn<QString>("cirName");
        QTest::addColumn<QString>("sheetName");
        // Seconds by which the sheet is older than the XML; a negative value makes it newer, e.g.
        // -60 stamps the sheet one minute after the XML.
        QTest::addColumn<int>("sheetAge");
        QTest::addColumn<bool>("changed");

        QTest::newRow("newer sheet") << "top.xml"
                                     << "top.cir"
                                     << "1.sht" << -60 << true;
        QTest::newRow("older sheet") << "top.xml"
                                     << "top.cir"
                                     << "1.sht" << 60 << false;
        QTest::newRow("same time") << "top.xml"
                                   << "top.cir"
                                   << "1.sht" << 0 << false;
        // The rows expect only a newer sheet to count, and only one with a lower-case .sht name
        // that is not hidden, not a backup and inside the circuit directory; top.rev2.xml still
        // pairs with top.cir.
        QTest::newRow("upper-case suffix") << "top.xml"
                                           << "top.cir"
                                           << "1.SHT" << -60 << false;
        QTest::newRow("backup of a sheet") << "top.xml"
                                           << "top.cir"
                                           << "1.sht.bak" << -60 << false;
        QTest::newRow("dotted xml name") << "top.rev2.xml"
                                         << "top.cir"
                                         << "1.sht" << -60 << true;
        QTest::newRow("no cir directory") << "top.xml"
                                          << "other.cir"
                                          << "1.sht" << -60 << false;
        QTest::newRow("hidden sheet") << "top.xml"
                                      << "top.cir"
                                      << ".1.sht" << -60 << false;
    }

    void designGatewaySheetsNewerThanTheXml()
    {
        QFETCH(QString, xmlName);
        QFETCH(QString, cirName);
        QFETCH(QString, sheetName);
        QFETCH(int, sheetAge);
        QTemporaryDir tmp;
        // The XML is dated a day back, so the sheet times around it, and the sub-directory made
        // now, fall clearly before or after it.
        const QDateTime xmlTime = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(QDir(tmp.path()).mkpath(cirName));
        // This directory keeps the time of its creation and so is newer than the XML; the rows
        // expecting false show that a directory is not taken as a sheet.
        QDir(tmp.path()).mkpath(cirName + "/sub.sht");
        touch(tmp.path() + "/" + xmlName, xmlTime);
        touch(tmp.path() + "/" + cirName + "/" + sheetName, xmlTime.addSecs(-sheetAge));
        // An hour older than the XML, so this sheet alone never makes the schematic changed.
        touch(tmp.path() + "/" + cirName + "/0.sht", xmlTime.addSecs(-3600));
        QTEST(DgToXmlScm().isDgSchematicChanged(tmp.path() + "/" + xmlName), "changed");
    }
};

QTEST_GUILESS_MAIN(TestDgToXmlScm)
#include "tst_dgtoxmlscm.moc"
