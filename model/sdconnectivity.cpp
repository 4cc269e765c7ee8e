#include "model/sdpinsignals.h"
#include "model/sdschematic.h"

#include "model/sdsortedkeys.h"

#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// A pin with a signal, by position; order is its place in ascending component and pin id order.
struct PinPoint
{
    QPointF at;
    int order;
    int signalId;
};

// Widest distance at which Qt's fuzzy comparison can still call two coordinates equal to x.
double fuzzyReach(double x)
{
    return 2e-12 * (1.0 + std::abs(x));
}

// Calls f on every sheet, on as many threads as reading may use; each sheet is worked on by one thread alone.
template <class F> void forEachSheet(QHash<int, SDSheet> &sheets, F f)
{
    const qsizetype threads = std::min<qsizetype>(SDSchematic::readThreads(), sheets.size());
    QList<SDSheet *> all;
    all.reserve(sheets.size());
    for (SDSheet &sheet : sheets)
        all.append(&sheet);
    if (threads < 2) {
        for (SDSheet *sheet : std::as_const(all))
            f(*sheet);
        return;
    }
    std::atomic<qsizetype> next{0};
    QThreadPool pool;
    pool.setMaxThreadCount(int(threads));
    for (qsizetype t = 0; t < threads; ++t) {
        pool.start([&] {
            for (qsizetype i = next++; i < all.size(); i = next++)
                f(*all.at(i));
        });
    }
    pool.waitForDone();
}

// A net without a signal takes the one of the pins on its vertices, on one sheet.
void assignSheetNetSignals(SDSheet &sheet)
{
    // The pins with a signal, sorted by x, so that each vertex is compared only with pins near its x.
    QList<PinPoint> pins;
    int order = 0;
    for (const int componentId : sortedKeys(sheet.components)) {
        const SDComponent &component = *sheet.components.constFind(componentId);
        for (const int pinId : sortedKeys(component.pins)) {
            const SDCompPin &pin = *component.pins.constFind(pinId);
            // A position that is not a finite number equals no vertex; kept out, it cannot upset the
            // order.
            if (pin.signalId != 0 && std::isfinite(pin.x) && std::isfinite(pin.y))
                pins.append({QPointF(pin.x, pin.y), order, pin.signalId});
            ++order;
        }
    }
    if (pins.isEmpty())
        return;
    std::sort(pins.begin(), pins.end(),
              [](const PinPoint &a, const PinPoint &b) { return a.at.x() < b.at.x(); });
    // A net without a signal takes the one of the first pin, in component and pin order, on its vertices.
    for (SDNet &net : sheet.nets) {
        if (net.signalId != 0)
            continue;
        const PinPoint *first = nullptr;
        for (const SDWire &wire : std::as_const(net.wires)) {
            for (const SDNetPath &path : wire.paths) {
                for (const SDSignalPoint &vertex : path.signalPoints) {
                    const QPointF at = vertex.pos();
                    auto it = std::lower_bound(pins.cbegin(), pins.cend(), at.x() - fuzzyReach(at.x()),
                                               [](const PinPoint &p, double x) { return p.at.x() < x; });
                    for (; it != pins.cend() && it->at.x() <= at.x() + fuzzyReach(at.x()); ++it) {
                        if (it->at == at && (!first || it->order < first->order))
                            first = &*it;
                    }
                }
            }
        }
        if (first)
            net.signalId = first->signalId;
    }
}

} // namespace

SDPinSignalIndex::SDPinSignalIndex(const QMap<int, SDSignal *> &signalsById, const QSet<QString> *wanted)
{
    qsizetype count = 0;
    for (const SDSignal *signal : signalsById)
        count += signal->comps.size();
    byReference.reserve(count);
    for (auto it = signalsById.cbegin(); it != signalsById.cend(); ++it) {
        const SDSignal *signal = it.value();
        for (auto comp = signal->comps.cbegin(); comp != signal->comps.cend(); ++comp) {
            if (!wanted || wanted->contains(comp.key()))
                byReference.append({&comp.key(), it.key(), &comp.value()});
        }
    }
    std::stable_sort(byReference.begin(), byReference.end(),
                     [](const Entry &a, const Entry &b) { return *a.reference < *b.reference; });
}

void SDPinSignalIndex::assign(SDSheet &sheet) const
{
    if (!byReference.isEmpty()) {
        for (SDComponent &component : sheet.components) {
            const auto reference = component.properties.constFind(QStringLiteral("reference"));
            if (reference == component.properties.constEnd() || reference->lines.isEmpty())
                continue;
            const QString &name = reference->lines.first();
            const auto first =
                std::lower_bound(byReference.cbegin(), byReference.cend(), name,
                                 [](const Entry &e, const QString &r) { return *e.reference < r; });
            if (first == byReference.cend() || *first->reference != name)
                continue;
            for (SDCompPin &pin : component.pins) {
                const auto number = pin.properties.constFind(QStringLiteral("pinNumber"));
                if (number == pin.properties.constEnd() || number->lines.isEmpty())
                    continue;
                for (auto entry = first; entry != byReference.cend() && *entry->reference == name; ++entry) {
                    if (entry->comp->pins.contains(number->lines.first()))
                        pin.signalId = entry->id;
                }
            }
        }
    }
    // The nets of a sheet look only at its own pins: one pass over the sheets does both.
    assignSheetNetSignals(sheet);
}

void SDSchematic::assignPinSignals()
{
    if (signalsById.isEmpty())
        return;
    // A sheet read alone from its file holds a small part of the components the netlist lists: only
    // their references are looked up then, rather than every component of the design.
    qsizetype components = 0;
    for (const SDSheet &sheet : std::as_const(sheets))
        components += sheet.components.size();
    QSet<QString> wanted;
    const bool few = components < signalsById.size();
    if (few) {
        wanted.reserve(components);
        for (const SDSheet &sheet : std::as_const(sheets)) {
            for (const SDComponent &component : sheet.components) {
                const auto reference = component.properties.constFind(QStringLiteral("reference"));
                if (reference != component.properties.constEnd() && !reference->lines.isEmpty())
                    wanted.insert(reference->lines.first());
            }
        }
    }
    const SDPinSignalIndex index(signalsById, few ? &wanted : nullptr);
    forEachSheet(sheets, [&index](SDSheet &sheet) { index.assign(sheet); });
}

void SDSchematic::assignNetSignals()
{
    forEachSheet(sheets, assignSheetNetSignals);
}
