// Sheets built ahead in a thread of their own, from copies of what their items are built from.
#include "viewer/pageahead.h"

#include "model/sdschematic.h"
#include "model/sdsignal.h"
#include "stroketext/bdtextrenderer.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>

namespace {

// How many text outlines the builds keep for the next sheets at most (a few MB).
constexpr qsizetype keptOutlines = 8192;

// The builds run one at a time, on one thread: they share one copy of the fonts, whose outline cache fills as
// texts are laid out, and one table of text outlines, and neither takes a lock. A second thread would need a
// copy of both for each build.
constexpr int buildThreads = 1;

bool sameStyle(const ScmSheetStyle &a, const ScmSheetStyle &b)
{
    return a.netWire == b.netWire && a.netBus == b.netBus && a.compAttribute == b.compAttribute &&
           a.compFigure == b.compFigure && a.blockFigure == b.blockFigure && a.text == b.text &&
           a.select == b.select && a.busSelect == b.busSelect && a.figureSelect == b.figureSelect &&
           a.wireWidth == b.wireWidth && a.busWidth == b.busWidth && a.figureWidth == b.figureWidth &&
           a.selectWireWidth == b.selectWireWidth && a.useNetGroupColors == b.useNetGroupColors;
}

} // namespace

bool PageAheadSource::operator==(const PageAheadSource &other) const
{
    return design == other.design && generation == other.generation && page == other.page &&
           fonts == other.fonts && symbols == other.symbols && sameStyle(style, other.style) &&
           groupColours == other.groupColours && sheetFile == other.sheetFile && fileSize == other.fileSize &&
           fileTime == other.fileTime;
}

struct PageAhead::SignalCopies
{
    QList<std::pair<int, SDSignal>> byId;
    // The signals by id as a design holds them, made by the first build that needs them; only the builds,
    // one at a time, use them.
    mutable QMap<int, SDSignal *> made;
    mutable bool madeYet = false;

    SignalCopies() = default;
    SignalCopies(const SignalCopies &) = delete;
    SignalCopies &operator=(const SignalCopies &) = delete;
    ~SignalCopies() { qDeleteAll(made); }
};

namespace {

// Lends the signals to a design for the time it lives, which then must not change them.
class LentSignals
{
public:
    LentSignals(SDSchematic &borrower, QMap<int, SDSignal *> &signalTable)
        : design(borrower), lent(signalTable)
    {
        design.signalsById.swap(lent);
    }
    ~LentSignals() { design.signalsById.swap(lent); }
    LentSignals(const LentSignals &) = delete;
    LentSignals &operator=(const LentSignals &) = delete;

private:
    SDSchematic &design;
    QMap<int, SDSignal *> &lent;
};

} // namespace

struct PageAhead::Job
{
    PageAheadSource source;
    std::optional<SDSheet> sheet; // a sheet held in memory; else it is read from designFile
    QString designFile;
    std::shared_ptr<const SignalCopies> signalCopies;
    std::optional<SDInstance> instance;
    int blockId = 0;
    ScmSymbolCache symbols;
    std::shared_ptr<bdTextRenderer> fonts;
    std::shared_ptr<ScmTextOutlines> outlines;

    std::atomic<bool> dropped{false};
    QMutex mutex;
    QWaitCondition finished;
    bool done = false;
    std::unique_ptr<PageAheadSheet> result; // null when the sheet could not be read whole

    void run();
};

void PageAhead::Job::run()
{
    std::unique_ptr<PageAheadSheet> built;
    if (!dropped) {
        // A design of its own with the signals and net-group colours: the sheet gets its pins' signals as
        // the design on screen would give them, and the builder names the nets from it.
        if (!signalCopies->madeYet) {
            for (const auto &[id, signal] : signalCopies->byId)
                signalCopies->made.insert(id, new SDSignal(signal));
            signalCopies->madeYet = true;
        }
        SDSchematic scratch;
        const LentSignals lent(scratch, signalCopies->made);
        if (source.groupColours)
            scratch.netGroupColors.reset(new NetGroupColors(*source.groupColours));
        std::optional<SDSheet> ready = sheet;
        if (!ready) {
            SDSchematic sheetFile;
            QString path = designFile;
            sheetFile.readXml(path, nullptr, source.page, true);
            if (sheetFile.readErrorMessage.isEmpty() && sheetFile.sheets.contains(source.page)) {
                scratch.sheets.insert(source.page, sheetFile.sheets.value(source.page));
                scratch.assignPinSignals();
                if (instance)
                    scratch.applyInstanceData(*instance, blockId);
                ready = scratch.sheets.take(source.page);
            }
        }
        if (ready && !dropped) {
            built = std::make_unique<PageAheadSheet>();
            // Text outlines are kept from build to build, as for the sheets built on screen.
            if (outlines->size() > keptOutlines)
                outlines->clear();
            ScmSheetBuilder builder(&scratch, fonts.get(), symbols, source.style, outlines.get());
            built->items = builder.buildSheet(*ready);
            built->leftOut = scmLeaveOutUnplaceable(built->items);
            built->sheet = std::move(*ready);
        }
    }
    QMutexLocker lock(&mutex);
    result = std::move(built);
    done = true;
    finished.wakeAll();
}

