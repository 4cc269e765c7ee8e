/*
 * Tests two derived passes of SDSchematic. deriveNetLabels names a net from a label component
 * whose pin sits close to one of the net's vertices. updateNetGroupTable builds the net-group
 * color table from the design rules or from an existing table. The helpers build the smallest
 * records these passes read: a net with one wire path, label components with pins at given points,
 * nets carrying a netGroup property, and rule sets holding only named groups. Each test fills one
 * sheet, runs the pass and reads the resulting labels or table keys.
 */
#include "model/sdschematic.h"
#include "rules/rufdesignrules.h"
#include "tests/support/sdtestrecords.h"

#include <QTest>

namespace {

// A net of one wire whose one path runs through the given vertices.
SDNet net(int id, const QList<SDSignalPoint> &vertices, const QString &label = QString())
{
    // One wire holding one path, so every vertex given lies on the same path.
    SDNet n;
    n.id = id;
    SDNetPath path;
    path.signalPoints = vertices;
    SDWire wire;
    wire.paths = {path};
    n.wires = {wire};
    // A null label adds no netLabel property; an empty string would add one.
    if (!label.isNull())
        n.properties.insert("netLabel", sdProperty("netLabel", label));
    return n;
}

// A label component with one pin per point.
SDComponent labelComponent(int id, const QString &partName, const QList<QPointF> &pins, int comptype = 32)
{
    // comptype defaults to 32, one of the types the label pass accepts.
    SDComponent c;
    c.id = id;
    c.comptype = comptype;
    c.properties.insert("partName", sdProperty("partName", partName));
    // Pin ids run from 1 in the order the points are given.
    int pinId = 1;
    for (const QPointF &at : pins) {
        SDCompPin pin;
        pin.pinid = pinId++;
        pin.x = at.x();
        pin.y = at.y();
        c.pins.insert(pin.pinid, pin);
    }
    return c;
}

QString label(const SDSheet &sheet, int net)
{
    return getPropertyText(sheet.nets.value(net), "netLabel");
}

SDNet groupNet(int id, const QString &group, bool bus = false)
{
    SDNet n;
    n.id = id;
    n.busflag = bus;
    // The group is stored as a net property; groupNet never adds wires or vertices.
    n.properties.insert("netGroup", sdProperty("netGroup", group));
    return n;
}

rufDesignRules rulesWithGroups(const QStringList &groups)
{
    rufDesignRules rules;
    // The rule record is created here. Without it, rules hold no record at all, which
    // netGroupTableWithoutRuleRecord covers.
    rules.rule.reset(new rufRule);
    for (const QString &name : groups) {
        rufNetGroup group;
        group.name = name;
        rules.rule->netGroups.insert(name, group);
    }
    return rules;
}

} // namespace

class TestSDPasses : public QObject
{
    Q_OBJECT

private slots:
    void labelFromComponent_data()
    {
        QTest::addColumn<int>("comptype");
        QTest::addColumn<QString>("partName");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("connectinfo");
        QTest::addColumn<QString>("expected");
        // Types 32, 64 and 512 name the net from their part name; type 4 does not.
        QTest::newRow("comptype 32") << 32 << "CLK" << QPointF(0, 0) << 3 << "CLK";
        // The offsets 0.005 and 0.004 sum to 0.009, below 0.01, so the pin counts as on the
        // vertex.
        QTest::newRow("comptype 64") << 64 << "CLK" << QPointF(0.005, 0.004) << 3 << "CLK";
        QTest::newRow("comptype 512") << 512 << "CLK" << QPointF(0, -0.009) << 3 << "CLK";
        QTest::newRow("comptype 4") << 4 << "CLK" << QPointF(0, 0) << 3 << "OWN";
        // A distance of exactly 0.01 is too far.
        QTest::newRow("distance 0.01") << 32 << "CLK" << QPointF(0.01, 0) << 3 << "OWN";
        // Each offset is below 0.01, but their sum is 0.012, so the distance adds both axes and is
        // too far.
        QTest::newRow("distance summed") << 32 << "CLK" << QPointF(0.006, 0.006) << 3 << "OWN";
        // A vertex with connectinfo 1 does not take the label; the matching rows use 3.
        QTest::newRow("vertex not T") << 32 << "CLK" << QPointF(0, 0) << 1 << "OWN";
        QTest::newRow("empty part name") << 32 << "" << QPointF(0, 0) << 3 << "OWN";
        // A coordinate that is no number is at no distance below 0.01.
        QTest::newRow("vertex y not a number") << 32 << "CLK" << QPointF(0, qQNaN()) << 3 << "OWN";
    }

    void labelFromComponent()
    {
        QFETCH(int, comptype);
        QFETCH(QString, partName);
        QFETCH(QPointF, at);
        QFETCH(int, connectinfo);
        QFETCH(QString, expected);
        SDSchematic design;
        SDSheet sheet;
        sheet.components.insert(1, labelComponent(1, partName, {QPointF(0, 0)}, comptype));
        // The first vertex at (5, 5) is far from the pin, so only the second decides. The net
        // starts as OWN and stays so when nothing applies.
        sheet.nets.insert(4, net(4, {sdVertex(5, 5, 3), sdVertex(at.x(), at.y(), connectinfo)}, "OWN"));
        design.sheets.insert(1, sheet);
        design.deriveNetLabels();
        QCOMPARE(label(design.sheets.value(1), 4), expected);
    }

