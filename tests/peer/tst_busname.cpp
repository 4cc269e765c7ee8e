/*
 * Checks how expandBusName appends a bus text's member nets, each followed by one blank, to a
 * message that already has content. A bracketed range yields one name per number, keeps any text
 * after the bracket, and drops leading zeros. Comma-separated sections are handled one by one, and
 * a section it cannot expand contributes nothing. Ranges wider than maxBusMembers are appended
 * exactly as written rather than expanded, and counting up to the largest int stops without
 * wrapping.
 */
#include "peer/busname.h"

#include <QtTest>

class TestBusName : public QObject
{
    Q_OBJECT

private slots:
    void expansion_data()
    {
        QTest::addColumn<QString>("bus");
        QTest::addColumn<QString>("members");
        QTest::newRow("range") << "D[0-3]"
                               << "D[0] D[1] D[2] D[3] ";
        QTest::newRow("one member") << "D[2-2]"
                                    << "D[2] ";
        // The bounds are read as numbers, so "08" becomes 8 in the member names, while the suffix
        // after the bracket is copied to every member.
        QTest::newRow("suffix and leading zero") << "D[08-10]X"
                                                 << "D[8]X D[9]X D[10]X ";
        QTest::newRow("range and plain net") << "A[1-2],CLK"
                                             << "A[1] A[2] CLK ";
        QTest::newRow("sections simplified") << " A[0-1] ,  B  C "
                                             << "A[0] A[1] B C ";
        // A descending range adds nothing and is not reversed.
        QTest::newRow("descending range") << "D[3-1]"
                                          << "";
        QTest::newRow("descending section") << "D[5-1],CLK"
                                            << "CLK ";
        QTest::newRow("no range") << "DATA"
                                  << "";
        QTest::newRow("no range between brackets") << "D[3]"
                                                   << "";
        QTest::newRow("begins with bracket") << "[0-3]"
                                             << "";
        QTest::newRow("brackets reversed") << "D]0-3["
                                           << "";
        // A bound that is not a number counts as 0, so "x-1" expands as 0 through 1.
        QTest::newRow("no number counts as 0") << "D[x-1]"
                                               << "D[0] D[1] ";
        // "RST-N" has a dash but no brackets, so that section adds nothing while "X" is still
        // appended.
        QTest::newRow("dash without brackets in a section") << "X,RST-N"
                                                            << "X ";
        // Counting up to the largest int must end, not wrap.
        QTest::newRow("ends at the largest int") << "D[2147483646-2147483647]"
                                                 << "D[2147483646] D[2147483647] ";
        QTest::newRow("huge range unexpanded") << "D[0-2147483647]"
                                               << "D[0-2147483647] ";
        QTest::newRow("huge section unexpanded") << "A[0-99999],CLK"
                                                 << "A[0-99999] CLK ";
        // The rows around maxBusMembers pin the cap exactly: one member more than the cap leaves
        // the range unexpanded, and exactly the cap expands in full.
        QTest::newRow("one past the cap")
            << QString("D[1-%1]").arg(maxBusMembers + 1) << QString("D[1-%1] ").arg(maxBusMembers + 1);
        QString capped;
        for (int i = 1; i <= maxBusMembers; ++i)
            capped += QString("D[%1] ").arg(i);
        QTest::newRow("at the cap") << QString("D[1-%1]").arg(maxBusMembers) << capped;
    }

    void expansion()
    {
        QFETCH(QString, bus);
        // The buffer is prefilled so the test can show that expandBusName only appends. The prefix
        // "!-NETS-! " is 9 characters long, which is why mid(9) yields just the members.
        QString out = "!-NETS-! ";
        expandBusName(out, bus);
        QTEST(out.mid(9), "members");
        QVERIFY(out.startsWith("!-NETS-! "));
    }
};

QTEST_MAIN(TestBusName)
#include "tst_busname.moc"