PageAhead::PageAhead()
{
    pool.setMaxThreadCount(buildThreads);
    // The thread stays for the next page rather than being started anew for each.
    pool.setExpiryTimeout(-1);
}

PageAhead::~PageAhead()
{
    discard();
    pool.waitForDone();
}

void PageAhead::start(const QList<PageAheadSource> &sources, const SDSchematic &design,
                      const QString &designFile, const ScmSymbolCache &symbols, const SDInstance *instance,
                      int blockId)
{
    // The builds still wanted go on; the rest are dropped.
    QList<std::shared_ptr<Job>> kept;
    for (const std::shared_ptr<Job> &started : std::as_const(jobs)) {
        if (sources.contains(started->source))
            kept.append(started);
        else
            started->dropped = true;
    }
    jobs = std::move(kept);
    if (sources.isEmpty())
        return;
    // The fonts and outlines handed to the builds below are shared by all of them (see buildThreads).
    Q_ASSERT_X(buildThreads == 1 && pool.maxThreadCount() == 1, "PageAhead::start",
               "the builds share fonts and text outlines that take no lock");
    if (!signalCopies || copiedDesign != &design || copiedGeneration != sources.first().generation) {
        auto copies = std::make_shared<SignalCopies>();
        copies->byId.reserve(design.signalsById.size());
        for (auto it = design.signalsById.cbegin(); it != design.signalsById.cend(); ++it)
            copies->byId.append({it.key(), *it.value()});
        signalCopies = std::move(copies);
        copiedDesign = &design;
        copiedGeneration = sources.first().generation;
    }
    for (const PageAheadSource &source : sources) {
        const bool running =
            std::any_of(jobs.cbegin(), jobs.cend(),
                        [&source](const std::shared_ptr<Job> &j) { return j->source == source; });
        if (running)
            continue;
        if (source.fonts != copiedFonts || (source.fonts && !fonts)) {
            // Builds already asked for keep the fonts they were given.
            fonts = source.fonts ? std::make_shared<bdTextRenderer>(*source.fonts) : nullptr;
            outlines = std::make_shared<ScmTextOutlines>();
            copiedFonts = source.fonts;
        }
        auto next = std::make_shared<Job>();
        next->source = source;
        if (design.loaded)
            next->sheet = design.sheets.value(source.page);
        next->designFile = designFile;
        next->signalCopies = signalCopies;
        if (instance)
            next->instance = *instance;
        next->blockId = blockId;
        next->symbols = symbols;
        next->fonts = fonts;
        next->outlines = outlines;
        jobs.append(next);
        // The job holds itself: whatever happens to this object meanwhile, it works on what it owns.
        pool.start([next] { next->run(); });
    }
}

std::unique_ptr<PageAheadSheet> PageAhead::take(const PageAheadSource &source)
{
    const auto found = std::find_if(jobs.cbegin(), jobs.cend(), [&source](const std::shared_ptr<Job> &j) {
        return j->source.page == source.page;
    });
    if (found == jobs.cend())
        return nullptr;
    const std::shared_ptr<Job> started = *found;
    // The builds asked for before it are of sheets passed over: they would only hold this one up.
    for (auto it = jobs.cbegin(); it != found; ++it)
        (*it)->dropped = true;
    jobs.erase(jobs.cbegin(), found + 1);
    if (started->source != source) {
        started->dropped = true;
        return nullptr;
    }
    QMutexLocker lock(&started->mutex);
    while (!started->done)
        started->finished.wait(&started->mutex);
    return std::move(started->result);
}

void PageAhead::discard()
{
    for (const std::shared_ptr<Job> &started : std::as_const(jobs))
        started->dropped = true;
    jobs.clear();
}

int PageAhead::pendingPage() const
{
    return jobs.isEmpty() ? 0 : jobs.first()->source.page;
}

QList<int> PageAhead::pendingPages() const
{
    QList<int> pages;
    for (const std::shared_ptr<Job> &started : jobs)
        pages.append(started->source.page);
    return pages;
}
