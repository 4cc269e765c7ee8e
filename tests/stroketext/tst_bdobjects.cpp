#include "stroketext/bdpoint.h"

#include <QTest>
#include <memory>

// Geometry objects: points and the dump format of every class.
class TestBdObjects : public QObject
{
    Q_OBJECT

private slots:
    void pointConstruction();
    void pointCopyAndAssignKeepDepth();
    void pointRotate_data();
    void pointRotate();
    void pointTranslateAndDistance();
    void pointDump();
    void deleteThroughBase();
};

void TestBdObjects::pointConstruction()
{
    const bdPoint zero;
    QCOMPARE(zero.x(), 0.0f);
    QCOMPARE(zero.y(), 0.0f);
    QCOMPARE(zero.depth, 0u);
    const bdPoint fromDoubles(QPointF(0.1, 0.2));
    QCOMPARE(fromDoubles.x(), 0.1f);
    QCOMPARE(fromDoubles.y(), 0.2f);
    QCOMPARE(bdPoint(1.5f, -2.0f).y(), -2.0f);
    QCOMPARE(zero.className(), QByteArray("bdPoint"));
}

void TestBdObjects::pointCopyAndAssignKeepDepth()
{
    bdPoint a(3, 4);
    a.depth = 5;
    const bdPoint copy(a);
    QCOMPARE(copy.depth, 0u);
    QCOMPARE(copy.x(), 3.0f);
    bdPoint b(7, 8);
    b.depth = 2;
    b = a;
    QCOMPARE(b.depth, 2u);
    QCOMPARE(b.y(), 4.0f);
    bdPoint &self = b;
    b = self;
    QCOMPARE(b.x(), 3.0f);
    QCOMPARE(b.y(), 4.0f);
}

void TestBdObjects::pointRotate_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::newRow("quarter turn") << 90.0 << QPointF(1, 0) << QPointF(0, 1);
    QTest::newRow("half turn") << 180.0 << QPointF(2, 1) << QPointF(-2, -1);
    QTest::newRow("clockwise") << -90.0 << QPointF(1, 0) << QPointF(0, -1);
    QTest::newRow("tiny angle") << 1e-13 << QPointF(1, 0) << QPointF(1, 0);
}

void TestBdObjects::pointRotate()
{
    QFETCH(double, angle);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    bdPoint p(from);
    p.rotate(angle);
    QVERIFY2(qAbs(p.x() - to.x()) < 1e-6 && qAbs(p.y() - to.y()) < 1e-6,
             qPrintable(QString("%1 %2").arg(p.x()).arg(p.y())));
    if (angle == 1e-13)
        QCOMPARE(p.y(), 0.0f); // exactly unchanged
}

void TestBdObjects::pointTranslateAndDistance()
{
    bdPoint p(1, 2);
    p.translate(2, 2);
    QCOMPARE(p, bdPoint(3, 4));
    QCOMPARE(p.distanceTo(bdPoint(0, 0)), 5.0f);
    QVERIFY(p.coincides(bdPoint(3.000001f, 4)));
    QVERIFY(!p.coincides(bdPoint(3.0001f, 4)));
}

void TestBdObjects::pointDump()
{
    QString out;
    QTextStream stream(&out);
    bdPoint p(12.4f, -3.6f);
    p.depth = 3;
    p.dump(stream);
    stream.flush();
    QCOMPARE(out, QString("(pt 12 -4)"));
}

void TestBdObjects::deleteThroughBase()
{
    std::unique_ptr<bdObject> object(new bdPoint(1, 1));
    QCOMPARE(object->className(), QByteArray("bdPoint"));
}

QTEST_GUILESS_MAIN(TestBdObjects)
#include "tst_bdobjects.moc"
