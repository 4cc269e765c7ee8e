#pragma once

#include "model/netgroupcolors.h"
#include "model/sdinstance.h"
#include "model/sdsheet.h"
#include "viewer/scmsheetbuilder.h"
#include "viewer/scmsheetstyle.h"
#include "viewer/scmsymbol.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <utility>

class SDSchematic;
class bdTextRenderer;
struct SDSignal;

// Everything a sheet's items are built from besides the sheet itself. A sheet built ahead is shown only when
// all of it is still the same when the page is shown.
struct PageAheadSource
{
    const SDSchematic *design = nullptr;
    quint64 generation = 0; // the session's count of design changes
    int page = 0;
    const bdTextRenderer *fonts = nullptr;
    qsizetype symbols = 0;
    ScmSheetStyle style;
    std::optional<NetGroupColors> groupColours;
    // Sheet files only: the file the sheet is read from, as it was when the build began.
    QString sheetFile;
    qint64 fileSize = -1;
    QDateTime fileTime;

    bool operator==(const PageAheadSource &other) const;
    bool operator!=(const PageAheadSource &other) const { return !(*this == other); }
};

// A sheet built ahead: the sheet as the design holds it once it is shown (a sheet read from its file carries
// its pins' signals and the instance data of the block entered) and its items.
struct PageAheadSheet
{
    SDSheet sheet;
    ScmItems items;  // without the items at unusable positions
    int leftOut = 0; // how many items lay at unusable positions
};

// Builds the items of the next sheets in a thread of their own while the sheet before is on screen, so that
// paging to them finds them made. A build works only on copies of what it needs, so that nothing the window
// does meanwhile (another design, a closed one, other colours) reaches it; a build whose source no longer
// matches is dropped. One build runs at a time, the others wait their turn in the order they were asked for.
class PageAhead
{
public:
    PageAhead();
    ~PageAhead(); // waits for the build that runs
    PageAhead(const PageAhead &) = delete;
    PageAhead &operator=(const PageAhead &) = delete;

    // Builds the sheets `source.page` of the design, in the order given (a design that reads its sheets from
    // sheet files: from designFile, with the instance data of the block entered, when given). A build asked
    // for before from the same source goes on; the others are dropped.
    void start(const QList<PageAheadSource> &sources, const SDSchematic &design, const QString &designFile,
               const ScmSymbolCache &symbols, const SDInstance *instance, int blockId);
    // The sheet built for source, waiting for its build when it runs still; null when none was started for
    // it, or when its sheet file could not be read whole (the caller reads it itself and reports why). A
    // build of the same page from another source is dropped, and so are the builds asked for before it; the
    // builds asked for after it go on.
    std::unique_ptr<PageAheadSheet> take(const PageAheadSource &source);
    // Drops every build, without waiting for the one that runs.
    void discard();
    // The page whose build was asked for first and not taken or dropped since; 0 without one.
    int pendingPage() const;
    // The pages of all such builds, in the order they were asked for.
    QList<int> pendingPages() const;

private:
    struct Job;
    struct SignalCopies;

    QThreadPool pool;
    QList<std::shared_ptr<Job>> jobs; // in the order they were asked for
    // The netlist signals of the design of the last build, copied once per design change.
    std::shared_ptr<const SignalCopies> signalCopies;
    const SDSchematic *copiedDesign = nullptr;
    quint64 copiedGeneration = 0;
    // The fonts the builds lay texts out with: a copy of their own, as layout fills the fonts' cache.
    // The fonts and the outlines are used by one build at a time only, on the pool's one thread.
    std::shared_ptr<bdTextRenderer> fonts;
    std::shared_ptr<ScmTextOutlines> outlines =
        std::make_shared<ScmTextOutlines>(); // kept from build to build
    const bdTextRenderer *copiedFonts = nullptr;
};
