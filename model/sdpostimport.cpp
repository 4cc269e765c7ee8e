// The passes that run on an imported design before it is written: net labels from label components, and the
// net-group table kept to the groups the nets use.

#include "model/sdschematic.h"
#include "model/sdsortedkeys.h"
#include "rules/rufdesignrules.h"
#include "rules/rufrule.h"

#include <QSet>

#include <cmath>

namespace {

const QString netLabelName = QStringLiteral("netLabel");

// How close a pin must be to a net's "T" vertex (as the sum of the x and y distances) to name the net.
constexpr double LabelReach = 0.01;

struct TeeVertex
{
    double x;
    double y;
    int netId;
};

void deriveSheetNetLabels(SDSheet &sheet)
{
    // The "T" vertices of the nets, sorted by x, so that each pin is compared only with those near its x.
    QList<TeeVertex> tees;
    for (auto net = sheet.nets.cbegin(); net != sheet.nets.cend(); ++net) {
        for (const SDWire &wire : net->wires) {
            for (const SDNetPath &path : wire.paths) {
                for (const SDSignalPoint &vertex : path.signalPoints) {
                    // A vertex off the number line is near no pin, and it would break the sort below.
                    if (vertex.connectinfo == 3 && std::isfinite(vertex.x) && std::isfinite(vertex.y))
                        tees.append({vertex.x, vertex.y, net.key()});
                }
            }
        }
    }
    if (tees.isEmpty())
        return;
    std::sort(tees.begin(), tees.end(), [](const TeeVertex &a, const TeeVertex &b) { return a.x < b.x; });

    // Components and pins in ascending id order: where several reach one net, the same one wins every run.
    for (const int componentId : sortedKeys(sheet.components)) {
        const SDComponent &component = *sheet.components.constFind(componentId);
        if (!component.isLabelComponent())
            continue;
        const QString label = getPartName(component.properties);
        if (label.isEmpty())
            continue;
        for (const int pinId : sortedKeys(component.pins)) {
            const SDCompPin &pin = *component.pins.constFind(pinId);
            // The first net in id order that the pin touches and that does not carry the label yet.
            int target = 0;
            bool found = false;
            auto tee = std::lower_bound(tees.cbegin(), tees.cend(), pin.x - LabelReach,
                                        [](const TeeVertex &t, double x) { return t.x < x; });
            for (; tee != tees.cend() && tee->x <= pin.x + LabelReach; ++tee) {
                if (!(std::abs(pin.x - tee->x) + std::abs(pin.y - tee->y) < LabelReach))
                    continue;
                if (found && tee->netId >= target)
                    continue;
                if (getPropertyText(*sheet.nets.constFind(tee->netId), netLabelName) == label)
                    continue;
                target = tee->netId;
                found = true;
            }
            if (found)
                setPropertyText(sheet.nets[target], netLabelName, label);
        }
    }
}

} // namespace

void SDSchematic::deriveNetLabels()
{
    for (SDSheet &sheet : sheets)
        deriveSheetNetLabels(sheet);
}

void SDSchematic::updateNetGroupTable()
{
    if (!netGroupColors && designRules) {
        netGroupColors.renew();
        if (const rufRule *rule = designRules->rule.get()) {
            for (auto group = rule->netGroups.cbegin(); group != rule->netGroups.cend(); ++group)
                netGroupColors->insert(group.key(), QColor(Qt::black));
        }
    }
    if (!netGroupColors)
        return;

    QSet<QString> used;
    for (const SDSheet &sheet : std::as_const(sheets)) {
        for (const SDNet &net : sheet.nets) {
            const QString group = getPropertyText(net, QStringLiteral("netGroup"));
            if (!group.isEmpty())
                used.insert(group);
        }
    }
    NetGroupColors kept;
    for (auto entry = netGroupColors->cbegin(); entry != netGroupColors->cend(); ++entry) {
        if (used.contains(entry.key()))
            kept.insert(entry.key(), entry.value());
    }
    *netGroupColors = kept;
}
