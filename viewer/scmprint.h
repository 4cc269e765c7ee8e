#pragma once

#include "viewer/scmsheetbuilder.h"
#include "viewer/scmsheetstyle.h"
#include "viewer/scmsymbol.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QGraphicsScene;
class QPagedPaintDevice;
class QPainter;
struct SDInstance;
class SDSchematic;
class bdTextRenderer;
struct SDSheet;

// Draws the sheets of a loaded design onto pages, one sheet per page, each as the sheet view shows it: the
// stroke-font texts and figures as vector drawing, fitted to the sheet's outline, on a white page. It needs
// no window. Sheets of a design that keeps them in sheet files are read from there for the page; the design
// is left as it was.
class ScmSheetPrinter
{
public:
    // design: the design whose sheets are drawn; designFile: its XML file (for sheets not in memory);
    // fonts: the stroke fonts, null to draw no texts; symbols: the library cells by name.
    ScmSheetPrinter(SDSchematic &design, const QString &designFile, const bdTextRenderer *fonts,
                    const ScmSymbolCache &symbols, const ScmSheetStyle &style);

    // The block instance whose texts sheets read from their files show (a block entered from above); null
    // for none.
    void setInstanceData(const SDInstance *parent, int blockId);
    // Whether the design is a block's rather than the design opened: the notes of its pages then name the
    // file its read stopped in, as on screen.
    void setBlockDesign(bool block) { ofBlock = block; }

    // The room in bytes that the sheets drawn ahead of their pages, with the workers drawing them, may take
    // at most (80 MiB unless set), as estimated from the sheets' records and drawing calls; one sheet goes at
    // any rate, however large.
    void setAheadBytes(qint64 bytes) { aheadBytes = bytes; }

    // The sheet with that number as the page shows it: from memory, or read from its sheet file when the
    // design does not hold all its sheets; an empty sheet when the design has none of that number. note, when
    // given, gets what the page says of a sheet that a read did not give whole (as the sheet view says it),
    // else empty.
    SDSheet sheetToPrint(int number, QString *note = nullptr);

    // Draws the sheet with that number into the page rectangle (painter coordinates), with its note.
    void drawSheet(QPainter &painter, const QRectF &page, int number);

    // Draws the sheets with these numbers onto the painter's device, one page each in the order given, each
    // as drawSheet draws it. The sheets are taken here and built and drawn ahead in worker threads, as many
    // at once as fit into the room of setAheadBytes; their drawings are put onto the pages here, in order.
    // The heap the workers took is handed back to the system at the end. Before each page nextPage runs on
    // this thread with the page's index (from 0) and sheet number: it may handle events, and false from it
    // ends the run there (the design is not touched after that). pageDone runs after each page. Returns the
    // number of pages drawn.
    int drawSheets(QPainter &painter, QPagedPaintDevice &device, const QList<int> &numbers,
                   const std::function<bool(int index, int number)> &nextPage,
                   const std::function<void(int index)> &pageDone);

    // Draws a scene into the page rectangle on white: the frame (sheet coordinates, y pointing up) fitted
    // with a margin and centred; without a usable frame the items' centre is put in the middle of the page
    // at the scale of one screen pixel per unit.
    static void renderScene(QPainter &painter, const QRectF &page, QGraphicsScene &scene,
                            const QRectF &frame);

private:
    SDSchematic &design;
    QString designFile;
    const bdTextRenderer *fonts;
    const ScmSymbolCache &symbols;
    ScmSheetStyle style;
    const SDInstance *instance = nullptr;
    int instanceBlockId = 0;
    bool ofBlock = false;
    qint64 aheadBytes = qint64(80) << 20;
};
