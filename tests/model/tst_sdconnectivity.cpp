/*
 * Checks how netlist signals are carried onto a sheet's pins and nets, and how bus wire ends join
 * bus entries and pick up the labels of other buses. Tests build an SDSchematic or SDSheet by hand
 * from the record helpers, register netlist signals with addSignal, then call assignPinSignals,
 * joinBusWireEnds or busLabelAtWireEnd and compare signal ids, corner lists or labels. Some calls
 * run twice in a row, which shows that a second run over results already set changes nothing.
 */
#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"

#include <QTest>
#include <limits>

namespace {

// A signal listing pin numbers of components.
SDSignal *addSignal(SDSchematic &design, const QString &name, const QMap<QString, QStringList> &pins)
{
    auto *signal = new SDSignal;
    signal->name = name;
    for (auto it = pins.cbegin(); it != pins.cend(); ++it) {
        SDSignalComp comp;
        comp.reference = it.key();
        // Each pin number is stored as both key and value of comp.pins.
        for (const QString &number : it.value())
            comp.pins.insert(number, number);
        signal->comps.insert(it.key(), comp);
    }
    // Ids start at 1 in the order signals are added, each taking the hash's size plus one; the
    // tests rely on A, B and C getting 1, 2 and 3.
    design.signalsById.insert(design.signalsById.size() + 1, signal);
    design.signalsByName.insert(name, signal);
    return signal;
}

// A net whose wire ends in a bus entry at (10, 0): the vertex before it at (0, 0), corners (8.56, 0), (10,
// -1.44).
SDNet netWithEntry()
{
    SDNet n = sdNet(1, {{sdVertex(0, 0), sdVertex(10, 0, 2)}});
    // The corners are set by hand rather than computed: (8.56, 0) lies 1.44 back along the wire
    // from (10, 0), and (10, -1.44) lies 1.44 off it towards negative y.
    n.wires[0].paths[0].signalPoints[1].setCorners({QPointF(8.56, 0), QPointF(10, -1.44)});
    return n;
}

QList<QPointF> cornersOf(const SDSignalPoint &p)
{
    // Null corners read as an empty list, so comparisons need no null check.
    return p.corners ? *p.corners : QList<QPointF>();
}

} // namespace

Q_DECLARE_METATYPE(QList<SDSignalPoint>)

class TestSDConnectivity : public QObject
{
    Q_OBJECT

private slots:
    // Also with a netlist that lists many more components than the sheets in memory hold, as for a sheet
    // read alone from its file.
    void pinAndNetSignals_data()
    {
        QTest::addColumn<int>("otherSignals");
        QTest::newRow("the sheet's netlist") << 0;
        QTest::newRow("a larger design's netlist") << 10;
    }

