// The item builders of a sheet: components and blocks, nets and buses, texts and figures.
#include "viewer/scmsheetbuilder.h"

#include "model/sdschematic.h"
#include "model/sdsortedkeys.h"
#include "stroketext/bdtextrenderer.h"
#include "viewer/netpathitem.h"
#include "viewer/scmfigureitem.h"
#include "viewer/scmitem.h"

#include <QBrush>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QPainterPathStroker>
#include <QPen>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

bool scmIsPlaceable(const QRectF &rect)
{
    constexpr double farOut = 1.0e6;
    // Each of the four edges must be a finite number no further than 1e6 from zero: a rectangle
    // whose right edge is 2e6 fails, and so does one with a NaN or infinite edge, which
    // std::isfinite catches before the comparison is made.
    for (double v : {rect.left(), rect.top(), rect.right(), rect.bottom()}) {
        if (!std::isfinite(v) || std::fabs(v) > farOut)
            return false;
    }
    return true;
}

QColor scmNetColour(const SDSchematic *design, const ScmSheetStyle &style, const SDNet &net)
{
    if (!style.useNetGroupColors || !design || !design->netGroupColors)
        return style.netWire;
    // The group name comes from the net's own netGroup property; an empty name falls back to the
    // wire colour even if the table holds an entry under the empty name, and so does a group whose
    // colour is invalid.
    const QString name = getPropertyText(net, QStringLiteral("netGroup"));
    const auto group = design->netGroupColors->constFind(name);
    if (name.isEmpty() || group == design->netGroupColors->cend() || !group->isValid())
        return style.netWire;
    return *group;
}

int scmLeaveOutUnplaceable(ScmItems &items)
{
    // stable_partition moves the placeable items to the front without changing their order among
    // themselves, so the kept items are still drawn in build order; kept points at the first item
    // to drop.
    const auto kept =
        std::stable_partition(items.begin(), items.end(), [](const std::unique_ptr<ScmItem> &item) {
            return scmIsPlaceable(item->sceneBoundingRect());
        });
    // Erasing the tail destroys the dropped items through their unique_ptr. With five items of
    // which the second and fourth are unplaceable, kept is begin plus three and two are dropped.
    const int dropped = int(items.end() - kept);
    items.erase(kept, items.end());
    return dropped;
}

