// The item builders of a sheet: components and blocks, nets and buses, texts and figures.
#include "model/sdschematic.h"
#include "stroketext/bdtextrenderer.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"

#include <QFileInfo>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QPainterPathStroker>
#include <QPen>
#include <QTransform>

namespace {

Qt::PenStyle lineStyle(const SDLanData &landata, int linetype)
{
    const auto it = landata.lineTypes.constFind(linetype);
    if (it == landata.lineTypes.cend())
        return Qt::SolidLine;
    if (it->displayname == QLatin1String("dash"))
        return Qt::DashLine;
    if (it->displayname == QLatin1String("dash1"))
        return Qt::DotLine;
    if (it->displayname == QLatin1String("dash2"))
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

// The pen of a stroked figure: width and style from the sheet's drawing settings.
QPen figurePen(const SDLanData &landata, int linetype, int linewidth, const QColor &color)
{
    const auto width = landata.lineWidths.constFind(linewidth);
    const double w = width == landata.lineWidths.cend() ? appConfig.figureWidth : width->width;
    return QPen(QBrush(color, Qt::SolidPattern), w, lineStyle(landata, linetype), Qt::RoundCap,
                Qt::RoundJoin);
}

// The text of the first lineCount lines: non-empty lines, two adjacent ones joined by backslash n.
QString joinLines(const QStringList &lines, int lineCount)
{
    if (lineCount <= 1)
        return lines.value(0);
    const int n = qMin(lineCount, int(lines.size()));
    QString text;
    for (int i = 0; i < n; ++i) {
        if (lines.at(i).isEmpty())
            continue;
        text += lines.at(i);
        if (i + 1 < n && !lines.at(i + 1).isEmpty())
            text += QLatin1String("\\n");
    }
    return text;
}

QPainterPath circlePath(const SDCircle &circle)
{
    QPainterPath path;
    path.addEllipse(
        QRectF(circle.cx - circle.radius, circle.cy - circle.radius, 2 * circle.radius, 2 * circle.radius));
    return path;
}

QGraphicsPathItem *strokedChild(const QPainterPath &path, const QPen &pen)
{
    auto *child = new QGraphicsPathItem(path);
    child->setPen(pen);
    child->setBrush(Qt::NoBrush);
    return child;
}

QGraphicsPathItem *filledChild(const QPainterPath &path, const QColor &color)
{
    auto *child = new QGraphicsPathItem(path);
    child->setPen(Qt::NoPen);
    child->setBrush(QBrush(color, Qt::SolidPattern));
    return child;
}

// A free-drawing item with one drawn child, hit by the child's path.
ScmItem *graphicItem(QGraphicsPathItem *child)
{
    auto *item = new ScmItem;
    item->isGraphic = true;
    item->addToGroup(child);
    item->selectionShape = child->path();
    return item;
}

// Symbol-text justification of a mirrored placement: left and right exchanged.
int mirroredJustify(int originpos)
{
    switch (originpos) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return 5;
    case 4:
        return 4;
    case 5:
        return 3;
    case 6:
        return 8;
    case 7:
        return 7;
    case 8:
        return 6;
    default:
        return 2;
    }
}

// The hit area of a net or bus: the union of its wires' bands, so overlapping bands leave no holes.
QPainterPath selectionPath()
{
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    return shape;
}

// One drawn wire of a net or bus; it is hit within a band of one unit around its path, which is added to
// the item's shape.
NetPathItem *wirePathItem(const QPainterPath &path, const QColor &color, double width, Qt::PenStyle style,
                          QPainterPath &shape)
{
    auto *wire = new NetPathItem;
    wire->setPath(path);
    wire->setBrush(Qt::NoBrush);
    wire->setPen(QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::RoundCap, Qt::RoundJoin));
    QPainterPathStroker stroker;
    stroker.setWidth(1.0);
    wire->selectionShape = stroker.createStroke(path);
    shape.addPath(wire->selectionShape);
    return wire;
}

int justifyOf(int originpos)
{
    return originpos >= 1 && originpos <= 8 ? originpos : 0;
}

} // namespace

void MainWindow::addItem(const QString &page, ScmItem *item)
{
    sheetItems.insert(page, item);
}