    void pinAndNetSignals()
    {
        QFETCH(int, otherSignals);
        SDSchematic design;
        SDSheet sheet;
        sheet.components.insert(
            1, sdComponent(1, "U1",
                           {sdPin(1, "1", 0, 5), sdPin(2, "2", 100.0000001, 5), sdPin(3, "3", 50, 50)}));
        sheet.components.insert(2, sdComponent(2, "U2", {sdPin(1, "1", 50, 50)}));
        SDComponent noReference = sdComponent(3, "R1", {sdPin(1, "1", 60, 60)});
        // Clearing the lines of the reference property leaves this component without a reference,
        // so signal A's entry for R1 never reaches its pin.
        noReference.properties["reference"].lines.clear();
        sheet.components.insert(3, noReference);
        sheet.nets.insert(10, sdNet(10, {{sdVertex(5, 5), sdVertex(1e-13, 5)}}));
        sheet.nets.insert(11, sdNet(11, {{sdVertex(100, 5)}}));
        sheet.nets.insert(12, sdNet(12, {{sdVertex(50, 50)}}));
        sheet.nets.insert(13, sdNet(13, {{sdVertex(60, 60)}}));
        // The bus vertex lies on U1's pin 1 at (0, 5), like net 10, which isolates the bus case.
        sheet.buses.insert(20, sdNet(20, {{sdVertex(0, 5)}}));
        design.sheets.insert(1, sheet);

        // Without netlist signals nothing changes.
        design.assignPinSignals();
        QCOMPARE(design.sheets[1].nets[10].signalId, 0);
        QCOMPARE(design.sheets[1].components[1].pins[1].signalId, 0);

        addSignal(design, "A", {{"U1", {"1", "2"}}, {"R1", {"1"}}});
        // U9 is no component of the sheet, so this part of the listing has nothing to match.
        addSignal(design, "B", {{"U1", {"3"}}, {"U9", {"1"}}});
        addSignal(design, "C", {{"U2", {"1"}}, {"U1", {"2"}}});
        // The extra signals take ids 4 and up and name components that are not on the sheet, so
        // the ids expected for A, B and C stay the same.
        for (int i = 0; i < otherSignals; ++i)
            addSignal(design, QStringLiteral("X%1").arg(i), {{QStringLiteral("U%1").arg(100 + i), {"1"}}});
        // The second run checks that assigning again over ids that are already set gives the same
        // result.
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
            // Net 13 meets only R1's pin, and that pin got no signal.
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
        sheet.components.insert(1, sdComponent(1, "U1", {sdPin(1, "1", 1, 0)}));
        sheet.components.insert(2, sdComponent(2, "U2", {sdPin(1, "1", 5, 0)}));
        sheet.components.insert(3, sdComponent(3, "U3", {sdPin(1, "1", nan, 0)}));
        sheet.components.insert(4, sdComponent(4, "U4", {sdPin(1, "1", 3, 0)}));
        sheet.components.insert(5, sdComponent(5, "U5", {sdPin(1, "1", inf, 0)}));
        sheet.nets.insert(10, sdNet(10, {{sdVertex(3, 0)}}));
        sheet.nets.insert(11, sdNet(11, {{sdVertex(nan, 0), sdVertex(inf, 0)}}));
        design.sheets.insert(1, sheet);
        // Each component gets its own signal named after it, so ids 1 to 5 match U1 to U5.
        for (const char *reference : {"U1", "U2", "U3", "U4", "U5"})
            addSignal(design, reference, {{reference, {"1"}}});
        design.assignPinSignals();
        // Net 10 at (3, 0) meets only U4's pin and takes its id 4, even though the NaN and
        // infinite pins come before U4.
        QCOMPARE(design.sheets[1].nets[10].signalId, 4);
        // The vertex at (inf, 0), where U5's pin also lies, still takes no signal, so non-finite
        // points match nothing.
        QCOMPARE(design.sheets[1].nets[11].signalId, 0);
    }

    void joinBusEnds_data()
    {
        QTest::addColumn<QList<SDSignalPoint>>("bus");
        QTest::addColumn<QList<QPointF>>("first");
        QTest::addColumn<QList<QPointF>>("last");
        // Each row gives the expected corners of the bus's first and last vertex, and entryLast is
        // the entry's second corner.
        const QList<QPointF> none;
        const QList<QPointF> entryLast{QPointF(10, -1.44)};
        const QList<QPointF> entryFirst{QPointF(8.56, 0)};
        QTest::newRow("start on the entry") << QList{sdVertex(10, 0), sdVertex(10, -10)} << entryLast << none;
        // A repeated first vertex still gives the same corner as a single one.
        QTest::newRow("start on the entry, zero stub")
            << QList{sdVertex(10, 0), sdVertex(10, 0), sdVertex(10, -10)} << entryLast << none;
        QTest::newRow("start crossing only") << QList{sdVertex(9, -0.3), sdVertex(9, 5)} << none << none;
        // A first vertex whose third argument is already 2 is left as it is.
        QTest::newRow("start already joined") << QList{sdVertex(10, 0, 2), sdVertex(10, -10)} << none << none;
        // The point (9, -0.3) gave nothing as a start, but it does join as an end.
        QTest::newRow("end beside the entry")
            << QList{sdVertex(9, 5), sdVertex(9, -0.3)} << none << entryLast;
        // An end at (9, -1) instead of (9, -0.3) gives no corner.
        QTest::newRow("end crossing the chord") << QList{sdVertex(9, 5), sdVertex(9, -1)} << none << none;
        QTest::newRow("end on the entry, crossing the chord")
            << QList{sdVertex(8, -2), sdVertex(10, 0)} << none << entryLast;
        // Reaching (10, 0) from (20, 0) along the net's own line gives no corner, while arriving
        // from (8, -2) does.
        QTest::newRow("end on the entry, along the net")
            << QList{sdVertex(20, 0), sdVertex(10, 0)} << none << none;
        QTest::newRow("single vertex") << QList{sdVertex(10, 0)} << none << none;
    }