namespace {

Qt::PenStyle lineStyle(const SDLanData &landata, int linetype)
{
    // A line type that the sheet's drawing settings do not list draws solid, as does a listed one
    // whose display name is none of the three known ones.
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

// A solid brush and a round pen of a colour, each shared by the items drawn alike: a brush or pen made for
// every item would take a block of the heap each, for thousands of items of a handful of looks. Each
// thread that builds sheets keeps the last few looks it made.
QBrush solidBrush(const QColor &color)
{
    constexpr qsizetype Kept = 8;
    thread_local QVarLengthArray<QBrush, Kept> made;
    // A linear search over at most eight entries; a hit returns a copy of the stored brush, which
    // shares its data with it.
    for (const QBrush &brush : std::as_const(made)) {
        if (brush.color() == color)
            return brush;
    }
    // When full, the oldest look made is dropped whatever was used last, so a ninth colour pushes
    // out the first even if that is the one used most.
    if (made.size() == Kept)
        made.remove(0);
    made.append(QBrush(color, Qt::SolidPattern));
    return made.last();
}

QPen roundPen(const QColor &color, double width, Qt::PenStyle style)
{
    constexpr qsizetype Kept = 8;
    thread_local QVarLengthArray<QPen, Kept> made;
    for (const QPen &pen : std::as_const(made)) {
        // Width is compared exactly, so 0.5 and 0.50001 give two pens; each pen's brush comes from
        // solidBrush, so pens of one colour also share their brush.
        if (pen.color() == color && pen.widthF() == width && pen.style() == style)
            return pen;
    }
    if (made.size() == Kept)
        made.remove(0);
    made.append(QPen(solidBrush(color), width, style, Qt::RoundCap, Qt::RoundJoin));
    return made.last();
}

// The text of the first lineCount lines: non-empty lines, two adjacent ones joined by backslash n.
QString joinLines(const QStringList &lines, int lineCount)
{
    // With one line or fewer asked for, the first line is returned as is, or an empty string when
    // there are no lines.
    if (lineCount <= 1)
        return lines.value(0);
    // A lineCount larger than the list is clipped to its size.
    const int n = qMin(lineCount, int(lines.size()));
    QString text;
    for (int i = 0; i < n; ++i) {
        if (lines.at(i).isEmpty())
            continue;
        text += lines.at(i);
        // The separator is added only when the next line is non-empty, so an empty line also drops
        // the separator before it: lines A, empty, B, C with a count of four give AB, the
        // separator, then C.
        if (i + 1 < n && !lines.at(i + 1).isEmpty())
            text += QLatin1String("\\n");
    }
    return text;
}

QPainterPath circlePath(const SDCircle &circle)
{
    QPainterPath path;
    // The bounding square of side twice the radius around the centre: centre (10, 5) and radius 2
    // give the rectangle from (8, 3), 4 wide and 4 high.
    path.addEllipse(
        QRectF(circle.cx - circle.radius, circle.cy - circle.radius, 2 * circle.radius, 2 * circle.radius));
    return path;
}

// A stroked figure, drawn with the figure pen in the style's figure colour (a block's figures in its own):
// width and line style from the sheet's drawing settings, the style's figure width for a line width without
// an entry there.
ScmFigureItem *strokedChild(const QPainterPath &path, const SDLanData &landata, int linetype, int linewidth,
                            const ScmSheetStyle &style,
                            ScmFigureItem::Paint paint = ScmFigureItem::Paint::CompFigure)
{
    // The line width number is looked up in the sheet's table; when it is absent, styleWidth is
    // set, passed to the item, and the style's figure width becomes the pen width.
    const auto width = landata.lineWidths.constFind(linewidth);
    const bool styleWidth = width == landata.lineWidths.cend();
    auto *child = new ScmFigureItem(path, paint, styleWidth);
    child->setPen(roundPen(ScmFigureItem::colour(style, paint), styleWidth ? style.figureWidth : width->width,
                           lineStyle(landata, linetype)));
    child->setBrush(Qt::NoBrush);
    return child;
}

ScmFigureItem *filledChild(const QPainterPath &path, ScmFigureItem::Paint paint, const ScmSheetStyle &style)
{
    // Filled figures get no outline pen, so they cover exactly their path; their colour is the
    // paint's colour in the style.
    auto *child = new ScmFigureItem(path, paint, false);
    child->setPen(Qt::NoPen);
    child->setBrush(solidBrush(ScmFigureItem::colour(style, paint)));
    return child;
}

// A free-drawing item with one drawn child, hit by the child's path.
std::unique_ptr<ScmItem> graphicItem(ScmFigureItem *child)
{
    auto item = std::make_unique<ScmItem>(ScmItem::Kind::Graphic);
    item->addToGroup(child);
    item->selectionShape = child->path();
    return item;
}

// Symbol-text justification of a mirrored placement: left and right exchanged.
int mirroredJustify(int originpos)
{
    // The values 0 to 8 pair up as three rows of three whose middle stays: 0 with 2, 3 with 5, 6
    // with 8, while 1, 4 and 7 map to themselves; any other value is read as 0, as justifyOf reads
    // it, and so gives 2.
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
    // The shape starts empty; wirePathItem keeps this fill rule when the first band is put into
    // it.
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
    wire->setPen(roundPen(color, width, style));
    QPainterPathStroker stroker;
    // A stroker width of 1.0 makes the band reach half a unit to each side of the wire's path,
    // whatever the drawn pen width.
    stroker.setWidth(1.0);
    wire->selectionShape = stroker.createStroke(path);
    // The shape of an item of one wire is that wire's band itself, not a copy of it.
    if (shape.isEmpty()) {
        // Assigning the band also takes over its fill rule, so the winding rule is saved and set
        // again; without that, the union built by later addPath calls would be filled by the
        // band's rule.
        const Qt::FillRule rule = shape.fillRule();
        shape = wire->selectionShape;
        shape.setFillRule(rule);
    } else {
        // Each further wire adds its band as more subpaths of the one shape.
        shape.addPath(wire->selectionShape);
    }
    return wire;
}

int justifyOf(int originpos)
{
    // Only 1 to 8 pass; 0, negatives and 9 or more all become 0.
    return originpos >= 1 && originpos <= 8 ? originpos : 0;
}

} // namespace

// The style is copied once into a shared constant object that every item made by newItem points
// to; textOutlines refers to the caller's table when one is given, else to ownOutlines, and a
// copied builder would keep referring to the source's ownOutlines, so copying is deleted in the
// header.
ScmSheetBuilder::ScmSheetBuilder(const SDSchematic *sheetDesign, const bdTextRenderer *fontSet,
                                 const ScmSymbolCache &symbolCache, const ScmSheetStyle &style,
                                 ScmTextOutlines *outlines)
    : design(sheetDesign), fonts(fontSet), symbols(symbolCache),
      sheetStyle(std::make_shared<const ScmSheetStyle>(style)),
      textOutlines(outlines ? *outlines : ownOutlines), propertyTip(tr("Property"))
{
}

ScmSheetBuilder::~ScmSheetBuilder() = default;

void ScmSheetBuilder::cacheSymbols(const SDSchematic &source, ScmSymbolCache &cache)
{
    scmCacheSymbols(source, cache);
}

ScmItems ScmSheetBuilder::buildSheet(const SDSheet &sheet)
{
    // Each add method appends to the same list, so this order of calls is the order of the items;
    // attribute texts of components, nets and buses are appended within those calls, next to their
    // owners.
    ScmItems items;
    addComponentItems(sheet, items);
    addNetItems(sheet, items);
    addBusItems(sheet, items);
    addTextItems(sheet, items);
    addCircleItems(sheet, items);
    addLineItems(sheet, items);
    addHatchItems(sheet, items);
    return items;
}

std::unique_ptr<ScmItem> ScmSheetBuilder::newItem(ScmItem::Kind kind) const
{
    // Every item of one builder shares the one style object rather than holding a copy.
    auto item = std::make_unique<ScmItem>(kind);
    item->style = sheetStyle;
    return item;
}

std::unique_ptr<ScmItem> ScmSheetBuilder::strokeTextItem(const QStringList &lines, int lineCount, int font,
                                                         double x, double y, double angle, double scale,
                                                         int justify, int flip, const SDSheet &sheet,
                                                         ScmFigureItem::Paint paint)
{
    // Without fonts no text is drawn at all: every text record yields null.
    if (!fonts)
        return nullptr;
    // A negative font number picks the sheet's default text font; a number the sheet's font table
    // does not list yields null.
    const int fontnr = font < 0 ? sheet.landata.deffont.text : font;
    const auto entry = sheet.landata.fonts.constFind(fontnr);
    if (entry == sheet.landata.fonts.cend())
        return nullptr;
    // Only the base name of the font file is used to find the font: a file a/b/name.ext is looked
    // up as name; a file name that gives no base name yields null.
    const QString fontName = QFileInfo(entry->asciifontfile).baseName();
    if (fontName.isEmpty())
        return nullptr;

    bdText text;
    text.font = text.kFont = fonts->fontNumber(fontName);
    text.width = float(scale * entry->charwidth);
    text.height = float(scale * entry->charheight);
    text.space = float(scale * entry->charspace);
    text.vSpace = float(scale * entry->linespace);
    // The stroke width never drops below 0.1: scale 0.5 with a character line width of 0.1 gives
    // 0.05, which is raised to 0.1.
    text.strokeWidth = float(qMax(0.1, scale * entry->charlinewidth));
    text.textAngle = float(angle);
    text.justify = justify;
    text.flip = flip;
    // The joined lines are turned into Latin-1 bytes, so characters outside Latin-1 are replaced
    // with question marks.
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
    // The key is the raw bytes of the look followed by the text's bytes; the position is not in
    // it, so the same text at two places finds one entry.
    QByteArray key(reinterpret_cast<const char *>(&look), sizeof look);
    key += text.string;
    // The items of alike texts share the one outline, each moved into place by its transform. The table and
    // the fonts' cache take no lock: builds that share them run one at a time.
    QPainterPath path;
    QPointF offset;
    const auto laidOut = textOutlines.constFind(key);
    // On a hit the stored outline is reused and the offset is the new position less the one it was
    // laid out at: laid out at (10, 20) and now at (15, 18), the item is moved by (5, -2).
    if (laidOut != textOutlines.cend()) {
        path = laidOut->first;
        offset = QPointF(x, y) - laidOut->second;
    } else {
        // On a miss the text is laid out at its own position and stored with it, so the offset
        // stays zero and the item needs no move.
        text.position = bdPoint(QPointF(x, y));
        path = fonts->textPath(text, true, nullptr, 0, 0, false);
        textOutlines.insert(key, {path, QPointF(x, y)});
    }
    // An empty outline, found or new, gives no item; an empty outline stays in the table, so later
    // alike texts end here too.
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<ScmItem> item = graphicItem(filledChild(path, paint, *sheetStyle));
    // Moved by its position: a transform would take a block of the heap for every such item.
    if (!offset.isNull())
        item->setPos(offset);
    return item;
}

void ScmSheetBuilder::addComponentItems(const SDSheet &sheet, ScmItems &items)
{
    // By ascending id, as the nets and buses: the items are stacked, drawn and written in the same order in
    // every run, whatever the seed of the table's hash.
    for (const int id : sortedKeys(sheet.components)) {
        const SDComponent &comp = *sheet.components.constFind(id);
        // A component without a file name is skipped whole, the property texts of it and its pins
        // included.
        if (comp.filename.isEmpty())
            continue;
        // Each cell under the component's name yields its own symbol item with its own texts; a
        // name with no cell yields no symbol item, yet the property texts below are still drawn.
        const auto range = symbols.equal_range(comp.filename);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->first != comp.filename)
                continue;
            const ScmSymbol &symbol = it->second;
            std::unique_ptr<ScmItem> item = newItem(ScmItem::Kind::Symbol);
            item->id = comp.id;

            const QString reference = getReference(comp.properties);
            // The kind starts as Symbol; a hierarchical block takes precedence over a reference,
            // and a component with neither keeps kind Symbol and no name or tool tip.
            if (comp.isHierarchicalBlock()) {
                item->setKind(ScmItem::Kind::HierBlock);
                item->name = comp.filename;
                item->setToolTip(tr("Hierarchical Block"));
            } else if (!reference.isEmpty()) {
                item->setKind(ScmItem::Kind::Component);
                item->name = reference;
                item->setToolTip(reference);
            }

            const ScmFigureItem::Paint figurePaint =
                item->isHierBlock() ? ScmFigureItem::Paint::BlockFigure : ScmFigureItem::Paint::CompFigure;
            for (const SDLine &line : symbol.lines) {
                const QPainterPath path = line.path();
                if (line.display && !path.isEmpty())
                    item->addToGroup(strokedChild(path, sheet.landata, line.linetype, line.linewidth,
                                                  *sheetStyle, figurePaint));
            }
            for (const SDCircle &circle : symbol.circles) {
                if (circle.display)
                    item->addToGroup(strokedChild(circlePath(circle), sheet.landata, circle.linetype,
                                                  circle.linewidth, *sheetStyle, figurePaint));
            }
            for (const SDHatch &hatch : symbol.hatches) {
                const QPainterPath path = hatch.path();
                if (hatch.display && !path.isEmpty())
                    item->addToGroup(filledChild(path, figurePaint, *sheetStyle));
            }
            // Properties with no lines are not recorded; the others keep all their lines joined by
            // commas.
            for (const SDProperty &property : comp.properties) {
                if (!property.lines.isEmpty())
                    item->properties.insert(property.name, property.lines.join(QLatin1Char(',')));
            }

            QTransform placement;
            // Translate, rotate and scale compose so that a symbol point is scaled (and mirrored
            // in x) first, then rotated, then moved to the component's position: at (100, 50),
            // angle 90, scale 1 and mirrored, the point (2, 0) becomes (-2, 0), then (0, -2), then
            // (100, 48).
            placement.translate(comp.x, comp.y);
            placement.rotate(comp.angle);
            if (comp.mirror)
                placement.scale(-comp.scale, comp.scale);
            else
                placement.scale(comp.scale, comp.scale);
            item->setTransform(placement);
            item->selectionShape = QPainterPath();
            // The hit shape is the item's whole bounding rectangle in its own coordinates,
            // covering every drawn child of the cell, and is placed with the transform.
            item->selectionShape.addRect(item->boundingRect());
            // The anchor is the component's position on the sheet, untouched by rotation, scale or
            // mirror.
            item->anchor = QPointF(comp.x, comp.y);
            items.push_back(std::move(item));

            // Symbol texts are separate items, appended after the symbol item, each taking the
            // same placement.
            for (const SDText &text : symbol.texts)
                addSymbolTextItems(text, sheet, placement, items, comp.mirror);
        }

