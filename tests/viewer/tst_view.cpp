/*
 * Tests the schematic view and its items. For each test, init builds a fresh scene and View, fits
 * them to a 200 by 200 frame around the origin and shows them. The anonymous helpers build small
 * nets and components by hand and add them to that scene. Each test then drives the view with
 * simulated clicks, wheel and key events, and checks the signals it emits, the pens and brushes of
 * highlighted items, the scale and the application override cursor. cleanup pops any override
 * cursor a frame-mode test leaves, so it cannot leak into the next test.
 */
#include "viewer/configuration.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"
#include "viewer/view.h"
#include "viewer/waitcursor.h"

#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QPainterPathStroker>
#include <QSignalSpy>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// The style of the items the window builds, from the user's settings.
std::shared_ptr<const ScmSheetStyle> settingsStyle()
{
    // Reads appConfig when called, so the style follows whatever the global configuration holds at
    // that moment; each call makes a new shared object.
    return std::make_shared<const ScmSheetStyle>(ScmSheetStyle::fromConfiguration(appConfig));
}

// A net item with one horizontal wire from (0, 0) to (40, 0), drawn in the given colour.
ScmItem *makeNet(const QString &name, const QColor &color)
{
    // The caller owns the returned item until it is added to a scene; the highlight tests keep it
    // in a unique_ptr instead.
    auto *net = new ScmItem(ScmItem::Kind::Net);
    net->name = name;
    net->style = settingsStyle();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(40, 0);
    auto *wire = new NetPathItem;
    wire->setPath(path);
    // The width comes from appConfig.wireWidth, which is what highlightNetKeepsColour expects to
    // get back after unhighlighting.
    wire->setPen(QPen(color, appConfig.wireWidth));
    QPainterPathStroker stroker;
    // The selection shape is a band one unit wide around the wire, so hits follow the stroke and
    // not the group's rectangle; the click at (20, 20) in clickNetTogglesSelection relies on this.
    stroker.setWidth(1.0);
    wire->selectionShape = stroker.createStroke(path);
    net->addToGroup(wire);
    net->selectionShape = wire->selectionShape;
    return net;
}

// A component (or block) with an outline line and a filled square, around (cx, cy).
ScmItem *makeComponent(const QString &name, double cx, double cy, bool block = false)
{
    auto *comp = new ScmItem(block ? ScmItem::Kind::HierBlock : ScmItem::Kind::Component);
    comp->name = name;
    comp->style = settingsStyle();
    QPainterPath line;
    // The outline is 10 by 10 and the fill is 2 by 2, both centred on (cx, cy), so a click at the
    // centre lands on the filled square.
    line.addRect(cx - 5, cy - 5, 10, 10);
    auto *outline = new QGraphicsPathItem(line);
    outline->setPen(QPen(appConfig.colCompFigure, 0.1));
    outline->setBrush(Qt::NoBrush);
    QPainterPath square;
    square.addRect(cx - 1, cy - 1, 2, 2);
    auto *fill = new QGraphicsPathItem(square);
    fill->setPen(Qt::NoPen);
    fill->setBrush(QBrush(appConfig.colCompFigure, Qt::SolidPattern));
    comp->addToGroup(outline);
    comp->addToGroup(fill);
    // This runs after both children are grouped because the group's bounding rectangle comes from
    // its children; before that it would be empty.
    comp->selectionShape.addRect(comp->boundingRect());
    return comp;
}

// Assumes the first child is the wire, which holds for makeNet's single child; the cast is
// unchecked.
NetPathItem *wireOf(ScmItem *net)
{
    return static_cast<NetPathItem *>(net->childItems().first());
}

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private:
    // Declared before view so that the view is destroyed first; cleanup also resets them in that
    // order explicitly.
    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<View> view;

    // Pixel position of a scene point in the view's viewport.
    QPoint at(double x, double y) { return view->mapFromScene(QPointF(x, y)); }
    // Scene coordinates pass through at(), so the pixel clicked depends on the view's current
    // scale and centre.
    void click(double x, double y) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(x, y)); }
    // Builds a vertical wheel event at the viewport centre with the given angle delta, where 120
    // is one notch, and sends it straight to the viewport.
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF pos = view->viewport()->rect().center();
        QWheelEvent event(pos, view->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }

