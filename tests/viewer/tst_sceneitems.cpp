// The item builders' rules on small hand-made sheets, drawn with the fonts and symbols of the sample's block.
#include "model/sdschematic.h"
#include "stroketext/bdtextrenderer.h"
#include "tests/support/sdtestrecords.h"
#include "viewer/configuration.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"
#include "viewer/scmsheetbuilder.h"

#include <QDataStream>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtTest>

#include <memory>

namespace {

// When linecount is given as 0 or more it replaces whatever sdProperty set; the default of -1
// leaves it alone. attributeTextRules passes 0 to get a property that draws nothing.
SDProperty prop(const QString &name, const QStringList &lines, int linecount = -1)
{
    SDProperty p = sdProperty(name, lines);
    if (linecount >= 0)
        p.linecount = linecount;
    return p;
}

// Every view stands at 10,20. Display mode 1 is the one attributeTextRules expects to draw the
// property's name instead of its text.
SDView view(int id, const QString &name, int displaymode = 0, int font = 1)
{
    SDView v = sdView(id, name, 10, 20, font);
    v.displaymode = displaymode;
    return v;
}

// The drawing of an item is taken as its first child. value(0) gives null when there are no
// children, and static_cast checks nothing, so callers must pass items whose first child is a path
// item.
QGraphicsPathItem *drawn(ScmItem *item)
{
    return static_cast<QGraphicsPathItem *>(item->childItems().value(0));
}

// What an item stands for and draws, with its children: equal bytes for equal items.
QByteArray itemBytes(const QGraphicsItem *item)
{
    // The item's own looks come first, then the fields that only its dynamic type has. Each
    // child's bytes are appended recursively, so two items give equal bytes only when their whole
    // subtrees match.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << item->type() << item->zValue() << item->pos() << item->transform() << item->toolTip();
    if (const auto *scm = dynamic_cast<const ScmItem *>(item)) {
        // Copied into a QMap, which iterates by key, so the bytes follow key order whatever order
        // the source container iterates in.
        QMap<QString, QString> properties;
        for (auto it = scm->properties.cbegin(); it != scm->properties.cend(); ++it)
            properties.insert(it.key(), it.value());
        out << int(scm->kind()) << scm->id << scm->name << properties << scm->anchor << scm->selectionShape;
    }
    if (const auto *shape = dynamic_cast<const QAbstractGraphicsShapeItem *>(item))
        out << shape->pen() << shape->brush();
    if (const auto *path = dynamic_cast<const QGraphicsPathItem *>(item))
        out << path->path();
    // NetPathItem is recognised only by its type id, so the static_cast below is guarded by this
    // check.
    if (item->type() == NetPathItem::Type) {
        const auto *wire = static_cast<const NetPathItem *>(item);
        out << wire->dots() << wire->dotPen() << wire->dotBrush();
    }
    for (const QGraphicsItem *child : item->childItems())
        out << itemBytes(child);
    return bytes;
}

// One byte array per item, in the order the builder made them, so comparing two lists also
// compares that order.
QList<QByteArray> itemBytes(const ScmItems &items)
{
    QList<QByteArray> all;
    for (const std::unique_ptr<ScmItem> &item : items)
        all.append(itemBytes(item.get()));
    return all;
}

} // namespace

class TestSceneItems : public QObject
{
    Q_OBJECT

private:
    // Read from AMP.xml once in initTestCase and shared by every test. The builder keeps a pointer
    // to it.
    SDSchematic design;
    bdTextRenderer fonts;
    ScmSymbolCache symbols;
    std::unique_ptr<ScmSheetBuilder> builder;
    // Only landata is filled in, so a hand-made sheet copied from it draws with the block's fonts
    // and line types.
    SDSheet base; // drawing settings of the block's sheet, nothing on it
    // Owns what keep takes over, so the raw pointers handed to a test stay valid until cleanup
    // clears it.
    ScmItems built;

