// Applying one block instance's references and net labels to a sheet of the block's sub-design.

#include "model/sdsheet.h"

namespace {

const QString netLabelName = QStringLiteral("netLabel");
const QString referenceName = QStringLiteral("reference");

} // namespace

void SDSheet::applyInstanceSheet(const SDInstSheet &instanceSheet)
{
    if (!ownNetLabelsKept) {
        for (auto net = nets.cbegin(); net != nets.cend(); ++net)
            ownNetLabels.insert(net.key(), getPropertyText(*net, netLabelName));
        for (auto component = components.cbegin(); component != components.cend(); ++component) {
            const auto reference = component->properties.constFind(referenceName);
            // Components without a reference get no entry; on restore they lose any reference an
            // earlier instance gave them.
            if (reference != component->properties.constEnd())
                ownReferences.insert(component.key(), *reference);
        }
        ownNetLabelsKept = true;
    } else {
        // Undo what an earlier instance wrote, so that this one starts from the sheet's own values.
        for (auto own = ownNetLabels.cbegin(); own != ownNetLabels.cend(); ++own) {
            const auto net = nets.find(own.key());
            // Nets gone since the snapshot are skipped, and only labels that differ are written
            // back.
            if (net != nets.end() && getPropertyText(*net, netLabelName) != own.value())
                setPropertyText(*net, netLabelName, own.value());
        }
        for (auto component = components.begin(); component != components.end(); ++component) {
            const auto own = ownReferences.constFind(component.key());
            if (own != ownReferences.constEnd())
                component->properties.insert(referenceName, *own);
            else
                component->properties.remove(referenceName);
        }
    }

    for (const SDInstComponent &instComponent : instanceSheet.componentlist) {
        const auto property = instComponent.propertylist.constFind(referenceName);
        // An instance component without a reference, or with an empty value list, is skipped; only
        // the first value is used, and ids not on the sheet are ignored.
        if (property == instComponent.propertylist.constEnd() || property->values.isEmpty())
            continue;
        const auto component = components.find(instComponent.id);
        if (component != components.end())
            setReference(component->properties, property->values.first());
    }

    for (const SDInstNet &instNet : instanceSheet.netlist) {
        const auto net = nets.find(instNet.id);
        if (net == nets.end())
            continue;
        const auto own = ownNetLabels.constFind(instNet.id);
        // A net with no snapshot entry compares against its current label instead.
        const QString ownLabel = own != ownNetLabels.constEnd() ? *own : getPropertyText(*net, netLabelName);
        // Example: own label "A", instlabel "A" and netlabel "B" give "B"; with instlabel "C" the
        // restored "A" stays.
        if (ownLabel == instNet.instlabel)
            setPropertyText(*net, netLabelName, instNet.netlabel);
    }
}
