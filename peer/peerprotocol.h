#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text messages exchanged with the layout viewer. Every message begins with a keyword between "!-" and
// "-!"; one name follows after one blank ("!-NetOn-! GND"), or a list follows the keyword and its blank, each
// name followed by one blank ("!-NETS-! D[0] D[1] "). The keywords' spelling is the layout viewer's. All but
// the last two are the program's commands and requests; those two are the layout viewer's text replies.
enum class PeerKeyword
{
    NetOn,            // "!-NetOn-!": one net selected
    NetOff,           // "!-NetOff-!": one net deselected
    Nets,             // "!-NETS-!": a list of selected nets
    NetsOff,          // "!-NetsOff-!": a list of deselected nets (the members of a bus)
    Comps,            // "!-COMPS-!": a list of selected components
    CompOn,           // "!-CompOn-!": one component selected
    CompOff,          // "!-CompOff-!": one component deselected
    GetNetLength,     // "!-GETNETLENGTH-!": the lengths of one net or of a list
    GetNetGeometry,   // "!-GETNETGEOMETRY-!": the geometry of one net or of a list
    GetDesignName,    // "!-GETDESIGNNAME-!": the program's own design name
    GetCompPositions, // "!-GETCOMPPOSITIONS-!": all component positions, without a name
    GetSkewReport,    // "!-GETSKEWREPORT-!": the skew report of a design
    DesignName,       // "!-DESIGNNAME-!": the layout viewer asks for the program's design name
    SkewReport,       // "!-SKEWREPORT-!": the layout viewer's skew report path, or peerWrongDesign
};

// The skew reply's word for a layout viewer that holds another design than the one asked about.
inline constexpr char peerWrongDesign[] = "!WRONG-DESIGN!";

// The keyword's text, "!-NetOn-!" for PeerKeyword::NetOn.
QLatin1String peerKeywordText(PeerKeyword keyword);

// "<keyword> <name>": a message of one name (which may be empty).
QString peerMessage(PeerKeyword keyword, const QString &name);
// "<keyword>" alone: "!-GETCOMPPOSITIONS-!".
QString peerMessage(PeerKeyword keyword);
// "<keyword> ": the start of a list; appendPeerName() or expandBusName() add its names.
QString peerListStart(PeerKeyword keyword);
// Appends one name of a list and its blank.
void appendPeerName(QString &list, const QString &name);

// One keyword of a message text with the names that follow it.
struct PeerMessage
{
    PeerKeyword keyword = PeerKeyword::NetOn;
    QStringList names;

    friend bool operator==(const PeerMessage &a, const PeerMessage &b)
    {
        return a.keyword == b.keyword && a.names == b.names;
    }
};

// Reads a command text of the program as the layout viewer reads it. A text may hold several lists: the
// send button sends the nets and the components in one text ("!-NETS-! A B !-COMPS-! U1 "). A keyword of one
// name takes the rest of the text after its blank as the name; "!-GETNETLENGTH-!" and "!-GETNETGEOMETRY-!"
// take one name or a list. Refused: a text that does not begin with a known keyword, a word between "!-"
// and "-!" that is no keyword, a keyword without its blank, an empty name inside a list (two blanks in a
// row) and anything after "!-GETCOMPPOSITIONS-!".
std::optional<QList<PeerMessage>> readPeerMessages(const QString &text);

// The layout viewer's question for the program's design name: "!-DESIGNNAME-!" at the start of a text with
// exactly one blank in it. Gives the name it carries (which the program does not use); nothing for any
// other text (no blank, two names, two blanks before the name).
std::optional<QString> readDesignNameQuestion(const QString &text);

// Whether a text is a skew reply: it begins with "!-SKEWREPORT-!".
bool isSkewReportText(const QString &text);

// A skew reply of the layout viewer: the report's path, or the word that it holds another design.
struct SkewReportReply
{
    bool wrongDesign = false;
    QString path; // the field after the first blank, up to the next one; empty when there is none
};

// Reads a skew reply "!-SKEWREPORT-! <path>"; a path with a blank is cut at it. Nothing for a text that is
// no skew reply.
std::optional<SkewReportReply> readSkewReportReply(const QString &text);
