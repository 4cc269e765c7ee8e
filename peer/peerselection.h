#pragma once

#include "peer/peerprotocol.h"

#include <QMap>
#include <QString>
#include <optional>

// What a selection sends (the numbers are the values the window reports).
enum class SendMode
{
    Selection = 101,   // the selection itself
    NetLength = 103,   // a net-length request
    NetGeometry = 104, // a net-geometry request
    RibbonShown = 105, // the value after start and whenever the ribbon is shown; sends like Selection
};

// When a selection is sent.
enum class SendTiming
{
    Deferred = 101,  // collected, sent with the send button
    Immediate = 102, // every change at once
};

// What the messages need of a selected net, bus or component. It is kept by value, so an entry outlives the
// item it was made from when another sheet is shown.
struct SelectedItem
{
    bool isBus = false;
};

// The selection mirrored in the layout viewer: the selected nets and buses and the selected components by
// name, the send modes, and the message each change sends. A change returns its message, or a null text
// when it sends nothing (deferred timing, or a selection of the layout viewer being shown here).
class PeerSelection
{
public:
    SendMode sendMode() const { return mode; }
    void setSendMode(SendMode value) { mode = value; }
    SendTiming sendTiming() const { return timing; }
    void setSendTiming(SendTiming value) { timing = value; }

    const QMap<QString, SelectedItem> &nets() const { return selectedNets; }
    const QMap<QString, SelectedItem> &comps() const { return selectedComps; }

    // A net or bus selected: "!-NetOn-!", or the request of the send mode; a bus sends its members as a list.
    // The name is kept only when keep is set (an item stands behind it).
    QString addNet(const QString &name, bool isBus, bool keep = true);
    // A net or bus deselected: "!-NetOff-!", or "!-NetsOff-!" with the members of a bus. Without isBus the
    // kept entry tells whether the name is a bus.
    QString removeNet(const QString &name, std::optional<bool> isBus = std::nullopt);
    // A component selected ("!-CompOn-!"), kept only when keep is set; deselected ("!-CompOff-!").
    QString addComp(const QString &reference, bool keep = true);
    QString removeComp(const QString &reference);
    // Records a net or component that the window highlights itself; nothing is sent.
    void keepNet(const QString &name, bool isBus) { selectedNets.insert(name, {isBus}); }
    void keepComp(const QString &reference) { selectedComps.insert(reference, {}); }
    void clear();

    // The send button's message in the plain modes: the net list, then the component list; null when
    // nothing is selected.
    QString selectionMessage() const;
    // A request ("!-GETNETLENGTH-!", "!-GETNETGEOMETRY-!") for all selected nets, buses expanded.
    QString netRequest(PeerKeyword keyword) const;

    // Set while a selection of the layout viewer is shown here: nothing of it goes back.
    bool showingPeerSelection() const { return showingPeer; }
    // Holds showingPeerSelection() for its lifetime.
    class PeerSelectionShown
    {
    public:
        explicit PeerSelectionShown(PeerSelection &selection)
            : owner(selection), before(selection.showingPeer)
        {
            owner.showingPeer = true;
        }
        ~PeerSelectionShown() { owner.showingPeer = before; }
        PeerSelectionShown(const PeerSelectionShown &) = delete;
        PeerSelectionShown &operator=(const PeerSelectionShown &) = delete;

    private:
        PeerSelection &owner;
        bool before;
    };

private:
    bool sendsNow() const { return timing == SendTiming::Immediate && !showingPeer; }
    // The selected nets of a list, buses expanded, each followed by one blank.
    void appendNetList(QString &list) const;

    SendMode mode = SendMode::RibbonShown;
    SendTiming timing = SendTiming::Immediate;
    QMap<QString, SelectedItem> selectedNets;
    QMap<QString, SelectedItem> selectedComps;
    bool showingPeer = false;
};