        // These run once per component, not per cell, so a component whose name matches several
        // cells shows its property texts once.
        for (const SDView &view : comp.views)
            addPropertyTextItems(view, sheet, comp.properties, items, ComponentAttribute);
        for (const SDCompPin &pin : comp.pins) {
            for (const SDView &view : pin.views)
                addPropertyTextItems(view, sheet, pin.properties, items, ComponentAttribute);
        }
    }
}

void ScmSheetBuilder::addSymbolTextItems(const SDText &text, const SDSheet &sheet,
                                         const QTransform &placement, ScmItems &items, bool mirror)
{
    // Hidden texts and texts of zero lines give no item.
    if (!text.display || text.numberoflines == 0)
        return;
    // A mirrored placement swaps the justification's left and right and passes flip 1; an
    // unmirrored one passes flip 0.
    const int justify = mirror ? mirroredJustify(text.originpos) : justifyOf(text.originpos);
    std::unique_ptr<ScmItem> item =
        strokeTextItem(text.lines, text.numberoflines, text.fontnr, text.x, text.y, text.angle, text.scale,
                       justify, mirror ? 1 : 0, sheet, ScmFigureItem::Paint::CompFigure);
    if (!item)
        return;
    // The text's own move into place comes first, then the component's placement.
    const QPointF offset = item->pos();
    item->setPos(0, 0);
    item->setTransform(QTransform::fromTranslate(offset.x(), offset.y()) * placement);
    items.push_back(std::move(item));
}

