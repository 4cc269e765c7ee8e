// Applying one block instance's references and net labels to a sheet of the block's sub-design.

#include "model/sdsheet.h"

namespace {

const QString netLabelName = QStringLiteral("netLabel");

} // namespace

void SDSheet::applyInstanceSheet(const SDInstSheet &instanceSheet)
{
    for (const SDInstComponent &instComponent : instanceSheet.componentlist) {
        const auto property = instComponent.propertylist.constFind(QStringLiteral("reference"));
        if (property == instComponent.propertylist.constEnd() || property->values.isEmpty())
            continue;
        const auto component = components.find(instComponent.id);
        if (component != components.end())
            setReference(component->properties, property->values.first());
    }

    if (!ownNetLabelsKept) {
        for (auto net = nets.cbegin(); net != nets.cend(); ++net)
            ownNetLabels.insert(net.key(), getPropertyText(*net, netLabelName));
        ownNetLabelsKept = true;
    } else {
        // Undo what an earlier instance wrote, so that this one starts from the sheet's own labels.
        for (auto own = ownNetLabels.cbegin(); own != ownNetLabels.cend(); ++own) {
            const auto net = nets.find(own.key());
            if (net != nets.end() && getPropertyText(*net, netLabelName) != own.value())
                setPropertyText(*net, netLabelName, own.value());
        }
    }

    for (const SDInstNet &instNet : instanceSheet.netlist) {
        const auto net = nets.find(instNet.id);
        if (net == nets.end())
            continue;
        const auto own = ownNetLabels.constFind(instNet.id);
        const QString ownLabel = own != ownNetLabels.constEnd() ? *own : getPropertyText(*net, netLabelName);
        if (ownLabel == instNet.instlabel)
            setPropertyText(*net, netLabelName, instNet.netlabel);
    }
}
