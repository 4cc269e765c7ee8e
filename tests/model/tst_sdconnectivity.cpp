#include "model/sdschematic.h"

#include <QTest>
#include <limits>

namespace {

SDProperty prop(const QString &name, const QStringList &lines)
{
    SDProperty p;
    p.name = name;
    p.lines = lines;
    p.linecount = 1;
    return p;
}

SDSignalPoint vtx(double x, double y, int connectinfo = 0)
{
    SDSignalPoint p;
    p.x = x;
    p.y = y;
    p.connectinfo = connectinfo;
    return p;
}

SDNet net(int id, const QList<QList<SDSignalPoint>> &wires, const QString &label = QString())
{
    SDNet n;
    n.id = id;
    for (const QList<SDSignalPoint> &points : wires) {
        SDWire wire;
        SDNetPath path;
        path.signalPoints = points;
        wire.paths.append(path);
        n.wires.append(wire);
    }
    if (!label.isEmpty())
        n.properties.insert("netLabel", prop("netLabel", {label}));
    return n;
}

SDCompPin pin(int id, const QString &number, double x, double y)
{
    SDCompPin p;
    p.pinid = id;
    p.properties.insert("pinNumber", prop("pinNumber", {number}));
    p.x = x;
    p.y = y;
    return p;
}

SDComponent component(int id, const QString &reference, const QList<SDCompPin> &pins)
{
    SDComponent c;
    c.id = id;
    c.properties.insert("reference", prop("reference", {reference}));
    for (const SDCompPin &p : pins)
        c.pins.insert(p.pinid, p);
    return c;
}

// A signal listing pin numbers of components.
SDSignal *addSignal(SDSchematic &design, const QString &name, const QMap<QString, QStringList> &pins)
{
    auto *signal = new SDSignal;
    signal->name = name;
    for (auto it = pins.cbegin(); it != pins.cend(); ++it) {
        SDSignalComp comp;
        comp.reference = it.key();
        for (const QString &number : it.value())
            comp.pins.insert(number, number);
        signal->comps.insert(it.key(), comp);
    }
    design.signalsById.insert(design.signalsById.size() + 1, signal);
    design.signalsByName.insert(name, signal);
    return signal;
}

// A net whose wire ends in a bus entry at (10, 0): the vertex before it at (0, 0), corners (8.56, 0), (10,
// -1.44).
SDNet netWithEntry()
{
    SDNet n = net(1, {{vtx(0, 0), vtx(10, 0, 2)}});
    n.wires[0].paths[0].signalPoints[1].setCorners({QPointF(8.56, 0), QPointF(10, -1.44)});
    return n;
}

QList<QPointF> cornersOf(const SDSignalPoint &p)
{
    return p.corners ? *p.corners : QList<QPointF>();
}

} // namespace

Q_DECLARE_METATYPE(QList<SDSignalPoint>)