    // Keeps made items until the end of the test function; returns them.
    QList<ScmItem *> keep(ScmItems items)
    {
        QList<ScmItem *> made;
        for (std::unique_ptr<ScmItem> &item : items) {
            made.append(item.get());
            built.push_back(std::move(item));
        }
        return made;
    }
    // Runs one builder and returns what it made.
    template <class Build> QList<ScmItem *> build(Build &&step)
    {
        ScmItems items;
        step(*builder, items);
        return keep(std::move(items));
    }
    QList<ScmItem *> components(const SDSheet &sheet)
    {
        return build([&](ScmSheetBuilder &to, ScmItems &items) { to.addComponentItems(sheet, items); });
    }
    // The default kind is 2004; attributeTextRules passes 2002, 2003 and 1 to check the colour
    // each kind takes.
    QList<ScmItem *> attribute(const SDView &v, const SDPropertyTable &properties, int kind = 2004)
    {
        return build([&](ScmSheetBuilder &to, ScmItems &items) {
            to.addPropertyTextItems(v, base, properties, items, kind);
        });
    }
    QList<ScmItem *> texts(const SDSheet &sheet)
    {
        return build([&](ScmSheetBuilder &to, ScmItems &items) { to.addTextItems(sheet, items); });
    }
    // A component with no pins, using "RES", the symbol that initTestCase checks is in the cache.
    SDComponent resistor(int id, const QString &reference, int comptype = 4, int blockflag = 0)
    {
        SDComponent c = sdComponent(id, reference, {}, "RES", 50, 60);
        c.comptype = comptype;
        c.symbolblockflag = blockflag;
        return c;
    }

private slots:
    void initTestCase()
    {
        // The order matters: fonts and the symbol cache must exist before the builder that is
        // given them.
        QString path = QStringLiteral(QB_SAMPLE_DIR) + "/AMP.xml";
        QVERIFY(design.readXml(path) != 0);
        fonts.buildFonts();
        ScmSheetBuilder::cacheSymbols(design, symbols);
        QVERIFY(symbols.contains("RES"));
        builder = std::make_unique<ScmSheetBuilder>(&design, &fonts, symbols,
                                                    ScmSheetStyle::fromConfiguration(appConfig));
        // Sheet 1's drawing settings become those of every hand-made sheet.
        base.landata = design.sheets.value(1).landata;
    }

    // Runs after each test function and releases its items.
    void cleanup() { built.clear(); }