ScmItem *MainWindow::strokeTextItem(const QStringList &lines, int lineCount, int font, double x, double y,
                                    double angle, double scale, int justify, int flip, const SDSheet &sheet,
                                    const QColor &color)
{
    if (!textRenderer)
        return nullptr;
    const int fontnr = font < 0 ? sheet.landata.deffont.text : font;
    const auto entry = sheet.landata.fonts.constFind(fontnr);
    if (entry == sheet.landata.fonts.cend())
        return nullptr;
    const QString fontName = QFileInfo(entry->asciifontfile).baseName();
    if (fontName.isEmpty())
        return nullptr;

    bdText text;
    text.font = text.kFont = textRenderer->fontNumber(fontName);
    text.width = float(scale * entry->charwidth);
    text.height = float(scale * entry->charheight);
    text.space = float(scale * entry->charspace);
    text.vSpace = float(scale * entry->linespace);
    text.strokeWidth = float(qMax(0.1, scale * entry->charlinewidth));
    text.textAngle = float(angle);
    text.justify = justify;
    text.flip = flip;
    text.string = joinLines(lines, lineCount).toLatin1();

    // A text's outline only moves with its position: texts that differ in nothing else (pin numbers,
    // values, labels) are laid out once per sheet and moved into place.
    const struct
    {
        int font;
        float width, height, space, vSpace, strokeWidth, angle;
        int justify, flip;
    } look{text.font,        text.width,     text.height,  text.space, text.vSpace,
           text.strokeWidth, text.textAngle, text.justify, text.flip};
    QByteArray key(reinterpret_cast<const char *>(&look), sizeof look);
    key += text.string;
    QPainterPath path;
    const auto laidOut = textOutlines.constFind(key);
    if (laidOut != textOutlines.cend()) {
        path = laidOut->first.translated(x - laidOut->second.x(), y - laidOut->second.y());
    } else {
        text.position = bdPoint(QPointF(x, y));
        path = textRenderer->textPath(text, true, nullptr, 0, 0, false);
        textOutlines.insert(key, {path, QPointF(x, y)});
    }
    if (path.isEmpty())
        return nullptr;
    return graphicItem(filledChild(path, color));
}

void MainWindow::addComponentItems(const SDSheet &sheet, const QString &page)
{
    for (const SDComponent &comp : sheet.components) {
        if (comp.filename.isEmpty())
            continue;
        const auto range = symbolCache.equal_range(comp.filename);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->first != comp.filename)
                continue;
            const ScmSymbol &symbol = it->second;
            auto *item = new ScmItem;
            item->id = comp.id;
            item->setZValue(200);

            const QString reference = getReference(comp.properties);
            const bool block = reference.isEmpty()
                                   ? comp.comptype == 16 && comp.symbolblockflag == 1
                                   : (comp.comptype == 4 || comp.comptype == 16) && comp.symbolblockflag == 1;
            if (block) {
                item->isHierBlock = true;
                item->name = comp.filename;
                item->setData(16, comp.id);
                item->setToolTip(tr("Hierarchical Block"));
            } else if (!reference.isEmpty()) {
                item->isComponent = true;
                item->name = reference;
                item->setToolTip(reference);
            }

            for (const SDLine &line : symbol.lines) {
                const QPainterPath path = line.path();
                if (line.display && !path.isEmpty())
                    item->addToGroup(strokedChild(path, figurePen(sheet.landata, line.linetype,
                                                                  line.linewidth, appConfig.colCompFigure)));
            }
            for (const SDCircle &circle : symbol.circles) {
                if (circle.display)
                    item->addToGroup(strokedChild(circlePath(circle),
                                                  figurePen(sheet.landata, circle.linetype, circle.linewidth,
                                                            appConfig.colCompFigure)));
            }
            for (const SDHatch &hatch : symbol.hatches) {
                const QPainterPath path = hatch.path();
                if (hatch.display && !path.isEmpty())
                    item->addToGroup(filledChild(path, appConfig.colCompFigure));
            }
            for (const SDProperty &property : comp.properties) {
                if (!property.lines.isEmpty())
                    item->properties.insert(property.name, property.lines.join(QLatin1Char(',')));
            }

            QTransform placement;
            placement.translate(comp.x, comp.y);
            placement.rotate(comp.angle);
            if (comp.mirror)
                placement.scale(-comp.scale, comp.scale);
            else
                placement.scale(comp.scale, comp.scale);
            item->setTransform(placement);
            item->selectionShape = QPainterPath();
            item->selectionShape.addRect(item->boundingRect());
            item->anchor = QPointF(comp.x, comp.y);
            addItem(page, item);

            for (const SDText &text : symbol.texts)
                addSymbolTextItems(text, sheet, placement, page, comp.mirror);
        }

        for (const SDView &view : comp.views)
            addPropertyTextItems(view, sheet, comp.properties, page, 2004);
        for (const SDCompPin &pin : comp.pins) {
            for (const SDView &view : pin.views)
                addPropertyTextItems(view, sheet, pin.properties, page, 2004);
        }
    }
}

