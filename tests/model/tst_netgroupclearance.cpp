/*
 * Checks how net-group files and clearance tables are read from text files. Each test writes a
 * small file into a temporary directory with writeFile, passes its path to readNetGroupFile or
 * ClearanceMatrix, then compares the keys, entries or error text that come back. Tests built on
 * addLineEndRows run once with LF and once with CR LF line ends, so both readers must give the
 * same result for either. Further tests cover binary or very large files, missing and empty files,
 * which file names a clearance table accepts, XML round trips of a matrix, and repeated readCsv
 * calls into one hash.
 */
#include "base/sdxmlreader.h"
#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"
#include "tests/support/randombytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

namespace {

// Writes the lines with the given line end into a file of the directory and returns its path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArrayList &lines,
                  const QByteArray &eol)
{
    // Returns an empty string when the file cannot be opened, and callers pass that empty path
    // straight on to the reader.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (const QByteArray &line : lines)
        file.write(line + eol);
    return path;
}

using Entry = std::pair<QString, QString>;

// The files of a test are written once with LF and once with CR LF line ends.
void addLineEndRows()
{
    // Each test that uses these rows runs once per row and fetches the line end from the eol
    // column.
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

} // namespace

class TestNetGroupClearance : public QObject
{
    Q_OBJECT

private slots:
    void netGroupFile_data() { addLineEndRows(); }

