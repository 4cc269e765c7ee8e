#include "model/sdschematic.h"

#include "model/sdsortedkeys.h"

namespace {

// A signal that lists a component: its id and the component's entry.
struct SignalEntry
{
    int id;
    const SDSignalComp *comp;
};

bool netTouches(const SDNet &net, const QPointF &point)
{
    for (const SDWire &wire : net.wires) {
        for (const SDNetPath &path : wire.paths) {
            for (const SDSignalPoint &vertex : path.signalPoints) {
                if (vertex.pos() == point)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

void SDSchematic::assignPinSignals()
{
    if (signalsById.isEmpty())
        return;
    // Reference -> the signals that list it, in ascending id order, so that a pin listed by several signals
    // ends with the highest id.
    QHash<QString, QList<SignalEntry>> byReference;
    for (auto it = signalsById.cbegin(); it != signalsById.cend(); ++it) {
        const SDSignal *signal = it.value();
        for (auto comp = signal->comps.cbegin(); comp != signal->comps.cend(); ++comp)
            byReference[comp.key()].append({it.key(), &comp.value()});
    }
    for (SDSheet &sheet : sheets) {
        for (SDComponent &component : sheet.components) {
            const auto reference = component.properties.constFind(QStringLiteral("reference"));
            if (reference == component.properties.constEnd() || reference->lines.isEmpty())
                continue;
            const auto entries = byReference.constFind(reference->lines.first());
            if (entries == byReference.constEnd())
                continue;
            for (SDCompPin &pin : component.pins) {
                const auto number = pin.properties.constFind(QStringLiteral("pinNumber"));
                if (number == pin.properties.constEnd() || number->lines.isEmpty())
                    continue;
                for (const SignalEntry &entry : *entries) {
                    if (entry.comp->pins.contains(number->lines.first()))
                        pin.signalId = entry.id;
                }
            }
        }
    }
    assignNetSignals();
}

void SDSchematic::assignNetSignals()
{
    for (SDSheet &sheet : sheets) {
        const QList<int> netIds = sortedKeys(sheet.nets);
        for (const int componentId : sortedKeys(sheet.components)) {
            const SDComponent &component = *sheet.components.constFind(componentId);
            for (const int pinId : sortedKeys(component.pins)) {
                const SDCompPin &pin = *component.pins.constFind(pinId);
                if (pin.signalId == 0)
                    continue;
                const QPointF at(pin.x, pin.y);
                for (const int netId : netIds) {
                    const auto net = sheet.nets.constFind(netId);
                    if (net->signalId == 0 && netTouches(*net, at))
                        sheet.nets[netId].signalId = pin.signalId;
                }
            }
        }
    }
}