class TestSDConnectivity : public QObject
{
    Q_OBJECT

private slots:
    void pinAndNetSignals()
    {
        SDSchematic design;
        SDSheet sheet;
        sheet.components.insert(
            1, component(1, "U1", {pin(1, "1", 0, 5), pin(2, "2", 100.0000001, 5), pin(3, "3", 50, 50)}));
        sheet.components.insert(2, component(2, "U2", {pin(1, "1", 50, 50)}));
        SDComponent noReference = component(3, "R1", {pin(1, "1", 60, 60)});
        noReference.properties["reference"].lines.clear();
        sheet.components.insert(3, noReference);
        sheet.nets.insert(10, net(10, {{vtx(5, 5), vtx(1e-13, 5)}}));
        sheet.nets.insert(11, net(11, {{vtx(100, 5)}}));
        sheet.nets.insert(12, net(12, {{vtx(50, 50)}}));
        sheet.nets.insert(13, net(13, {{vtx(60, 60)}}));
        sheet.buses.insert(20, net(20, {{vtx(0, 5)}}));
        design.sheets.insert(1, sheet);

        // Without netlist signals nothing changes.
        design.assignPinSignals();
        QCOMPARE(design.sheets[1].nets[10].signalId, 0);
        QCOMPARE(design.sheets[1].components[1].pins[1].signalId, 0);

        addSignal(design, "A", {{"U1", {"1", "2"}}, {"R1", {"1"}}});
        addSignal(design, "B", {{"U1", {"3"}}, {"U9", {"1"}}});
        addSignal(design, "C", {{"U2", {"1"}}, {"U1", {"2"}}});
        for (int run = 0; run < 2; ++run) {
            design.assignPinSignals();
            const SDSheet &s = design.sheets[1];
            QCOMPARE(s.components[1].pins[1].signalId, 1);
            QCOMPARE(s.components[1].pins[2].signalId, 3); // listed by A and C: the higher id
            QCOMPARE(s.components[1].pins[3].signalId, 2);
            QCOMPARE(s.components[2].pins[1].signalId, 3);
            QCOMPARE(s.components[3].pins[1].signalId, 0);
            QCOMPARE(s.nets[10].signalId, 1); // (1e-13, 5) is the pin's point (0, 5)
            QCOMPARE(s.nets[11].signalId, 0); // 100.0000001 is not 100
            QCOMPARE(s.nets[12].signalId, 2); // two pins: the one of the lower component id
            QCOMPARE(s.nets[13].signalId, 0);
            QCOMPARE(s.buses[20].signalId, 0); // buses get no signal
        }
    }