void MainWindow::addSymbolTextItems(const SDText &text, const SDSheet &sheet, const QTransform &placement,
                                    const QString &page, bool mirror)
{
    if (!text.display || text.numberoflines == 0)
        return;
    const int justify = mirror ? mirroredJustify(text.originpos) : justifyOf(text.originpos);
    ScmItem *item = strokeTextItem(text.lines, text.numberoflines, text.fontnr, text.x, text.y, text.angle,
                                   text.scale, justify, mirror ? 1 : 0, sheet, appConfig.colCompFigure);
    if (!item)
        return;
    item->setTransform(placement);
    addItem(page, item);
}

void MainWindow::addPropertyTextItems(const SDView &view, const SDSheet &sheet,
                                      const SDPropertyTable &properties, const QString &page, int kind)
{
    if (!view.display)
        return;
    const auto property = properties.constFind(view.name);
    if (property == properties.cend() || property->linecount == 0)
        return;
    const QStringList lines = view.displaymode == 1 ? QStringList{property->name} : property->lines;
    const int lineCount = view.displaymode == 1 ? 1 : property->linecount;
    const QColor color = kind == 2002   ? appConfig.colNetWire
                         : kind == 2003 ? appConfig.colNetBus
                         : kind == 2004 ? appConfig.colCompAttribute
                                        : appConfig.colText;
    ScmItem *item = strokeTextItem(lines, lineCount, view.font, view.x, view.y, view.angle, view.scale,
                                   justifyOf(view.originpos), 0, sheet, color);
    if (!item)
        return;
    item->id = view.id;
    item->name = QStringLiteral("VIEW");
    item->setToolTip(tr("Property"));
    addItem(page, item);
}

void MainWindow::addNetItems(const SDSheet &sheet, const QString &page)
{
    const SDSchematic *design = currentDesignObject();
    for (const SDNet &net : sheet.nets) {
        auto *item = new ScmItem;
        item->id = net.id;
        item->setZValue(100);
        item->isNet = true;
        QPainterPath shape = selectionPath();

        for (const SDProperty &property : net.properties)
            item->properties.insert(property.name, property.lines.value(0));

        if (net.signalId != 0) {
            const SDSignal *signal = design ? design->signalsById.value(net.signalId) : nullptr;
            if (signal) {
                item->name = signal->name;
                item->setToolTip(signal->name);
            }
        } else {
            const QString label = getPropertyText(net, QStringLiteral("netLabel"));
            if (!label.isEmpty()) {
                item->name = label;
                item->setToolTip(label);
            }
        }

        QColor color = appConfig.colNetWire;
        if (useNetGroupColorsFlag && design && design->netGroupColors) {
            const auto group =
                design->netGroupColors->constFind(getPropertyText(net, QStringLiteral("netGroup")));
            if (group != design->netGroupColors->cend() && group->isValid())
                color = *group;
        }

        for (const SDWire &wire : net.wires) {
            if (!wire.display)
                continue;
            QPainterPath path;
            QList<QPointF> points;
            wire.addToPath(path, points, false);
            if (!path.isEmpty()) {
                NetPathItem *wireItem = wirePathItem(path, color, appConfig.wireWidth,
                                                     lineStyle(sheet.landata, wire.linetype), shape);
                for (const QPointF &point : points) {
                    auto *dot = new QGraphicsEllipseItem(QRectF(point.x() - 0.5, point.y() - 0.5, 1.0, 1.0));
                    dot->setBrush(QBrush(color, Qt::SolidPattern));
                    dot->setPen(Qt::NoPen);
                    item->addToGroup(dot);
                }
                item->addToGroup(wireItem);
            }
            for (const SDNetPath &netPath : wire.paths) {
                for (const SDView &view : netPath.views)
                    addPropertyTextItems(view, sheet, netPath.properties, page, 2002);
                const auto group = netPath.properties.constFind(QStringLiteral("netGroup"));
                if (group != netPath.properties.cend())
                    item->properties.insert(QStringLiteral("netGroup"), group->lines.value(0));
            }
        }
        item->selectionShape = shape;
        addItem(page, item);
    }
}

