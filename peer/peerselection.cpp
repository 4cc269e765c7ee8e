/*
 * Mirrors the selection for the layout viewer. Each change first builds its message, then updates
 * the name-ordered maps. Messages are built only when sendsNow() holds. The maps change either
 * way, so in deferred timing selectionMessage later sends the whole collected selection.
 * netRequest and selectionMessage share appendNetList, which expands buses.
 */
#include "peer/peerselection.h"

#include "peer/busname.h"

namespace {

// The request of a send mode; the plain modes have none.
std::optional<PeerKeyword> requestOf(SendMode mode)
{
    if (mode == SendMode::NetLength)
        return PeerKeyword::GetNetLength;
    if (mode == SendMode::NetGeometry)
        return PeerKeyword::GetNetGeometry;
    return std::nullopt;
}

} // namespace

QString PeerSelection::addNet(const QString &name, bool isBus, bool keep)
{
    QString message;
    if (sendsNow()) {
        const std::optional<PeerKeyword> request = requestOf(mode);
        if (isBus) {
            // In a request mode the keyword becomes GETNETLENGTH or GETNETGEOMETRY, followed by
            // the bus's names as a list.
            message = peerListStart(request.value_or(PeerKeyword::Nets));
            expandBusName(message, name);
        } else {
            message = peerMessage(request.value_or(PeerKeyword::NetOn), name);
        }
    }
    // With keep unset the message is still built, but nothing is recorded.
    if (keep)
        selectedNets.insert(name, {isBus});
    return message;
}

QString PeerSelection::removeNet(const QString &name, std::optional<bool> isBus)
{
    QString message;
    if (sendsNow()) {
        // This lookup must come before the removal below. An unknown name without isBus gets a
        // default entry whose isBus is false, so it sends "!-NetOff-!".
        if (isBus.value_or(selectedNets.value(name).isBus)) {
            message = peerListStart(PeerKeyword::NetsOff);
            expandBusName(message, name);
        } else {
            message = peerMessage(PeerKeyword::NetOff, name);
        }
    }
    // The entry is removed even when nothing is sent; an absent name changes nothing.
    selectedNets.remove(name);
    return message;
}

QString PeerSelection::addComp(const QString &reference, bool keep)
{
    // QString() is the null text that tells callers nothing is sent.
    const QString message = sendsNow() ? peerMessage(PeerKeyword::CompOn, reference) : QString();
    if (keep)
        selectedComps.insert(reference, {});
    return message;
}

QString PeerSelection::removeComp(const QString &reference)
{
    const QString message = sendsNow() ? peerMessage(PeerKeyword::CompOff, reference) : QString();
    selectedComps.remove(reference);
    return message;
}

void PeerSelection::clear()
{
    selectedNets.clear();
    selectedComps.clear();
}

void PeerSelection::appendNetList(QString &list) const
{
    // QMap iterates in key order, so lists come out sorted by name whatever order items were
    // selected in.
    for (auto it = selectedNets.cbegin(); it != selectedNets.cend(); ++it) {
        if (it->isBus)
            expandBusName(list, it.key());
        else
            appendPeerName(list, it.key());
    }
}

QString PeerSelection::selectionMessage() const
{
    QString message;
    if (!selectedNets.isEmpty()) {
        message = peerListStart(PeerKeyword::Nets);
        appendNetList(message);
    }
    // The component list is appended after any net list; with no nets it starts the text. With
    // both maps empty the message stays null.
    if (!selectedComps.isEmpty()) {
        message += peerListStart(PeerKeyword::Comps);
        for (auto it = selectedComps.cbegin(); it != selectedComps.cend(); ++it)
            appendPeerName(message, it.key());
    }
    return message;
}

QString PeerSelection::netRequest(PeerKeyword keyword) const
{
    // Unlike selectionMessage, this always gives at least the keyword and its blank, even with no
    // nets selected.
    QString message = peerListStart(keyword);
    appendNetList(message);
    return message;
}