void ScmSheetBuilder::addPropertyTextItems(const SDView &view, const SDSheet &sheet,
                                           const SDPropertyTable &properties, ScmItems &items, int kind)
{
    if (!view.display)
        return;
    // The view shows the property of its own name; a missing property or one of zero lines gives
    // nothing.
    const auto property = properties.constFind(view.name);
    if (property == properties.cend() || property->linecount == 0)
        return;
    // Display mode 1 shows the property's name on one line instead of its value; any other mode
    // shows its lines.
    const QStringList lines = view.displaymode == 1 ? QStringList{property->name} : property->lines;
    const int lineCount = view.displaymode == 1 ? 1 : property->linecount;
    const ScmFigureItem::Paint paint = kind == NetAttribute         ? ScmFigureItem::Paint::NetWire
                                       : kind == BusAttribute       ? ScmFigureItem::Paint::NetBus
                                       : kind == ComponentAttribute ? ScmFigureItem::Paint::CompAttribute
                                                                    : ScmFigureItem::Paint::Text;
    std::unique_ptr<ScmItem> item = strokeTextItem(lines, lineCount, view.font, view.x, view.y, view.angle,
                                                   view.scale, justifyOf(view.originpos), 0, sheet, paint);
    if (!item)
        return;
    // The item takes the view's id, not its owner's, and the name VIEW.
    item->id = view.id;
    item->name = QStringLiteral("VIEW");
    item->setToolTip(propertyTip);
    items.push_back(std::move(item));
}

