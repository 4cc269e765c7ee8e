#pragma once

#include "model/sdproperty.h"
#include "viewer/scmfigureitem.h"
#include "viewer/scmitem.h"
#include "viewer/scmsheetstyle.h"
#include "viewer/scmsymbol.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <utility>
#include <vector>

class QColor;
class QTransform;
class SDSchematic;
class bdTextRenderer;
struct SDNet;
struct SDSheet;
struct SDText;
struct SDView;

// Whether an item with this scene rectangle can be placed on a sheet: every edge a number and not far outside
// any drawing (beyond 1e6 units; such items would break the scene's rectangle, on screen and on paper).
bool scmIsPlaceable(const QRectF &rect);

// The colour of a net's wires and dots: its net group's colour in the design's table when the style draws
// net-group colours and the table gives the group a valid one, else the style's wire colour.
QColor scmNetColour(const SDSchematic *design, const ScmSheetStyle &style, const SDNet &net);

// Text outlines of a sheet being built, each with the position it was laid out at. A table kept from build to
// build takes no lock: the builds that share one run one at a time, on one thread.
using ScmTextOutlines = QHash<QByteArray, std::pair<QPainterPath, QPointF>>;

// Items made by the sheet builder, owned by the list until they are released (to a scene, which then owns
// them).
using ScmItems = std::vector<std::unique_ptr<ScmItem>>;
// Deletes the items that lie at positions that are no numbers or absurdly far out, so that the rest of a
// sheet shows; returns how many went.
int scmLeaveOutUnplaceable(ScmItems &items);

// Builds the scene items of a sheet of a loaded design: components and blocks, nets and buses, texts and
// figures. It needs no window, so any sheet of any design can be drawn, on screen or not, and it changes
// nothing of the sheet: sheets of one design may be built in several threads. The items are appended to the
// list given to each builder.
class ScmSheetBuilder
{
    Q_DECLARE_TR_FUNCTIONS(ScmSheetBuilder)

public:
    // design: the sheet's design (signal names and net-group colours), may be null; fonts: the stroke
    // fonts, null to draw no texts; symbols: the library cells by name. Text outlines are kept in
    // `outlines` when given, else in the builder, so alike texts are laid out once.
    ScmSheetBuilder(const SDSchematic *design, const bdTextRenderer *fonts, const ScmSymbolCache &symbols,
                    const ScmSheetStyle &style, ScmTextOutlines *outlines = nullptr);
    ~ScmSheetBuilder();
    ScmSheetBuilder(const ScmSheetBuilder &) = delete;
    ScmSheetBuilder &operator=(const ScmSheetBuilder &) = delete;

    // All items of the sheet in drawing order: components, nets and buses, each by ascending id, then texts,
    // circles, lines and filled figures, each in file order. The order is the same in every run.
    ScmItems buildSheet(const SDSheet &sheet);

    void addComponentItems(const SDSheet &sheet, ScmItems &items);
    void addSymbolTextItems(const SDText &text, const SDSheet &sheet, const QTransform &placement,
                            ScmItems &items, bool mirror);
    // The kinds of an attribute text; the kind chooses its colour, any other value draws it as free text.
    static constexpr int NetAttribute = 2002;
    static constexpr int BusAttribute = 2003;
    static constexpr int ComponentAttribute = 2004; // also a pin's
    void addPropertyTextItems(const SDView &view, const SDSheet &sheet, const SDPropertyTable &properties,
                              ScmItems &items, int kind);
    void addNetItems(const SDSheet &sheet, ScmItems &items);
    void addBusItems(const SDSheet &sheet, ScmItems &items);
    void addTextItems(const SDSheet &sheet, ScmItems &items);
    void addCircleItems(const SDSheet &sheet, ScmItems &items);
    void addLineItems(const SDSheet &sheet, ScmItems &items);
    void addHatchItems(const SDSheet &sheet, ScmItems &items);

    const ScmSheetStyle &style() const { return *sheetStyle; }

    // Adds the library cells of a design that the cache does not hold yet.
    static void cacheSymbols(const SDSchematic &source, ScmSymbolCache &cache);

private:
    // The stroke-text item of one text record; null when nothing is drawn.
    std::unique_ptr<ScmItem> strokeTextItem(const QStringList &lines, int lineCount, int font, double x,
                                            double y, double angle, double scale, int justify, int flip,
                                            const SDSheet &sheet, ScmFigureItem::Paint paint);
    // A new item of the kind, drawn in the builder's style.
    std::unique_ptr<ScmItem> newItem(ScmItem::Kind kind) const;

    const SDSchematic *design;
    const bdTextRenderer *fonts;
    const ScmSymbolCache &symbols;
    std::shared_ptr<const ScmSheetStyle> sheetStyle;
    ScmTextOutlines ownOutlines;
    ScmTextOutlines &textOutlines;
    const QString propertyTip; // the tool tip of every property text, one text for all
};
