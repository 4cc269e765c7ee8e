#pragma once

#include "model/sdinstance.h"
#include "model/sdsheet.h"
#include "viewer/scmsymbol.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class SDSchematic;
class bdTextRenderer;

// Sort order of sheet numbers written as text: numeric (a text that is no number counts as 0).
bool sheetNumberLess(const QString &a, const QString &b);

// The design file of a hierarchical block, "<directory of designFile>/<blockName>.xml"; empty when the name
// would lead out of that directory (a directory part, "..", a separator of either kind).
QString blockDesignPath(const QString &designFile, const QString &blockName);
// The existing design file of a hierarchical block: blockDesignPath(), or else the one file of the design's
// directory whose name matches it without regard to case (the first in code-unit order). Empty when there is
// none; *refused is set when the name would lead out of the directory.
QString findBlockDesignFile(const QString &designFile, const QString &blockName, bool *refused = nullptr);

// One level left by going down into a hierarchical block.
struct HierarchyEntry
{
    QString file;
    int horizontalScroll = 0;
    int verticalScroll = 0;
    double scale = 1.0;
    int page = 0;
    // Where the read of this level's design file stopped, when that left out the instance data that the
    // block's lists are made from (0: they were read whole, or the design has none); instanceCutInside tells
    // whether the read stopped inside them rather than before them. A level without instance data of its own
    // passes on those of the levels above, and this with them.
    qint64 instanceCutAtLine = 0;
    bool instanceCutInside = false;
    // The instance data this level handed down to the block entered from it: its own, else those handed
    // down to it (empty: none). A block entered from this level again, also after going up to it, gets
    // them again.
    SDInstance instanceData;
};

// The designs being looked at, apart from any window: the loaded designs by the base name of their file and
// the one on screen, the stroke fonts and library symbols their sheets are drawn with, the sheet numbers and
// the page on screen with the frames of the sheets shown, and the levels left by going down into blocks
// with the instance data of the level above. A design whose sheets lie in sheet files has its sheets read
// one at a time from its own file.
class DesignSession : public QObject
{
    Q_OBJECT

public:
    explicit DesignSession(QObject *parent = nullptr);
    ~DesignSession() override;
    DesignSession(const DesignSession &) = delete;
    DesignSession &operator=(const DesignSession &) = delete;

    // The key a design file is loaded under: its base name, which holds no directory part.
    static QString designKey(const QString &path);

    // The design on screen; null without one.
    SDSchematic *currentDesign() const;
    // Its key; empty without one.
    QString currentKey() const;
    // The file the design on screen was loaded from; empty without one. Sheets kept in sheet files are read
    // beside it.
    QString designFile() const;
    // The file chosen last: that of the design that became current last, or one given to setCurrentFile.
    // Kept when the designs are cleared; where the open dialog starts.
    const QString &currentFile() const { return lastFile; }
    void setCurrentFile(const QString &path) { lastFile = path; }
    bool hasDesigns() const { return !designs.empty(); }
    // The loaded designs in ascending key order.
    QList<const SDSchematic *> loadedDesigns() const;
    // The name of the design shown last (its own, else its key); kept when the designs are cleared.
    const QString &designName() const { return shownName; }

    // Takes a design just read from path as the current design, in place of one loaded under its key.
    SDSchematic *adopt(const QString &path, std::unique_ptr<SDSchematic> fresh);
    // Makes the design loaded under the key of path the current one; null, with no design current, when
    // none is loaded under it.
    SDSchematic *select(const QString &path);
    // Sets the current design up to be shown: each group of groupColours that its net-group table holds
    // takes that colour, its pins take their netlist signals (unless just read, which did it), and the
    // design of a block being entered takes the instance data of the level above.
    void prepareDesign(const QHash<QString, QColor> &groupColours, bool justRead);
    // The stroke fonts, built by the first call after start or after a clearing; null before.
    const bdTextRenderer *fontSet() const { return fonts.get(); }
    void buildFonts();
    // Adds the current design's library cells to the symbols of the loaded designs.
    void cacheSymbols();
    const ScmSymbolCache &symbolCache() const { return symbols; }
    // Appends the current design's sheet numbers to the sheet numbers, in numeric order, and names the
    // design on screen.
    void listSheets();