    void componentKinds_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("comptype");
        QTest::addColumn<int>("blockflag");
        QTest::addColumn<QString>("kind");
        // The kind follows comptype, block flag and reference together. A block flag makes a block
        // for types 4 and 16 but not for the label type 32, and without a reference only type 16
        // still gives a block.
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
        // Components stand at z 200, above nets at 100 and free texts at 0.
        QCOMPARE(item->zValue(), 200.0);
        QCOMPARE(item->isComponent(), kind == "component");
        QCOMPARE(item->isHierBlock(), kind == "block");
        QCOMPARE(item->kind() == ScmItem::Kind::Symbol, kind == "none");
        QVERIFY(item->isSelectable());
        // A block item is named after its symbol, "RES", not after its reference.
        QCOMPARE(item->name, kind == "component" ? reference : kind == "block" ? QString("RES") : QString());
        QVERIFY(!item->selectionShape.isEmpty());
    }

    void componentPropertiesAndAttributes()
    {
        SDSheet sheet = base;
        SDComponent c = resistor(3, "R9");
        // A property's lines are joined with commas into one value, "A,B". The empty property
        // gives no entry at all.
        c.properties.insert("value", prop("value", {"A", "B"}));
        c.properties.insert("empty", prop("empty", {}));
        // The view of the absent property "missing" makes no text, so only view 1 and the pin's
        // view 5 remain.
        c.views = {view(1, "value"), view(2, "missing")};
        SDCompPin pin = sdPin(1, "1", 0, 0);
        pin.views = {view(5, "pinNumber")};
        c.pins.insert(1, pin);
        sheet.components.insert(3, c);
        QList<ScmItem *> made = components(sheet);
        ScmItem *group = nullptr;
        QList<int> viewIds;
        for (ScmItem *item : made) {
            if (item->isComponent())
                group = item;
            else if (item->name == "VIEW")
                viewIds << item->id;
        }
        QVERIFY(group);
        QCOMPARE(group->properties.value("value"), QString("A,B"));
        QVERIFY(!group->properties.contains("empty"));
        // Sorted because only the set of view ids is checked here, not the order they were made
        // in.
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
        // More than one and a half times as tall, so the check holds even when the second line is
        // set closer than a full line height.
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
        // The three lines "a", "" and "b" draw exactly the outline of the single line "ab".
        const QPainterPath joined = drawn(texts(sheet).first())->path();
        sheet.texts[0].lines = {"ab"};
        sheet.texts[0].numberoflines = 1;
        QCOMPARE(drawn(texts(sheet).first())->path(), joined);

        // A line count of 0 does not hide a free text; a negative font number takes the default font.
        sheet.texts[0].numberoflines = 0;
        sheet.texts[0].fontnr = -1;
        const QList<ScmItem *> made = texts(sheet);
        QCOMPARE(made.size(), 1);
        // A free text sits at z 0 as a graphic that cannot be selected, filled in the text colour
        // with no outline pen.
        QCOMPARE(made.first()->zValue(), 0.0);
        QVERIFY(made.first()->isGraphic());
        QVERIFY(!made.first()->isSelectable());
        QCOMPARE(drawn(made.first())->pen().style(), Qt::NoPen);
        QCOMPARE(drawn(made.first())->brush().color(), appConfig.colText);

        // A font entry that is missing or names no file draws nothing; an unknown file draws the fallback.
        sheet.texts[0].fontnr = 42;
        QVERIFY(texts(sheet).isEmpty());
        sheet.landata.fonts[1].asciifontfile.clear();
        sheet.texts[0].fontnr = 1;
        QVERIFY(texts(sheet).isEmpty());
        // Only a missing file name hides the text; a name that does not exist is drawn with the
        // fallback font.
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
        // Three alike texts: one at the origin, one moved by 10,5 and one turned by 90 degrees.
        sheet.texts = {text, text, text};
        sheet.texts[1].x = 10;
        sheet.texts[1].y = 5;
        sheet.texts[2].angle = 90;
        const QList<ScmItem *> made = texts(sheet);
        QCOMPARE(made.size(), 3);
        QList<QRectF> boxes;
        // Where each stands on the sheet: alike texts may share one outline, each moved into place.
        for (ScmItem *item : made)
            boxes << drawn(item)->sceneTransform().mapRect(drawn(item)->path().boundingRect());
        std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
        // Sorted by x: the turned text stands left of the origin, then the two alike, 10 apart.
        QVERIFY(boxes.at(0).height() > boxes.at(0).width());
        QVERIFY(boxes.at(1).width() > boxes.at(1).height());
        const QRectF moved = boxes.at(1).translated(10, 5);
        // A tolerance of 1e-4 allows for rounding in the transforms: the moved copy must land 10,5
        // from the first text with the same size.
        QVERIFY(qAbs(moved.x() - boxes.at(2).x()) < 1e-4 && qAbs(moved.y() - boxes.at(2).y()) < 1e-4);
        QVERIFY(qAbs(moved.width() - boxes.at(2).width()) < 1e-4);
    }

    // A symbol's text that shares the outline of an alike text laid out before it stands where it stands when
    // it is laid out alone, on a component turned, mirrored or scaled.
    void sharedSymbolTextsInPlace_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("mirror");
        QTest::addColumn<double>("scale");
        QTest::newRow("plain") << 0.0 << 0 << 1.0;
        QTest::newRow("turned") << 90.0 << 0 << 1.0;
        QTest::newRow("mirrored and scaled") << 270.0 << 1 << 2.0;
    }

    void sharedSymbolTextsInPlace()
    {
        QFETCH(double, angle);
        QFETCH(int, mirror);
        QFETCH(double, scale);
        // "A1" twice, at 2,3 and at 40,-7, so a shared outline must be moved by the difference of
        // the two positions.
        SDText first;
        first.lines = {"A1"};
        first.numberoflines = 1;
        first.fontnr = 1;
        first.x = 2;
        first.y = 3;
        SDText second = first;
        second.x = 40;
        second.y = -7;
        SDComponent comp = resistor(1, "U1");
        comp.filename = "TWO";
        comp.angle = angle;
        comp.mirror = mirror;
        comp.scale = scale;
        SDSheet sheet = base;
        sheet.components.insert(1, comp);
        // The scene box of the symbol's last text, built by a builder of its own.
        const auto lastTextBox = [&](const QList<SDText> &symbolTexts) {
            // A symbol named TWO holding only the given texts, cached under that name so that
            // comp.filename finds it.
            ScmSymbol symbol("TWO");
            symbol.texts = symbolTexts;
            ScmSymbolCache cells;
            cells.insert("TWO", {"TWO", symbol});
            // Each call gets a builder with its own cache, so no outline carries over from one
            // call to the other.
            ScmSheetBuilder own(&design, &fonts, cells, ScmSheetStyle());
            ScmItems items;
            own.addComponentItems(sheet, items);
            // The last item made is taken as the symbol's last text.
            ScmItem *text = items.back().get();
            return drawn(text)->sceneTransform().mapRect(drawn(text)->path().boundingRect());
        };
        const QRectF alone = lastTextBox({second});
        const QRectF shared = lastTextBox({first, second});
        QVERIFY(!alone.isEmpty());
        // On failure both boxes are printed.
        QVERIFY2(qAbs(alone.x() - shared.x()) < 1e-4 && qAbs(alone.y() - shared.y()) < 1e-4 &&
                     qAbs(alone.width() - shared.width()) < 1e-4 &&
                     qAbs(alone.height() - shared.height()) < 1e-4,
                 qPrintable(QStringLiteral("alone %1,%2 %3x%4, shared %5,%6 %7x%8")
                                .arg(alone.x())
                                .arg(alone.y())
                                .arg(alone.width())
                                .arg(alone.height())
                                .arg(shared.x())
                                .arg(shared.y())
                                .arg(shared.width())
                                .arg(shared.height())));
    }

    void figures()
    {
        SDSheet sheet = base;
        SDLineTypeEntry dotted;
        dotted.type = 5;
        dotted.displayname = "dash1";
        // Line type 5 is named "dash1" in the sheet's table; the check below expects it to draw as
        // a dotted pen.
        sheet.landata.lineTypes.insert(5, dotted);
        SDLine line;
        line.points = {{0, 0, 0}, {0, 10, 0}};
        line.linetype = 5;
        line.linewidth = 77; // no such entry
        sheet.polylines = {line};
        QList<ScmItem *> made =
            build([&](ScmSheetBuilder &to, ScmItems &items) { to.addLineItems(sheet, items); });
        QCOMPARE(made.size(), 1);
        QCOMPARE(drawn(made.first())->pen().style(), Qt::DotLine);
        // Width 77 has no entry, so the pen takes appConfig.figureWidth.
        QCOMPARE(drawn(made.first())->pen().widthF(), double(appConfig.figureWidth));
        QCOMPARE(drawn(made.first())->pen().capStyle(), Qt::RoundCap);

        SDCircle point;
        point.cx = 3;
        point.cy = 4;
        sheet.circles = {point};
        made = build([&](ScmSheetBuilder &to, ScmItems &items) { to.addCircleItems(sheet, items); });
        QCOMPARE(made.size(), 1); // a circle of radius 0 is still made

        SDHatch hatch;
        hatch.painttype = 3;
        // Painttype 3 is expected to fill solid in the component figure colour with no pen; the
        // five numbers of each point are passed through as given.
        hatch.points = {{0, 2, 0, 0, 0}, {0, 0, 5, 0, 0}, {0, 0, 5, 5, 0}};
        sheet.hatches = {hatch};
        made = build([&](ScmSheetBuilder &to, ScmItems &items) { to.addHatchItems(sheet, items); });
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
        // Both the net and its path carry a netGroup, to show which one the item takes.
        path.properties.insert("netGroup", prop("netGroup", {"PATH"}));
        wire.paths = {path};
        net.wires = {wire};
        sheet.nets.insert(9, net);
        SDNet hidden = net;
        hidden.id = 10;
        // The same net, with its only wire hidden and a label added.
        hidden.wires[0].display = false;
        hidden.properties.insert("netLabel", prop("netLabel", {"LBL"}));
        sheet.nets.insert(10, hidden);
        const QList<ScmItem *> made =
            build([&](ScmSheetBuilder &to, ScmItems &items) { to.addNetItems(sheet, items); });
        QCOMPARE(made.size(), 2);
        for (ScmItem *item : made) {
            // Both nets stand at z 100, whether or not a wire is drawn.
            QCOMPARE(item->zValue(), 100.0);
            // The group of a drawn wire's path wins over the net's own.
            QCOMPARE(item->properties.value("netGroup"), QString(item->id == 9 ? "PATH" : "OWN"));
            if (item->id == 9) {
                QCOMPARE(item->name, QString());
                // Net 9 has no label, so its name and tooltip stay empty.
                QCOMPARE(item->toolTip(), QString());
            } else {
                // A net without a drawn wire is still an item, named after its label, with an empty shape.
                QCOMPARE(item->name, QString("LBL"));
                QVERIFY(item->selectionShape.isEmpty());
                QVERIFY(item->childItems().isEmpty());
            }
        }
    }

    // Components, nets and buses are made by ascending id, whatever order their tables hold them in, so that
    // the items are stacked and drawn alike in every run.
    void itemsByAscendingId()
    {
        SDSheet sheet = base;
        QList<int> ascending;
        // Forty of each, so that an order taken from the tables' own iteration is unlikely to
        // match ascending ids by chance.
        for (int id = 1; id <= 40; ++id) {
            ascending << id;
            sheet.components.insert(id, resistor(id, QStringLiteral("R%1").arg(id)));
            sheet.nets.insert(id, sdNet(id, {{sdVertex(0, id), sdVertex(10, id)}}));
            SDNet bus = sdNet(id, {{sdVertex(id, 0), sdVertex(id, 10)}});
            bus.busflag = true;
            sheet.buses.insert(id, bus);
        }
        QList<int> components, nets, buses;
        // One buildSheet call makes components, nets and buses together; they are sorted out here
        // by what each item is.
        for (const ScmItem *item : keep(builder->buildSheet(sheet))) {
            if (item->isComponent())
                components << item->id;
            else if (item->isNet())
                nets << item->id;
            else if (item->isBus())
                buses << item->id;
        }
        QCOMPARE(components, ascending);
        QCOMPARE(nets, ascending);
        QCOMPARE(buses, ascending);
    }

    // A wire draws its junction dots below itself, and its bounds hold them however thin the wire is.
    void wireDrawsItsDots()
    {
        QGraphicsScene scene;
        // The scene takes ownership of the wire once it is added.
        auto *wire = new NetPathItem;
        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(10, 0);
        wire->setPath(line);
        wire->setPen(QPen(Qt::red, 0.1));
        wire->setDots({QPointF(5, 0)}, Qt::NoPen, QBrush(Qt::blue));
        scene.addItem(wire);
        // The dot reaches about half a unit around 5,0, far beyond the 0.1-wide pen, and the
        // bounds must still hold it.
        QVERIFY(wire->boundingRect().contains(QRectF(4.5, -0.5, 1, 1)));

        // The image is 240x40 pixels for a 12x2 scene rectangle starting at -1,-1, so there are 20
        // pixels per unit.
        QImage image(240, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            scene.render(&painter, image.rect(), QRectF(-1, -1, 12, 2));
        }
        // Scene x,y becomes pixel ((x+1)*20, (y+1)*20); for example, at(5, 0.3) reads pixel
        // 120,26.
        const auto at = [&image](double x, double y) {
            return image.pixelColor(int((x + 1) * 20), int((y + 1) * 20));
        };
        // 0.3 below the wire, inside the dot but outside the wire's pen; at 0.8 the dot no longer
        // reaches.
        QCOMPARE(at(5, 0.3), QColor(Qt::blue)); // the dot, off the wire
        QCOMPARE(at(5, 0), QColor(Qt::red));    // the wire over it
        QCOMPARE(at(2, 0.3), QColor(Qt::white));
        QCOMPARE(at(5, 0.8), QColor(Qt::white));

        // Recoloured, the dot is drawn in its new look.
        wire->setDotLook(Qt::NoPen, QBrush(Qt::green));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            scene.render(&painter, image.rect(), QRectF(-1, -1, 12, 2));
        }
        QCOMPARE(at(5, 0.3), QColor(Qt::green));
    }

    // The builder changes nothing of the sheet it is given: built again, by the same builder or another, a
    // sheet gives the same items.
    void sameItemsFromOneSheet()
    {
        SDSchematic sample;
        QString path = QStringLiteral(QB_SAMPLE_DIR) + "/sample.xml";
        QVERIFY(sample.readXml(path) != 0);
        ScmSymbolCache sampleSymbols;
        ScmSheetBuilder::cacheSymbols(sample, sampleSymbols);
        // Read through std::as_const, so the builder gets the sheet as stored and the test takes
        // no writable access to it.
        const SDSheet &sheet = *std::as_const(sample.sheets).constFind(1);
        ScmSheetBuilder one(&sample, &fonts, sampleSymbols, ScmSheetStyle());
        const QList<QByteArray> first = itemBytes(one.buildSheet(sheet));
        // More than 20 items, so the comparison covers a real sheet.
        QVERIFY(first.size() > 20);
        // The same builder a second time shows that it carries no state from one build into the
        // next, and a new builder shows the same for a fresh one.
        QCOMPARE(itemBytes(one.buildSheet(sheet)), first);
        ScmSheetBuilder other(&sample, &fonts, sampleSymbols, ScmSheetStyle());
        QCOMPARE(itemBytes(other.buildSheet(sheet)), first);
    }

    // A whole sheet of a design that is on no screen, in a style of its own: the items keep that style
    // also when they are selected and unselected.
    void wholeSheetInItsOwnStyle()
    {
        // Only these fields are set; the rest keep ScmSheetStyle's defaults.
        ScmSheetStyle style;
        style.netWire = Qt::blue;
        style.compFigure = Qt::darkCyan;
        style.select = Qt::yellow;
        style.figureSelect = Qt::magenta;
        style.wireWidth = 0.25;
        ScmSheetBuilder own(&design, &fonts, symbols, style);
        const SDSheet sheet = design.sheets.value(1);
        const QList<ScmItem *> items = keep(own.buildSheet(sheet));
        ScmItem *net = nullptr;
        ScmItem *comp = nullptr;
        for (ScmItem *item : items) {
            // A net with children has a drawn wire. A net without one has no children, as
            // netNamesAndGroups shows.
            if (item->isNet() && !item->childItems().isEmpty())
                net = item;
            else if (item->isComponent())
                comp = item;
        }
        QVERIFY(net && comp);
        // Components come first, free drawing last.
        QVERIFY(items.first()->isSelectable());
        QVERIFY(items.last()->isGraphic());

        // The net's last child is taken as a wire.
        auto *wire = static_cast<NetPathItem *>(net->childItems().last());
        QCOMPARE(wire->pen().color(), QColor(Qt::blue));
        QCOMPARE(wire->pen().widthF(), 0.25);
        // Highlighting draws wires in style.select. Unhighlighting must bring back both the wire
        // colour and the 0.25 width.
        net->setHighlighted(true);
        QCOMPARE(wire->pen().color(), QColor(Qt::yellow));
        net->setHighlighted(false);
        QCOMPARE(wire->pen().color(), QColor(Qt::blue));
        QCOMPARE(wire->pen().widthF(), 0.25);

        QCOMPARE(drawn(comp)->pen().color(), QColor(Qt::darkCyan));
        // Component figures highlight in figureSelect, not in select.
        comp->setHighlighted(true);
        QCOMPARE(drawn(comp)->pen().color(), QColor(Qt::magenta));
        comp->setHighlighted(false);
        QCOMPARE(drawn(comp)->pen().color(), QColor(Qt::darkCyan));
    }
};

QTEST_MAIN(TestSceneItems)
#include "tst_sceneitems.moc"