    void labelsSeveralNets()
    {
        SDSchematic design;
        SDSheet sheet;
        // Two pins of one component on two nets; a third pin on two nets at once names only the first net
        // in id order that does not carry the name yet.
        sheet.components.insert(1,
                                labelComponent(1, "BUS0", {QPointF(0, 0), QPointF(10, 0), QPointF(20, 0)}));
        sheet.nets.insert(1, net(1, {sdVertex(0, 0, 3)}));
        sheet.nets.insert(2, net(2, {sdVertex(10, 0, 3)}));
        sheet.nets.insert(9, net(9, {sdVertex(20, 0, 3)}));
        // Net 5 already carries BUS0, so the third pin goes to net 7, the next id without it, and
        // net 9 is left unlabeled.
        sheet.nets.insert(5, net(5, {sdVertex(20, 0, 3)}, "BUS0"));
        sheet.nets.insert(7, net(7, {sdVertex(20, 0, 3)}));
        design.sheets.insert(1, sheet);
        design.deriveNetLabels();
        const SDSheet &result = design.sheets.value(1);
        QCOMPARE(label(result, 1), QString("BUS0"));
        QCOMPARE(label(result, 2), QString("BUS0"));
        QCOMPARE(label(result, 7), QString("BUS0"));
        QCOMPARE(label(result, 9), QString());
    }

    // Many label components on one net: the one with the highest id names it, whatever the hash order.
    void lastComponentWins()
    {
        SDSchematic design;
        SDSheet sheet;
        // Inserted from the highest id down, so the insertion order cannot be what picks id 40.
        for (int id = 40; id >= 1; --id)
            sheet.components.insert(id, labelComponent(id, QString("L%1").arg(id), {QPointF(1, 1)}));
        sheet.nets.insert(3, net(3, {sdVertex(1, 1, 3)}));
        design.sheets.insert(1, sheet);
        design.deriveNetLabels();
        QCOMPARE(label(design.sheets.value(1), 3), QString("L40"));
    }

    void netGroupTable_data()
    {
        QTest::addColumn<bool>("withRules");
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<bool>("expectTable");
        QTest::addColumn<QStringList>("expected");
        // With rules alone, only B is left of the rule groups A and B.
        QTest::newRow("from rules") << true << false << true << QStringList{"B"};
        // An existing table wins over the rules. Only GND and VCC remain: gnd, BUSGROUP and the
        // empty name are dropped, and B from the rules is not added.
        QTest::newRow("table before rules") << true << true << true << QStringList{"GND", "VCC"};
        QTest::newRow("table alone") << false << true << true << QStringList{"GND", "VCC"};
        // Without rules or a table, no table is created.
        QTest::newRow("neither") << false << false << false << QStringList{};
    }

    void netGroupTable()
    {
        QFETCH(bool, withRules);
        QFETCH(bool, withTable);
        QFETCH(bool, expectTable);
        QFETCH(QStringList, expected);
        SDSchematic design;
        SDSheet sheet;
        sheet.nets.insert(1, groupNet(1, "B"));
        sheet.nets.insert(2, groupNet(2, "GND"));
        sheet.nets.insert(3, groupNet(3, "vcc"));
        sheet.nets.insert(4, groupNet(4, ""));
        sheet.buses.insert(5, groupNet(5, "BUSGROUP", true));
        // The group of this net sits on a wire path.
        SDNet onPath = net(6, {sdVertex(0, 0, 0)});
        onPath.wires[0].paths[0].properties.insert("netGroup", sdProperty("netGroup", "VCC"));
        sheet.nets.insert(6, onPath);
        design.sheets.insert(1, sheet);
        if (withRules)
            design.setDesignRules(rulesWithGroups({"A", "B"}));
        if (withTable) {
            design.netGroupColors.reset(new NetGroupColors{{"GND", QColor()},
                                                           {"VCC", QColor(Qt::red)},
                                                           {"gnd", QColor()},
                                                           {"BUSGROUP", QColor()},
                                                           {"", QColor()}});
        }

        // Runs the update twice, so the second run, working on its own output, must give the same
        // keys and colors.
        for (int run = 0; run < 2; ++run) {
            design.updateNetGroupTable();
            QCOMPARE(design.netGroupColors.get() != nullptr, expectTable);
            if (!design.netGroupColors)
                continue;
            QStringList names = design.netGroupColors->keys();
            names.sort();
            QCOMPARE(names, expected);
            // Colors from an existing table are kept as they were: GND stays an invalid color and
            // VCC stays red.
            if (withTable) {
                QVERIFY(!design.netGroupColors->value("GND").isValid());
                QCOMPARE(design.netGroupColors->value("VCC"), QColor(Qt::red));
            } else {
                // A group taken from the rules gets black.
                QCOMPARE(design.netGroupColors->value("B"), QColor(Qt::black));
            }
        }
    }

    void netGroupTableWithoutRuleRecord()
    {
        SDSchematic design;
        // The rules have no rule record, because rule was never reset.
        design.setDesignRules(rufDesignRules());
        design.updateNetGroupTable();
        // Even then the table is created, but it is empty.
        QVERIFY(design.netGroupColors);
        QVERIFY(design.netGroupColors->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSDPasses)
#include "tst_sdpasses.moc"