private slots:
    // QSignalSpy can only store ScmItem pointers once the type is registered;
    // clickNetTogglesSelection reads one back with value<ScmItem *>().
    void initTestCase() { qRegisterMetaType<ScmItem *>(); }

    void init()
    {
        // The scene rectangle matches the frame set below, so resetView fits exactly this area.
        scene = std::make_unique<QGraphicsScene>(QRectF(-100, -100, 200, 200));
        view = std::make_unique<View>();
        view->resize(400, 400);
        view->setScene(scene.get());
        view->setFrame(QRectF(-100, -100, 200, 200));
        view->show();
        // Waiting for exposure gives the viewport its real size before resetView, mapFromScene and
        // mouse events use it.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->resetView();
    }

    void cleanup()
    {
        view.reset();
        scene.reset();
        // Pops every override cursor on the stack, however many a failed test pushed.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void itemTypes()
    {
        ScmItem item;
        NetPathItem wire;
        // QGraphicsItem::UserType is 65536, so the two item classes are expected to report
        // UserType + 1 and UserType + 2.
        QCOMPARE(item.type(), 65537);
        QCOMPARE(wire.type(), 65538);
    }

    void highlightNetKeepsColour()
    {
        std::unique_ptr<ScmItem> net(makeNet("N1", Qt::blue));
        net->setHighlighted(true);
        // Highlighting sets the selection colour and width; unhighlighting restores the colour the
        // net was built with and the configured wire width.
        QCOMPARE(wireOf(net.get())->pen().color(), appConfig.colSelect);
        QCOMPARE(wireOf(net.get())->pen().widthF(), double(appConfig.selectWireWidth));
        net->setHighlighted(false);
        QCOMPARE(wireOf(net.get())->pen().color(), QColor(Qt::blue));
        QCOMPARE(wireOf(net.get())->pen().widthF(), double(appConfig.wireWidth));
        QVERIFY(!net->isHighlighted());

        // Highlighting twice keeps the selection colour as the colour to return to.
        net->setHighlighted(true);
        net->setHighlighted(true);
        net->setHighlighted(false);
        QCOMPARE(wireOf(net.get())->pen().color(), appConfig.colSelect);
    }

    void highlightBusAndGraphic()
    {
        std::unique_ptr<ScmItem> bus(makeNet("B[0-3]", Qt::green));
        bus->setKind(ScmItem::Kind::Bus);
        bus->setHighlighted(true);
        // A bus highlights in red, and unhighlighting gives colNetBus rather than the green it was
        // drawn with.
        QCOMPARE(wireOf(bus.get())->pen().color(), QColor(Qt::red));
        bus->setHighlighted(false);
        QCOMPARE(wireOf(bus.get())->pen().color(), appConfig.colNetBus);

        std::unique_ptr<ScmItem> graphic(makeComponent(QString(), 0, 0));
        graphic->setKind(ScmItem::Kind::Graphic);
        graphic->setHighlighted(true);
        // A graphic ignores highlighting: the flag stays false and the outline keeps its figure
        // colour.
        QVERIFY(!graphic->isHighlighted());
        auto *outline = static_cast<QGraphicsPathItem *>(graphic->childItems().at(0));
        QCOMPARE(outline->pen().color(), appConfig.colCompFigure);
    }

    void highlightComponentPenOrBrush()
    {
        std::unique_ptr<ScmItem> comp(makeComponent("R1", 0, 0));
        comp->setHighlighted(true);
        auto *outline = static_cast<QGraphicsPathItem *>(comp->childItems().at(0));
        auto *fill = static_cast<QGraphicsPathItem *>(comp->childItems().at(1));
        // On a component only the outline's pen and the fill's brush are recoloured; the outline
        // gains no brush and the fill gains no pen.
        QCOMPARE(outline->pen().color(), QColor(Qt::red));
        QCOMPARE(outline->brush().style(), Qt::NoBrush);
        QCOMPARE(fill->brush().color(), QColor(Qt::red));
        QCOMPARE(fill->pen().style(), Qt::NoPen);
        comp->setHighlighted(false);
        QCOMPARE(outline->pen().color(), appConfig.colCompFigure);
        QCOMPARE(fill->brush().color(), appConfig.colCompFigure);
    }

    void mousePositionText()
    {
        view->setScale(4.0);
        view->centerOn(QPointF(12.5, -3));
        QSignalSpy spy(view.get(), &View::mousePos);
        const QPoint pos = at(12.5, -3);
        // Checks first that the pixel maps back to the exact point, so a rounding error is not
        // mistaken for a wrong text below.
        QCOMPARE(view->mapToScene(pos), QPointF(12.5, -3));
        QTest::mouseMove(view->viewport(), pos);
        QTRY_VERIFY(!spy.isEmpty());
        // Each coordinate is printed with three decimals: 12.5 becomes 12.500 and -3 becomes
        // -3.000.
        QCOMPARE(spy.last().at(0).toString(), QString("X 12.500 Y -3.000"));
    }

    void clickNetTogglesSelection()
    {
        ScmItem *net = makeNet("N1", Qt::blue);
        scene->addItem(net);
        QSignalSpy add(view.get(), &View::addSelNet);
        QSignalSpy del(view.get(), &View::delSelNet);
        QSignalSpy hier(view.get(), &View::delHierBlock);

        // (20, 0) is the middle of the wire; one click is expected to emit addSelNet with the name
        // and the item, plus one delHierBlock.
        click(20, 0);
        QCOMPARE(add.count(), 1);
        QCOMPARE(add.first().at(0).toString(), QString("N1"));
        QCOMPARE(add.first().at(1).value<ScmItem *>(), net);
        QCOMPARE(hier.count(), 1);
        QVERIFY(net->isHighlighted());

        click(20, 0);
        QCOMPARE(del.count(), 1);
        QCOMPARE(add.count(), 1);
        QVERIFY(!net->isHighlighted());

        // The wire's stroke is the target: a click beside it, inside the group's rectangle, hits nothing.
        click(20, 20);
        QCOMPARE(add.count(), 1);
    }

    void clickComponentAndBlock()
    {
        ScmItem *comp = makeComponent("R1", -50, -50);
        ScmItem *block = makeComponent("sub.xml", 50, 50, true);
        // The id is expected back as the second argument of addHierBlock.
        block->id = 7;
        scene->addItem(comp);
        scene->addItem(block);
        QSignalSpy addComp(view.get(), &View::addSelComp);
        QSignalSpy delComp(view.get(), &View::delSelComp);
        QSignalSpy all(view.get(), &View::delAllSelItems);
        QSignalSpy addHier(view.get(), &View::addHierBlock);
        QSignalSpy delHier(view.get(), &View::delHierBlock);

        click(-50, -50);
        QCOMPARE(addComp.count(), 1);
        QCOMPARE(addComp.first().at(0).toString(), QString("R1"));
        click(-50, -50);
        QCOMPARE(delComp.count(), 1);

        // Starts the count at zero so that only delHierBlock emissions from the block clicks are
        // checked.
        delHier.clear();
        click(50, 50);
        // A click on a block is expected to emit delAllSelItems once and addHierBlock once, but no
        // delHierBlock until the second click.
        QCOMPARE(all.count(), 1);
        QCOMPARE(addHier.count(), 1);
        QCOMPARE(addHier.first().at(0).toString(), QString("sub.xml"));
        QCOMPARE(addHier.first().at(1).toInt(), 7);
        QCOMPARE(delHier.count(), 0);
        click(50, 50);
        QCOMPARE(delHier.count(), 1);
        QVERIFY(!block->isHighlighted());
    }

    void queryModeSelectsNothing()
    {
        ScmItem *net = makeNet("N1", Qt::blue);
        scene->addItem(net);
        QSignalSpy add(view.get(), &View::addSelNet);
        // In query mode a click shows information instead of selecting, so no signal is expected
        // and no highlight is set.
        view->query(true);
        click(20, 0);
        QCOMPARE(add.count(), 0);
        QVERIFY(!net->isHighlighted());
    }

    // A net's tool tip in query mode outlives the click that showed it: it goes when the mouse moves away
    // from the click or with the next click.
    void queryTipStaysAfterTheClick()
    {
        scene->addItem(makeNet("N1", Qt::blue));
        view->query(true);
        click(20, 0);
        QVERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains("N1"));
        QTest::mouseMove(view->viewport(), at(21, 0));
        // Waits 400 ms after a move of one unit to show that a small move near the click does not
        // close the tip.
        QTest::qWait(400);
        QVERIFY(QToolTip::isVisible());
        QTest::mouseMove(view->viewport(), at(80, 80));
        QTRY_VERIFY(!QToolTip::isVisible());

        click(20, 0);
        QVERIFY(QToolTip::isVisible());
        click(-60, -60); // a click beside the net
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void propertyPageEscapes()
    {
        // Both the key and the value hold characters that must come out escaped in the page.
        QMap<QString, QString> properties{{"a<b", "x&y"}};
        const QString page = view->propertyString("N<1>", properties);
        // Only the start of the doctype is checked, not the whole declaration.
        QVERIFY(page.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"       \"http"));
        QVERIFY(page.contains("<h4 align=\"center\">N&lt;1&gt;</h4><table border=\"1\">"));
        QVERIFY(page.contains("<tr><th align=\"left\">a&lt;b</th><th align=\"left\">x&amp;y</th></tr>"));
        QVERIFY(page.endsWith("</table>"));
    }

    void wheelZoom_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("expected");
        // Each row gives a start scale, a wheel delta and the scale expected after one event; the
        // last two rows pin the lower and upper wheel limits.
        QTest::newRow("one notch forward") << 1.0 << 120 << 1.0 + 1.0954451;
        QTest::newRow("one notch back") << 2.0 << -120 << 2.0 - 0.9128709;
        QTest::newRow("two notches") << 1.0 << 240 << 2.2;
        QTest::newRow("below the limit") << 0.9 << -120 << 0.9;
        QTest::newRow("above the limit") << 149.5 << 120 << 150.0;
    }

    void wheelZoom()
    {
        QFETCH(double, start);
        QFETCH(int, delta);
        QFETCH(double, expected);
        view->setScale(start);
        wheel(delta, Qt::ControlModifier);
        // The expected values are rounded to seven decimals, hence the tolerance; on failure the
        // message shows the actual scale.
        QVERIFY2(qAbs(view->scale() - expected) < 1e-6, qPrintable(QString::number(view->scale())));
        // With Shift added to Control the same event must leave the scale unchanged.
        wheel(delta, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(qAbs(view->scale() - expected) < 1e-6); // other modifiers do nothing
    }

    void keysZoomWithoutLimit()
    {
        view->setScale(1.0);
        // Each minus halves the scale, 1 → 0.5 → 0.25 → 0.125 → 0.0625, which is below the wheel's
        // limit; a plus then doubles it back to 0.125.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(view.get(), Qt::Key_Minus);
        QCOMPARE(view->scale(), 0.0625);
        QTest::keyClick(view.get(), Qt::Key_Plus);
        QCOMPARE(view->scale(), 0.125);
    }

    void fitKeepsMargin()
    {
        // A large scene keeps the view's scroll range from stopping it centring on the frame.
        scene->setSceneRect(-1000, -1000, 2000, 2000);
        view->setFrame(QRectF(0, 0, 100, 50));
        view->resetView();
        const QRect port = view->viewport()->rect();
        // The fit leaves 20 pixels on each side: a 400 by 400 viewport would give min(360 / 100,
        // 360 / 50) = 3.6.
        QCOMPARE(view->scale(), std::min((port.width() - 40) / 100.0, (port.height() - 40) / 50.0));
        const QPoint centre = at(50, 25);
        QVERIFY(qAbs(centre.x() - port.center().x()) <= 1);
        QVERIFY(qAbs(centre.y() - port.center().y()) <= 1);
        // A frame thinner than 0.1 is never fitted.
        const double before = view->scale();
        // The frame is 0.05 high, under the 0.1 threshold, so resetView must keep the previous
        // scale.
        view->setFrame(QRectF(0, 0, 100, 0.05));
        view->resetView();
        QCOMPARE(view->scale(), before);
    }

    void rightClickEndsBothFrameModes()
    {
        view->zoomFrame();
        view->selectFrame();
        view->zoomFrame(); // already on: no second cursor
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at(0, 0));
        QVERIFY(!view->isZoomFrameMode());
        QVERIFY(!view->isSelectFrameMode());
        // One right click must end both modes and pop every cursor they pushed.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A view closed in a frame mode takes its cursor along.
    void closingInFrameModeDropsItsCursor()
    {
        view->zoomFrame();
        view->selectFrame();
        // Destroying the view while both modes are on must leave no override cursor behind.
        view.reset();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Each guard pops what it pushed, once, however often it is released: the cursor of the step around it
    // stays.
    void waitCursorPopsOnlyItsOwn()
    {
        // Built without a shape, the guard pushes the wait cursor, which the inner guard's pops
        // must not remove.
        WaitCursor outer;
        {
            WaitCursor arrow(Qt::ArrowCursor);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            // A second release must not pop again, or the outer wait cursor would be lost.
            arrow.release();
            arrow.release();
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // A second acquire must not push again, so the single pop at the end of the scope
            // brings back the wait cursor.
            arrow.acquire();
            arrow.acquire();
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        outer.release();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Escape ends both frame modes, so that the next click selects again.
    void escapeEndsFrameModes()
    {
        ScmItem *net = makeNet("N1", Qt::blue);
        scene->addItem(net);
        view->zoomFrame();
        view->selectFrame();
        // The key goes to the view widget itself, not its viewport.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QVERIFY(!view->isZoomFrameMode());
        QVERIFY(!view->isSelectFrameMode());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        click(20, 0);
        QVERIFY(net->isHighlighted());
    }

    void zoomFrameDraggedBackwards()
    {
        view->zoomFrame();
        // The band is dragged from the top-right corner to the bottom-left, so the view must
        // normalise the rectangle before zooming.
        const QPoint from = at(40, -40);
        const QPoint to = at(0, 0);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view->viewport(), to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        QVERIFY(!view->isZoomFrameMode());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The band covered 40 x 40 units; the new scale fits it into the viewport.
        const QRect port = view->viewport()->rect();
        // The band is 40 units wide; a scale above (width − 4) / 41 shows it was fitted with only
        // a small margin.
        QVERIFY(view->scale() > (port.width() - 4) / 41.0);
        const QPoint centre = at(20, -20);
        QVERIFY(qAbs(centre.x() - port.center().x()) <= 3);
        QVERIFY(qAbs(centre.y() - port.center().y()) <= 3);
    }

    void zoomFrameTooWideKeepsScale()
    {
        // At a scale of 0.01 a band of 200 pixels spans 20000 units: fitting it needs a scale below 0.1.
        scene->setSceneRect(-50000, -50000, 100000, 100000);
        view->setScale(0.01);
        view->zoomFrame();
        const QPoint from = view->viewport()->rect().center() - QPoint(100, 100);
        const QPoint to = from + QPoint(200, 200);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view->viewport(), to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        // The scale stays exactly 0.01, yet the mode still ends after the release.
        QCOMPARE(view->scale(), 0.01);
        QVERIFY(!view->isZoomFrameMode());
    }

    void selectFrameTogglesNetsAndComponents()
    {
        ScmItem *net = makeNet("N1", Qt::blue);
        ScmItem *comp = makeComponent("R1", 20, 20);
        ScmItem *block = makeComponent("sub.xml", 60, 60, true);
        scene->addItem(net);
        scene->addItem(comp);
        scene->addItem(block);
        QSignalSpy addNet(view.get(), &View::addSelNet);
        QSignalSpy addComp(view.get(), &View::addSelComp);
        QSignalSpy delHier(view.get(), &View::delHierBlock);
        view->selectFrame();
        // The band from (−10, −10) to (80, 80) encloses the wire (0 to 40 on y = 0), the component
        // (15 to 25) and the block (55 to 65).
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(-10, -10));
        QTest::mouseMove(view->viewport(), at(80, 80));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(80, 80));
        QCOMPARE(addNet.count(), 1);
        QCOMPARE(addComp.count(), 1);
        // The block inside the band is not added: it is expected to yield one delHierBlock and
        // stay unhighlighted.
        QCOMPARE(delHier.count(), 1);
        QVERIFY(!block->isHighlighted());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

// QTEST_MAIN creates the QApplication that the widgets, cursors and tool tips need.
QTEST_MAIN(TestView)
#include "tst_view.moc"
