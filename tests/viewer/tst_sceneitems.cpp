// The item builders' rules on small hand-made sheets, drawn with the fonts and symbols of the sample's block.
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"

#include <QGraphicsPathItem>
#include <QPen>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

SDProperty prop(const QString &name, const QStringList &lines, int linecount = -1)
{
    SDProperty p;
    p.name = name;
    p.lines = lines;
    p.linecount = linecount < 0 ? int(lines.size()) : linecount;
    return p;
}

SDView view(int id, const QString &name, int displaymode = 0, int font = 1)
{
    SDView v;
    v.id = id;
    v.name = name;
    v.x = 10;
    v.y = 20;
    v.displaymode = displaymode;
    v.font = font;
    return v;
}

QGraphicsPathItem *drawn(ScmItem *item)
{
    return static_cast<QGraphicsPathItem *>(item->childItems().value(0));
}

} // namespace

class TestSceneItems : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<MainWindow> window;
    SDSheet base; // drawing settings of the block's sheet, nothing on it
    int page = 100;

    // Builds one kind of item on a fresh page key and returns what was made.
    template <class Build> QList<ScmItem *> build(Build &&builder)
    {
        const QString key = QString::number(++page);
        builder(key);
        return window->sheetItemTable().values(key);
    }
    QList<ScmItem *> components(const SDSheet &sheet)
    {
        return build([&](const QString &key) { window->addComponentItems(sheet, key); });
    }
    QList<ScmItem *> attribute(const SDView &v, const SDPropertyTable &properties, int kind = 2004)
    {
        return build(
            [&](const QString &key) { window->addPropertyTextItems(v, base, properties, key, kind); });
    }
    QList<ScmItem *> texts(const SDSheet &sheet)
    {
        return build([&](const QString &key) { window->addTextItems(sheet, key); });
    }
    SDComponent resistor(int id, const QString &reference, int comptype = 4, int blockflag = 0)
    {
        SDComponent c;
        c.id = id;
        c.filename = "RES";
        c.comptype = comptype;
        c.symbolblockflag = blockflag;
        c.x = 50;
        c.y = 60;
        if (!reference.isEmpty())
            c.properties.insert("reference", prop("reference", {reference}));
        return c;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
        window = std::make_unique<MainWindow>(pcbSwitch.get());
        QString path = QStringLiteral(QB_SAMPLE_DIR) + "/AMP.xml";
        window->readXml(path);
        QVERIFY(window->currentDesignObject());
        base.landata = window->currentDesignObject()->sheets.value(1).landata;
    }

    void cleanupTestCase()
    {
        window.reset();
        pcbSwitch.reset();
    }

    void componentKinds_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("comptype");
        QTest::addColumn<int>("blockflag");
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbol") << "R1" << 4 << 0 << "component";
        QTest::newRow("block with reference") << "R1" << 4 << 1 << "block";
        QTest::newRow("block of type 16") << "X1" << 16 << 1 << "block";
        QTest::newRow("label part with block flag") << "R1" << 32 << 1 << "component";
        QTest::newRow("block without reference") << "" << 16 << 1 << "block";
        QTest::newRow("type 4 without reference") << "" << 4 << 1 << "none";
        QTest::newRow("symbol without reference") << "" << 4 << 0 << "none";
    }

    void componentKinds()
    {
        QFETCH(QString, reference);
        QFETCH(int, comptype);
        QFETCH(int, blockflag);
        QFETCH(QString, kind);
        SDSheet sheet = base;
        sheet.components.insert(7, resistor(7, reference, comptype, blockflag));
        const QList<ScmItem *> made = components(sheet);
        QCOMPARE(made.size(), 1);
        ScmItem *item = made.first();
        QCOMPARE(item->id, 7);
        QCOMPARE(item->zValue(), 200.0);
        QCOMPARE(item->isComponent, kind == "component");
        QCOMPARE(item->isHierBlock, kind == "block");
        QCOMPARE(item->name, kind == "component" ? reference : kind == "block" ? QString("RES") : QString());
        QCOMPARE(item->data(16).isValid(), kind == "block");
        QVERIFY(!item->selectionShape.isEmpty());
    }

    void componentPropertiesAndAttributes()
    {
        SDSheet sheet = base;
        SDComponent c = resistor(3, "R9");
        c.properties.insert("value", prop("value", {"A", "B"}));
        c.properties.insert("empty", prop("empty", {}));
        c.views = {view(1, "value"), view(2, "missing")};
        SDCompPin pin;
        pin.pinid = 1;
        pin.properties.insert("pinNumber", prop("pinNumber", {"1"}));
        pin.views = {view(5, "pinNumber")};
        c.pins.insert(1, pin);
        sheet.components.insert(3, c);
        QList<ScmItem *> made = components(sheet);
        ScmItem *group = nullptr;
        QList<int> viewIds;
        for (ScmItem *item : made) {
            if (item->isComponent)
                group = item;
            else if (item->name == "VIEW")
                viewIds << item->id;
        }
        QVERIFY(group);
        QCOMPARE(group->properties.value("value"), QString("A,B"));
        QVERIFY(!group->properties.contains("empty"));
        std::sort(viewIds.begin(), viewIds.end());
        QCOMPARE(viewIds, QList<int>({1, 5}));

        // Without a cached symbol only the attribute texts are drawn.
        sheet.components[3].filename = "NOSUCHCELL";
        made = components(sheet);
        QCOMPARE(made.size(), 2);
        for (ScmItem *item : made)
            QCOMPARE(item->name, QString("VIEW"));
    }

    void attributeTextRules()
    {
        const SDPropertyTable properties{{"value", prop("value", {"A", "B"})},
                                         {"single", prop("single", {"A"})},
                                         {"named", prop("named", {"value"})},
                                         {"uncounted", prop("uncounted", {"A"}, 0)}};
        // Two lines are drawn on two lines, taller than one.
        const QRectF two = drawn(attribute(view(1, "value"), properties).first())->path().boundingRect();
        const QRectF one = drawn(attribute(view(1, "single"), properties).first())->path().boundingRect();
        QVERIFY(two.height() > one.height() * 1.5);
        // Display mode 1 shows the property's name.
        QCOMPARE(drawn(attribute(view(1, "value", 1), properties).first())->path(),
                 drawn(attribute(view(1, "named"), properties).first())->path());
        // Colours by kind.
        QCOMPARE(drawn(attribute(view(1, "single"), properties, 2002).first())->brush().color(),
                 appConfig.colNetWire);
        QCOMPARE(drawn(attribute(view(1, "single"), properties, 2003).first())->brush().color(),
                 appConfig.colNetBus);
        QCOMPARE(drawn(attribute(view(1, "single"), properties, 1).first())->brush().color(),
                 appConfig.colText);
        // Nothing for a property with no line count, an absent one, or a hidden view.
        QVERIFY(attribute(view(1, "uncounted"), properties).isEmpty());
        QVERIFY(attribute(view(1, "absent"), properties).isEmpty());
        SDView hidden = view(1, "single");
        hidden.display = false;
        QVERIFY(attribute(hidden, properties).isEmpty());
    }

    void textLinesAndFonts()
    {
        SDText text;
        text.lines = {"a", "", "b"};
        text.numberoflines = 3;
        text.fontnr = 1;
        SDSheet sheet = base;
        sheet.texts = {text};
        const QPainterPath joined = drawn(texts(sheet).first())->path();
        sheet.texts[0].lines = {"ab"};
        sheet.texts[0].numberoflines = 1;
        QCOMPARE(drawn(texts(sheet).first())->path(), joined);

        // A line count of 0 does not hide a free text; a negative font number takes the default font.
        sheet.texts[0].numberoflines = 0;
        sheet.texts[0].fontnr = -1;
        const QList<ScmItem *> made = texts(sheet);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first()->zValue(), 0.0);
        QVERIFY(made.first()->isGraphic);
        QCOMPARE(drawn(made.first())->pen().style(), Qt::NoPen);
        QCOMPARE(drawn(made.first())->brush().color(), appConfig.colText);

        // A font entry that is missing or names no file draws nothing; an unknown file draws the fallback.
        sheet.texts[0].fontnr = 42;
        QVERIFY(texts(sheet).isEmpty());
        sheet.landata.fonts[1].asciifontfile.clear();
        sheet.texts[0].fontnr = 1;
        QVERIFY(texts(sheet).isEmpty());
        sheet.landata.fonts[1].asciifontfile = "nosuchfont.fnt";
        QCOMPARE(texts(sheet).size(), 1);
    }

    void repeatedTextsEachInPlace()
    {
        SDText text;
        text.lines = {"GND"};
        text.numberoflines = 1;
        text.fontnr = 1;
        SDSheet sheet = base;
        sheet.texts = {text, text, text};
        sheet.texts[1].x = 10;
        sheet.texts[1].y = 5;
        sheet.texts[2].angle = 90;
        const QList<ScmItem *> made = texts(sheet);
        QCOMPARE(made.size(), 3);
        QList<QRectF> boxes;
        for (ScmItem *item : made)
            boxes << drawn(item)->path().boundingRect();
        std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
        // Sorted by x: the turned text stands left of the origin, then the two alike, 10 apart.
        QVERIFY(boxes.at(0).height() > boxes.at(0).width());
        QVERIFY(boxes.at(1).width() > boxes.at(1).height());
        const QRectF moved = boxes.at(1).translated(10, 5);
        QVERIFY(qAbs(moved.x() - boxes.at(2).x()) < 1e-4 && qAbs(moved.y() - boxes.at(2).y()) < 1e-4);
        QVERIFY(qAbs(moved.width() - boxes.at(2).width()) < 1e-4);
    }

    void figures()
    {
        SDSheet sheet = base;
        SDLineTypeEntry dotted;
        dotted.type = 5;
        dotted.displayname = "dash1";
        sheet.landata.lineTypes.insert(5, dotted);
        SDLine line;
        line.points = {{0, 0, 0}, {0, 10, 0}};
        line.linetype = 5;
        line.linewidth = 77; // no such entry
        sheet.polylines = {line};
        QList<ScmItem *> made = build([&](const QString &key) { window->addLineItems(sheet, key); });
        QCOMPARE(made.size(), 1);
        QCOMPARE(drawn(made.first())->pen().style(), Qt::DotLine);
        QCOMPARE(drawn(made.first())->pen().widthF(), double(appConfig.figureWidth));
        QCOMPARE(drawn(made.first())->pen().capStyle(), Qt::RoundCap);

        SDCircle point;
        point.cx = 3;
        point.cy = 4;
        sheet.circles = {point};
        made = build([&](const QString &key) { window->addCircleItems(sheet, key); });
        QCOMPARE(made.size(), 1); // a circle of radius 0 is still made

        SDHatch hatch;
        hatch.painttype = 3;
        hatch.points = {{0, 2, 0, 0, 0}, {0, 0, 5, 0, 0}, {0, 0, 5, 5, 0}};
        sheet.hatches = {hatch};
        made = build([&](const QString &key) { window->addHatchItems(sheet, key); });
        QCOMPARE(made.size(), 1);
        QCOMPARE(drawn(made.first())->brush().style(), Qt::SolidPattern);
        QCOMPARE(drawn(made.first())->brush().color(), appConfig.colCompFigure);
        QCOMPARE(drawn(made.first())->pen().style(), Qt::NoPen);
    }

    void netNamesAndGroups()
    {
        SDSheet sheet = base;
        SDNet net;
        net.id = 9;
        net.properties.insert("netGroup", prop("netGroup", {"OWN"}));
        SDWire wire;
        SDNetPath path;
        SDSignalPoint a;
        SDSignalPoint b;
        b.x = 10;
        path.signalPoints = {a, b};
        path.properties.insert("netGroup", prop("netGroup", {"PATH"}));
        wire.paths = {path};
        net.wires = {wire};
        sheet.nets.insert(9, net);
        SDNet hidden = net;
        hidden.id = 10;
        hidden.wires[0].display = false;
        hidden.properties.insert("netLabel", prop("netLabel", {"LBL"}));
        sheet.nets.insert(10, hidden);
        const QList<ScmItem *> made = build([&](const QString &key) { window->addNetItems(sheet, key); });
        QCOMPARE(made.size(), 2);
        for (ScmItem *item : made) {
            QCOMPARE(item->zValue(), 100.0);
            // The group of a drawn wire's path wins over the net's own.
            QCOMPARE(item->properties.value("netGroup"), QString(item->id == 9 ? "PATH" : "OWN"));
            if (item->id == 9) {
                QCOMPARE(item->name, QString());
                QCOMPARE(item->toolTip(), QString());
            } else {
                // A net without a drawn wire is still an item, named after its label, with an empty shape.
                QCOMPARE(item->name, QString("LBL"));
                QVERIFY(item->selectionShape.isEmpty());
                QVERIFY(item->childItems().isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestSceneItems)
#include "tst_sceneitems.moc"