void ScmSheetBuilder::addNetItems(const SDSheet &sheet, ScmItems &items)
{
    for (const int id : sortedKeys(sheet.nets)) {
        const SDNet &net = *sheet.nets.constFind(id);
        std::unique_ptr<ScmItem> item = newItem(ScmItem::Kind::Net);
        item->id = net.id;
        QPainterPath shape = selectionPath();

        // Only the first line of each property is kept for a net.
        for (const SDProperty &property : net.properties)
            item->properties.insert(property.name, property.lines.value(0));

        // A net with a signal takes the signal's name; when the design is null or has no signal of
        // that id, the net stays unnamed even if it has a net label, which is read only for nets
        // without a signal.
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

        // The colour is chosen once per net from the net's own properties, so a netGroup on one of
        // its paths, recorded below, does not change it.
        const QColor color = scmNetColour(design, *sheetStyle, net);

        for (const SDWire &wire : net.wires) {
            if (!wire.display)
                continue;
            QPainterPath path;
            QList<QPointF> points;
            wire.addToPath(path, points, false);
            // Only wires with a drawn path get a wire item and a band in the shape; their dots
            // take the wire's colour and are filled without outline.
            if (!path.isEmpty()) {
                NetPathItem *wireItem = wirePathItem(path, color, sheetStyle->wireWidth,
                                                     lineStyle(sheet.landata, wire.linetype), shape);
                wireItem->setDots(points, Qt::NoPen, solidBrush(color));
                item->addToGroup(wireItem);
            }
            for (const SDNetPath &netPath : wire.paths) {
                for (const SDView &view : netPath.views)
                    addPropertyTextItems(view, sheet, netPath.properties, items, NetAttribute);
                const auto group = netPath.properties.constFind(QStringLiteral("netGroup"));
                if (group != netPath.properties.cend())
                    item->properties.insert(QStringLiteral("netGroup"), group->lines.value(0));
            }
        }
        // A net with no drawn wire keeps an empty shape.
        item->selectionShape = shape;
        items.push_back(std::move(item));
    }
}