    // A pin at a position that is not a number (a damaged file) equals no vertex and must not hide the pins
    // that do lie on a net.
    void netSignalsBesideNonFinitePins()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        SDSchematic design;
        SDSheet sheet;
        sheet.components.insert(1, component(1, "U1", {pin(1, "1", 1, 0)}));
        sheet.components.insert(2, component(2, "U2", {pin(1, "1", 5, 0)}));
        sheet.components.insert(3, component(3, "U3", {pin(1, "1", nan, 0)}));
        sheet.components.insert(4, component(4, "U4", {pin(1, "1", 3, 0)}));
        sheet.components.insert(5, component(5, "U5", {pin(1, "1", inf, 0)}));
        sheet.nets.insert(10, net(10, {{vtx(3, 0)}}));
        sheet.nets.insert(11, net(11, {{vtx(nan, 0), vtx(inf, 0)}}));
        design.sheets.insert(1, sheet);
        for (const char *reference : {"U1", "U2", "U3", "U4", "U5"})
            addSignal(design, reference, {{reference, {"1"}}});
        design.assignPinSignals();
        QCOMPARE(design.sheets[1].nets[10].signalId, 4);
        QCOMPARE(design.sheets[1].nets[11].signalId, 0);
    }

    void joinBusEnds_data()
    {
        QTest::addColumn<QList<SDSignalPoint>>("bus");
        QTest::addColumn<QList<QPointF>>("first");
        QTest::addColumn<QList<QPointF>>("last");
        const QList<QPointF> none;
        const QList<QPointF> entryLast{QPointF(10, -1.44)};
        const QList<QPointF> entryFirst{QPointF(8.56, 0)};
        QTest::newRow("start on the entry") << QList{vtx(10, 0), vtx(10, -10)} << entryLast << none;
        QTest::newRow("start on the entry, zero stub")
            << QList{vtx(10, 0), vtx(10, 0), vtx(10, -10)} << entryLast << none;
        QTest::newRow("start crossing only") << QList{vtx(9, -0.3), vtx(9, 5)} << none << none;
        QTest::newRow("start already joined") << QList{vtx(10, 0, 2), vtx(10, -10)} << none << none;
        QTest::newRow("end beside the entry") << QList{vtx(9, 5), vtx(9, -0.3)} << none << entryLast;
        QTest::newRow("end crossing the chord") << QList{vtx(9, 5), vtx(9, -1)} << none << none;
        QTest::newRow("end on the entry, crossing the chord")
            << QList{vtx(8, -2), vtx(10, 0)} << none << entryLast;
        QTest::newRow("end on the entry, along the net") << QList{vtx(20, 0), vtx(10, 0)} << none << none;
        QTest::newRow("single vertex") << QList{vtx(10, 0)} << none << none;
    }

    void joinBusEnds()
    {
        QFETCH(QList<SDSignalPoint>, bus);
        QFETCH(QList<QPointF>, first);
        QFETCH(QList<QPointF>, last);
        SDSheet sheet;
        sheet.nets.insert(1, netWithEntry());
        sheet.buses.insert(5, net(5, {bus}));
        for (int run = 0; run < 2; ++run) {
            sheet.joinBusWireEnds();
            const QList<SDSignalPoint> points = sheet.buses[5].wires[0].signalPoints();
            QCOMPARE(cornersOf(points.first()), points.size() == 1 ? none() : first);
            if (points.size() > 1)
                QCOMPARE(cornersOf(points.last()), last);
        }
        QCOMPARE(cornersOf(sheet.nets[1].wires[0].paths[0].signalPoints[1]).size(), 2);
    }

    // A net vertex entered from its own position joins with the entry's first corner.
    void joinAtRepeatedVertex()
    {
        SDSheet sheet;
        SDNet entry = net(1, {{vtx(10, 0, 2), vtx(0, 0)}});
        entry.wires[0].paths[0].signalPoints[0].setCorners({QPointF(8.56, 0), QPointF(10, -1.44)});
        sheet.nets.insert(1, entry);
        sheet.buses.insert(5, net(5, {{vtx(10, -10), vtx(10, 0)}, {vtx(10, 0), vtx(10, -10)}}));
        sheet.joinBusWireEnds();
        QCOMPARE(cornersOf(sheet.buses[5].wires[0].signalPoints().last()), QList<QPointF>{QPointF(8.56, 0)});
        QCOMPARE(cornersOf(sheet.buses[5].wires[1].signalPoints().first()), QList<QPointF>{QPointF(8.56, 0)});
    }

    void busLabel()
    {
        SDSheet sheet;
        const SDNet unlabelled = net(1, {{vtx(0, 0), vtx(5, 0), vtx(10, 0)}});
        sheet.buses.insert(1, unlabelled);
        QCOMPARE(sheet.busLabelAtWireEnd(unlabelled), QString());

        sheet.buses.insert(3, net(3, {{vtx(7, -5), vtx(7, 5)}}, "LATER"));
        sheet.buses.insert(2, net(2, {{vtx(3, -5), vtx(3, 5)}}, "FIRST"));
        QCOMPARE(sheet.busLabelAtWireEnd(unlabelled), QString("FIRST"));
        sheet.buses[2].properties.clear(); // a touching bus without a label is passed over
        QCOMPARE(sheet.busLabelAtWireEnd(unlabelled), QString("LATER"));

        // A bus's own label is never its answer; a bus without wires or vertices has none.
        SDNet self = net(3, {{vtx(7, -5), vtx(7, 5)}});
        QCOMPARE(sheet.busLabelAtWireEnd(self), QString());
        QCOMPARE(sheet.busLabelAtWireEnd(net(9, {})), QString());
        QCOMPARE(sheet.busLabelAtWireEnd(net(9, {{}})), QString());
    }

    // Only the lines from an L-shaped bus's first vertex count, not its second segment.
    void busLabelLShape()
    {
        SDSheet sheet;
        sheet.buses.insert(2, net(2, {{vtx(20, -5), vtx(20, 5), vtx(4, 5)}}, "L"));
        const SDNet crossingSegment = net(1, {{vtx(10, 2), vtx(10, 8)}});
        QCOMPARE(sheet.busLabelAtWireEnd(crossingSegment), QString());
        const SDNet crossingDiagonal = net(1, {{vtx(10, 0), vtx(10, 8)}});
        QCOMPARE(sheet.busLabelAtWireEnd(crossingDiagonal), QString("L"));
    }

private:
    static QList<QPointF> none() { return {}; }
};

QTEST_GUILESS_MAIN(TestSDConnectivity)
#include "tst_sdconnectivity.moc"