    void joinBusEnds()
    {
        QFETCH(QList<SDSignalPoint>, bus);
        QFETCH(QList<QPointF>, first);
        QFETCH(QList<QPointF>, last);
        SDSheet sheet;
        sheet.nets.insert(1, netWithEntry());
        sheet.buses.insert(5, sdNet(5, {bus}));
        // The second run checks that a bus that is already joined is not changed again.
        for (int run = 0; run < 2; ++run) {
            sheet.joinBusWireEnds();
            const QList<SDSignalPoint> points = sheet.buses[5].wires[0].signalPoints();
            // A single vertex is both first and last, so it is checked once, against the empty
            // list.
            QCOMPARE(cornersOf(points.first()), points.size() == 1 ? none() : first);
            if (points.size() > 1)
                QCOMPARE(cornersOf(points.last()), last);
        }
        // Joining must leave the net's own two entry corners untouched.
        QCOMPARE(cornersOf(sheet.nets[1].wires[0].paths[0].signalPoints[1]).size(), 2);
    }

    // A net vertex entered from its own position joins with the entry's first corner.
    void joinAtRepeatedVertex()
    {
        SDSheet sheet;
        SDNet entry = sdNet(1, {{sdVertex(10, 0, 2), sdVertex(0, 0)}});
        entry.wires[0].paths[0].signalPoints[0].setCorners({QPointF(8.56, 0), QPointF(10, -1.44)});
        sheet.nets.insert(1, entry);
        // Wire 0 ends at (10, 0) and wire 1 starts there, and each takes only the single corner
        // (8.56, 0).
        sheet.buses.insert(
            5, sdNet(5, {{sdVertex(10, -10), sdVertex(10, 0)}, {sdVertex(10, 0), sdVertex(10, -10)}}));
        sheet.joinBusWireEnds();
        QCOMPARE(cornersOf(sheet.buses[5].wires[0].signalPoints().last()), QList<QPointF>{QPointF(8.56, 0)});
        QCOMPARE(cornersOf(sheet.buses[5].wires[1].signalPoints().first()), QList<QPointF>{QPointF(8.56, 0)});
    }

    void busLabel()
    {
        SDSheet sheet;
        const SDNet unlabelled = sdNet(1, {{sdVertex(0, 0), sdVertex(5, 0), sdVertex(10, 0)}});
        sheet.buses.insert(1, unlabelled);
        // Alone on the sheet, the bus finds no label.
        QCOMPARE(sheet.busLabelAtWireEnd(unlabelled), QString());

        sheet.buses.insert(3, sdNet(3, {{sdVertex(7, -5), sdVertex(7, 5)}}, "LATER"));
        sheet.buses.insert(2, sdNet(2, {{sdVertex(3, -5), sdVertex(3, 5)}}, "FIRST"));
        // Both labelled buses cross the unlabelled one, and FIRST wins although it was inserted
        // second, so buses are tried in order of their ids.
        QCOMPARE(sheet.busLabelAtWireEnd(unlabelled), QString("FIRST"));
        sheet.buses[2].properties.clear(); // a touching bus without a label is passed over
        QCOMPARE(sheet.busLabelAtWireEnd(unlabelled), QString("LATER"));

        // A bus's own label is never its answer; a bus without wires or vertices has none.
        SDNet self = sdNet(3, {{sdVertex(7, -5), sdVertex(7, 5)}});
        QCOMPARE(sheet.busLabelAtWireEnd(self), QString());
        QCOMPARE(sheet.busLabelAtWireEnd(sdNet(9, {})), QString());
        QCOMPARE(sheet.busLabelAtWireEnd(sdNet(9, {{}})), QString());
    }

    // Only the lines from an L-shaped bus's first vertex count, not its second segment.
    void busLabelLShape()
    {
        SDSheet sheet;
        sheet.buses.insert(2, sdNet(2, {{sdVertex(20, -5), sdVertex(20, 5), sdVertex(4, 5)}}, "L"));
        const SDNet crossingSegment = sdNet(1, {{sdVertex(10, 2), sdVertex(10, 8)}});
        QCOMPARE(sheet.busLabelAtWireEnd(crossingSegment), QString());
        const SDNet crossingDiagonal = sdNet(1, {{sdVertex(10, 0), sdVertex(10, 8)}});
        // The line from the first vertex (20, -5) to the last (4, 5) crosses x = 10 at y = 1.25.
        // This wire reaches below that point, while the one above starts at y = 2 and crosses only
        // the segment at y = 5.
        QCOMPARE(sheet.busLabelAtWireEnd(crossingDiagonal), QString("L"));
    }

private:
    static QList<QPointF> none() { return {}; }
};

QTEST_GUILESS_MAIN(TestSDConnectivity)
#include "tst_sdconnectivity.moc"