void ScmSheetBuilder::addBusItems(const SDSheet &sheet, ScmItems &items)
{
    for (const int id : sortedKeys(sheet.buses)) {
        const SDNet &bus = *sheet.buses.constFind(id);
        // A bus's own netLabel wins; otherwise the sheet gives a label at a wire end, and with
        // neither the bus stays unnamed.
        QString label = getPropertyText(bus, QStringLiteral("netLabel"));
        if (label.isEmpty())
            label = sheet.busLabelAtWireEnd(bus);
        std::unique_ptr<ScmItem> item = newItem(ScmItem::Kind::Bus);
        item->id = bus.id;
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
            // Bus wires take the style's bus colour and width for every bus; no net-group colour
            // applies to them.
            if (!path.isEmpty())
                item->addToGroup(wirePathItem(path, sheetStyle->netBus, sheetStyle->busWidth,
                                              lineStyle(sheet.landata, wire.linetype), shape));
            for (const SDNetPath &netPath : wire.paths) {
                for (const SDView &view : netPath.views)
                    addPropertyTextItems(view, sheet, netPath.properties, items, BusAttribute);
            }
        }
        item->selectionShape = shape;
        items.push_back(std::move(item));
    }
}

void ScmSheetBuilder::addTextItems(const SDSheet &sheet, ScmItems &items)
{
    // Free texts are drawn in file order, never flipped, in the text paint.
    for (const SDText &text : sheet.texts) {
        if (!text.display)
            continue;
        std::unique_ptr<ScmItem> item =
            strokeTextItem(text.lines, text.numberoflines, text.fontnr, text.x, text.y, text.angle,
                           text.scale, justifyOf(text.originpos), 0, sheet, ScmFigureItem::Paint::Text);
        if (item)
            items.push_back(std::move(item));
    }
}

void ScmSheetBuilder::addCircleItems(const SDSheet &sheet, ScmItems &items)
{
    for (const SDCircle &circle : sheet.circles) {
        // Each displayed sheet circle, line and hatch becomes its own graphic item with one child,
        // in the order the sheet lists them.
        if (circle.display)
            items.push_back(graphicItem(strokedChild(circlePath(circle), sheet.landata, circle.linetype,
                                                     circle.linewidth, *sheetStyle)));
    }
}

void ScmSheetBuilder::addLineItems(const SDSheet &sheet, ScmItems &items)
{
    for (const SDLine &line : sheet.polylines) {
        if (!line.display)
            continue;
        // A line whose path is empty gives no item, shown or not.
        const QPainterPath path = line.path();
        if (!path.isEmpty())
            items.push_back(
                graphicItem(strokedChild(path, sheet.landata, line.linetype, line.linewidth, *sheetStyle)));
    }
}

void ScmSheetBuilder::addHatchItems(const SDSheet &sheet, ScmItems &items)
{
    for (const SDHatch &hatch : sheet.hatches) {
        const QPainterPath path = hatch.path();
        // Hatches are filled in the component-figure paint, like the hatches inside symbols.
        if (hatch.display && !path.isEmpty())
            items.push_back(graphicItem(filledChild(path, ScmFigureItem::Paint::CompFigure, *sheetStyle)));
    }
}