    void netGroupFile()
    {
        QFETCH(QByteArray, eol);
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, "netGroup.rsc",
                      {"  \"VCC_3V3\"  other text", "GND", "\"open", "\"A  B\"", "\"Grüne\"", "\"\""}, eol);
        const std::unique_ptr<NetGroupColors> table(readNetGroupFile(path));
        // Of the six lines only four give groups: the unquoted GND and the unclosed "open give
        // none, the two spaces inside "A  B" become one, and the empty quotes give the empty name.
        QCOMPARE(table->size(), 4);
        for (const QString &name : {QString("VCC_3V3"), QString("A B"), QString("Grüne"), QString()}) {
            QVERIFY2(table->contains(name), qPrintable(name));
            // Every name read from this file comes with an invalid colour.
            QVERIFY(!table->value(name).isValid());
        }
    }

    // A file that is plainly no net-group file or clearance table is read no further, with the reason; a
    // real one whose other lines run long is read to its end.
    void noTextFileOfItsKind_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // empty: read to its end
        // Each row is 4 MiB, and the same bytes are written under both file names.
        constexpr qsizetype size = 4 * 1024 * 1024;
        // The reason is matched as a substring, so a row that names no line number passes on
        // whatever line the reader finds the NUL.
        QTest::newRow("random bytes") << pseudoRandomBytes(size) << "a NUL byte on line";
        QTest::newRow("NUL bytes") << QByteArray(size, '\0') << "a NUL byte on line 1";
        QTest::newRow("one repeated letter") << QByteArray(size, 'a') << "line 1 is longer than";
        QTest::newRow("one repeated quote") << QByteArray(size, '"') << "line 1 is longer than";
        QTest::newRow("line feeds") << QByteArray(size, '\n') << "nothing of its kind in its first";
        QByteArray text;
        // About 900 KiB of lines that are neither groups nor table rows follow two valid lines,
        // and the reader must still read to the end and report no error.
        while (text.size() < 900 * 1024)
            text += "a line of text that names nothing\r\n";
        QTest::newRow("groups, then many lines") << "\"\",\"G\"\r\n\"G\",\"0.2\"\r\n" + text << "";
    }
    void noTextFileOfItsKind()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        for (const QString name : {"netGroup.rsc", "external.csv"}) {
            const QString path = writeFile(dir, name, {content}, QByteArray());
            // Preset to non-empty text, so a row that expects no reason proves that the reader
            // cleared it.
            QString errorText = "unset";
            if (name.endsWith(".rsc")) {
                const std::unique_ptr<NetGroupColors> table(readNetGroupFile(path, &errorText));
                // The table is used without a null check, so readNetGroupFile must return a table
                // even when it stops early.
                QStringList keys = table->keys();
                keys.sort();
                if (reason.isEmpty())
                    QCOMPARE(keys, (QStringList{"", "G"})); // the lines as a group file reads them
            } else {
                const ClearanceMatrix matrix(path, true, &errorText);
                if (reason.isEmpty())
                    QCOMPARE(matrix.external.value("G"), Entry("G", "0.2"));
            }
            QVERIFY2(reason.isEmpty() ? errorText.isEmpty() : errorText.contains(reason),
                     qPrintable(errorText));
        }
    }

    void netGroupFileMissing()
    {

        // A missing file must still give a non-null table, and that table is empty.
        const std::unique_ptr<NetGroupColors> table(readNetGroupFile("/nonexistent/netGroup.rsc"));
        QVERIFY(table);
        QVERIFY(table->isEmpty());
    }

    // The table takes a whole group-to-colour hash in place of its content.
    void netGroupTableAssignment()
    {
        NetGroupColors colors{{"VCC", QColor()}};
        // Assigning a hash replaces the whole content: VCC is gone and only GND remains.
        colors = QHash<QString, QColor>{{"GND", QColor(Qt::black)}};
        QCOMPARE(colors.keys(), QStringList{"GND"});
    }

    void clearanceTable_data() { addLineEndRows(); }

    void clearanceTable()
    {
        QFETCH(QByteArray, eol);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "external.csv",
                                       {"\"\",\"G1\",\"G2\"", "\"G1\",\"0.2\",\"0.3\"", "\"G2\", \"0.4\",abc",
                                        "\"G 3\",x", "", "\"G4\""},
                                       eol);
        const ClearanceMatrix matrix(path);
        // Keys are column headers and entries pair a row group with a cell, and the lists run from
        // the last row up. Each cell loses its first and last character whatever they are: '
        // "0.4"' gives '"0.4', abc gives b and x gives an empty string.
        QCOMPARE(matrix.external.values("G1"), (QList<Entry>{{"G 3", ""}, {"G2", "\"0.4"}, {"G1", "0.2"}}));
        QCOMPARE(matrix.external.values("G2"), (QList<Entry>{{"G2", "b"}, {"G1", "0.3"}}));
        // Short rows (the blank line and "G4") give no entries for their missing cells.
        QCOMPARE(matrix.external.size(), 5);
        QVERIFY(matrix.internal.isEmpty());
        QVERIFY(matrix.noConnectionPins.isEmpty());
    }

    void clearanceFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("read");
        // The content is the same in every row, so the file name alone decides: a second suffix is
        // still read, while a capital E or the name internal is not.
        QTest::newRow("external") << "external.csv" << true;
        QTest::newRow("two suffixes") << "external.old.csv" << true;
        QTest::newRow("case") << "External.csv" << false;
        QTest::newRow("internal") << "internal.csv" << false;
    }

    void clearanceFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, {"\"\",\"G1\"", "\"G2\",\"1\""}, "\n");
        QCOMPARE(ClearanceMatrix(path, true).external.isEmpty(), !read);
    }

    // Groups that differ only by characters XML cannot carry are written as one, in the order of the
    // groups as written: the table read back writes the same text.
    void clearanceXmlGroupsAsWritten()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "external.csv",
                                       {"\"\",\"\x01"
                                        "B\",\"A\",\"B\"",
                                        "\"R\",\"1\",\"2\",\"3\""},
                                       "\n");
        const ClearanceMatrix matrix(path);
        const auto xmlOf = [](const ClearanceMatrix &m) {
            QString text;
            QXmlStreamWriter xml(&text);
            m.writeXml(xml);
            return text;
        };
        const QString first = xmlOf(matrix);
        // The \x01 column and the third column both come out as group B, each with its own
        // clearance, 1 and 3.
        QCOMPARE(first, QStringLiteral("<clearancematrix><externallayer>"
                                       "<NetGroupTable group1=\"A\" group2=\"R\" clearance=\"2\"/>"
                                       "<NetGroupTable group1=\"B\" group2=\"R\" clearance=\"1\"/>"
                                       "<NetGroupTable group1=\"B\" group2=\"R\" clearance=\"3\"/>"
                                       "</externallayer></clearancematrix>"));
        ClearanceMatrix back;
        QXmlStreamReader xml(first);
        // The reader is handed the stream already placed on the root clearancematrix element.
        QVERIFY(xml.readNextStartElement());
        sdxml::XmlReader reader(xml);
        back.readXml(reader);
        // Writing the matrix that was read back must reproduce the first text character for
        // character.
        QCOMPARE(xmlOf(back), first);
    }

    void readCsvTwice()
    {
        QTemporaryDir dir;
        const QString first = writeFile(dir, "a.csv", {"\"\",\"G1\"", "\"G2\",\"1\""}, "\n");
        const QString second = writeFile(dir, "b.csv", {"\"\",\"G1\"", "\"G3\",\"2\""}, "\n");
        ClearanceMatrix matrix;
        // readCsv appends to the hash it is given without clearing it, so reading a.csv twice
        // gives G1 -> (G2, 1) twice.
        ClearanceMatrix::readCsv(first, matrix.internal);
        ClearanceMatrix::readCsv(second, matrix.internal);
        ClearanceMatrix::readCsv(first, matrix.internal);
        QCOMPARE(matrix.internal.values("G1"), (QList<Entry>{{"G2", "1"}, {"G3", "2"}, {"G2", "1"}}));

        // A missing file and an empty file add nothing and leave the earlier entries in place.
        ClearanceMatrix::readCsv(dir.filePath("missing.csv"), matrix.internal);
        QCOMPARE(matrix.internal.size(), 3);
        ClearanceMatrix::readCsv(writeFile(dir, "empty.csv", {}, "\n"), matrix.internal);
        QCOMPARE(matrix.internal.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestNetGroupClearance)
#include "tst_netgroupclearance.moc"