    // The sheet numbers of the design on screen as decimal text, in numeric order.
    const QStringList &sheetNumbers() const { return numbers; }
    // The sheet on screen; 0 before the first is shown.
    int currentPage() const { return page; }
    void setCurrentPage(int number);
    // The following (step 1) or preceding (step -1) of the sheet numbers from the sheet on screen; 0 when
    // there is none.
    int neighbourPage(int step) const;
    // The same from the sheet numbered from.
    int neighbourPage(int step, int from) const;
    // The frame of every sheet shown so far, by page key; an invalid frame when the sheet has no usable one.
    const QMap<QString, QRectF> &pageFrames() const { return frames; }
    void setPageFrame(const QString &key, const QRectF &frame) { frames.insert(key, frame); }

    // True when the sheet must be read from its sheet file: the design on screen does not hold all its
    // sheets in memory.
    bool readsSheetFiles() const;
    // Reads sheet number of the design on screen from its file into sheetFile.
    void readSheetFile(int number, SDSchematic &sheetFile) const;
    // Puts the sheet read into the design on screen in place of the sheets it holds, and gives its pins their
    // signals and, inside a block, the block's instance data. False when the file gave no such sheet: the
    // design then holds an empty sheet under the number and its frame is forgotten.
    bool takeSheet(int number, const SDSchematic &sheetFile);
    // Puts a sheet read from its file and given its signals and instance data elsewhere (as takeSheet
    // would) into the design on screen in place of the sheets it holds.
    void putSheet(int number, SDSheet sheet);
    // Counts the changes of the designs on screen and their set-up: another design, a design set up anew,
    // a level of the hierarchy entered or left, sheets forgotten.
    quint64 generation() const { return changes; }

    // Goes down into the block blockId whose design is blockFile: keeps the instance data of the design on
    // screen for the block's design (its own, else the copy already kept, else, on a level reached by going
    // up, those it was handed when it was entered), records the level left with them (its file and page are
    // filled in here) and forgets its sheets.
    void enterBlock(const QString &blockFile, int blockId, HierarchyEntry left);
    // Goes up one level: takes the last level left off the list into entry, drops the instance data kept
    // (the level reached still holds those it was handed in the level above it) and forgets the sheets;
    // false, and nothing else, when there is none or its file is gone (the level stays taken off).
    bool leaveBlock(HierarchyEntry &entry);
    // Forgets the levels left and the instance data kept.
    void clearHierarchy();
    const QList<HierarchyEntry> &hierarchy() const { return levels; }
    // The level left by going down into the design on screen: the block's lists, in the docks and the
    // reports, come from the instance data above it, and so do the gaps they have. Null at the top and on a
    // level reached by going up, which shows the design's own lists.
    const HierarchyEntry *levelAbove() const
    {
        return wentDown && !levels.isEmpty() ? &levels.last() : nullptr;
    }
    // Whether the design on screen is a block's, reached by going down (and maybe up again), rather than the
    // design opened: the notes of what its read left out name its file.
    bool showsBlockDesign() const { return !levels.isEmpty(); }
    const SDInstance *parentInstance() const { return parentData ? &*parentData : nullptr; }
    // The block instance whose data the design on screen shows (0: none).
    int enteredBlockId() const { return enteredBlock; }
    // The instance data the sheets on screen show: those kept while inside a block, else null.
    const SDInstance *blockInstance() const;

    // Forgets the sheet numbers and frames of the design on screen before another one is shown.
    void forgetSheets();
    // Deletes the loaded designs, the fonts and the symbols; forgets the sheets. The levels left stay.
    void clear();

signals:
    // Another design, or none, is on screen.
    void currentDesignChanged();
    // The sheet numbers were filled or emptied.
    void sheetNumbersChanged();
    // A sheet was put on screen (also the same one again).
    void pageShown(int number);

private:
    struct LoadedDesign
    {
        std::unique_ptr<SDSchematic> design;
        QString file;
    };

    // Makes the design under the key current, or none.
    void makeCurrent(const std::optional<QString> &key);
    // The entry of the design on screen; the end of the table without one.
    std::map<QString, LoadedDesign>::const_iterator currentEntry() const;

    std::map<QString, LoadedDesign> designs;
    std::optional<QString> current; // key of the design on screen (a file may be named ".xml")
    QString lastFile;
    QString shownName;
    std::unique_ptr<bdTextRenderer> fonts;
    ScmSymbolCache symbols;
    QStringList numbers;
    int page = 0;
    QMap<QString, QRectF> frames;
    QList<HierarchyEntry> levels;
    std::optional<SDInstance> parentData;
    int enteredBlock = 0;
    bool enteringBlock = false; // set by going down until the block's design is set up
    bool wentDown = false;      // the design on screen was entered by going down
    quint64 changes = 0;
};