void MainWindow::addBusItems(const SDSheet &sheet, const QString &page)
{
    for (const SDNet &bus : sheet.buses) {
        QString label = getPropertyText(bus, QStringLiteral("netLabel"));
        if (label.isEmpty())
            label = sheet.busLabelAtWireEnd(bus);
        auto *item = new ScmItem;
        item->id = bus.id;
        item->setZValue(100);
        item->isBus = true;
        if (!label.isEmpty()) {
            item->name = label;
            item->setToolTip(label);
        }
        QPainterPath shape = selectionPath();
        for (const SDWire &wire : bus.wires) {
            if (!wire.display)
                continue;
            QPainterPath path;
            QList<QPointF> points;
            wire.addToPath(path, points, true);
            if (!path.isEmpty())
                item->addToGroup(wirePathItem(path, appConfig.colNetBus, appConfig.busWidth,
                                              lineStyle(sheet.landata, wire.linetype), shape));
            for (const SDNetPath &netPath : wire.paths) {
                for (const SDView &view : netPath.views)
                    addPropertyTextItems(view, sheet, netPath.properties, page, 2003);
            }
        }
        item->selectionShape = shape;
        addItem(page, item);
    }
}

void MainWindow::addTextItems(const SDSheet &sheet, const QString &page)
{
    for (const SDText &text : sheet.texts) {
        if (!text.display)
            continue;
        ScmItem *item =
            strokeTextItem(text.lines, text.numberoflines, text.fontnr, text.x, text.y, text.angle,
                           text.scale, justifyOf(text.originpos), 0, sheet, appConfig.colText);
        if (item)
            addItem(page, item);
    }
}

void MainWindow::addCircleItems(const SDSheet &sheet, const QString &page)
{
    for (const SDCircle &circle : sheet.circles) {
        if (circle.display)
            addItem(page, graphicItem(strokedChild(circlePath(circle),
                                                   figurePen(sheet.landata, circle.linetype, circle.linewidth,
                                                             appConfig.colCompFigure))));
    }
}

void MainWindow::addLineItems(const SDSheet &sheet, const QString &page)
{
    for (const SDLine &line : sheet.polylines) {
        if (!line.display)
            continue;
        const QPainterPath path = line.path();
        if (!path.isEmpty())
            addItem(page,
                    graphicItem(strokedChild(path, figurePen(sheet.landata, line.linetype, line.linewidth,
                                                             appConfig.colCompFigure))));
    }
}

void MainWindow::addHatchItems(const SDSheet &sheet, const QString &page)
{
    for (const SDHatch &hatch : sheet.hatches) {
        const QPainterPath path = hatch.path();
        if (hatch.display && !path.isEmpty())
            addItem(page, graphicItem(filledChild(path, appConfig.colCompFigure)));
    }
}

void MainWindow::collectAttributeNames()
{
    for (const SDSchematic *design : std::as_const(designs)) {
        for (const SDSheet &sheet : design->sheets) {
            for (const SDComponent &comp : sheet.components) {
                for (auto it = comp.properties.cbegin(); it != comp.properties.cend(); ++it)
                    appConfig.knownCompAttribs.insert(it.key());
            }
        }
    }
}
