/*
 * Builds the text messages sent to the layout viewer and parses texts in the same format.
 * keywordTable maps each PeerKeyword to its spelling by position, and shapeOf says what follows
 * each keyword. readPeerMessages splits a text at single blanks and walks the words. A command
 * keyword opens a new message, and each plain word after it is added to the last message opened.
 * The reply readers only check the keyword at the start of a text and take the field after the
 * first blank.
 */
#include "peer/peerprotocol.h"

#include <iterator>

namespace {

struct KeywordEntry
{
    PeerKeyword keyword;
    QLatin1String text;
};

// In the order of PeerKeyword.
const KeywordEntry keywordTable[] = {
    {PeerKeyword::NetOn, QLatin1String("!-NetOn-!")},
    {PeerKeyword::NetOff, QLatin1String("!-NetOff-!")},
    {PeerKeyword::Nets, QLatin1String("!-NETS-!")},
    {PeerKeyword::NetsOff, QLatin1String("!-NetsOff-!")},
    {PeerKeyword::Comps, QLatin1String("!-COMPS-!")},
    {PeerKeyword::CompOn, QLatin1String("!-CompOn-!")},
    {PeerKeyword::CompOff, QLatin1String("!-CompOff-!")},
    {PeerKeyword::GetNetLength, QLatin1String("!-GETNETLENGTH-!")},
    {PeerKeyword::GetNetGeometry, QLatin1String("!-GETNETGEOMETRY-!")},
    {PeerKeyword::GetDesignName, QLatin1String("!-GETDESIGNNAME-!")},
    {PeerKeyword::GetCompPositions, QLatin1String("!-GETCOMPPOSITIONS-!")},
    {PeerKeyword::GetSkewReport, QLatin1String("!-GETSKEWREPORT-!")},
    {PeerKeyword::DesignName, QLatin1String("!-DESIGNNAME-!")},
    {PeerKeyword::SkewReport, QLatin1String("!-SKEWREPORT-!")},
};

// Only the count is checked, but peerKeywordText indexes the table by enum value, so the entries
// must also stay in enum order.
static_assert(std::size(keywordTable) == static_cast<size_t>(PeerKeyword::SkewReport) + 1,
              "one entry for every keyword");

// What may follow a keyword in a text that readPeerMessages parses.
enum class Shape
{
    OneName,
    List,
    OneNameOrList,
    Bare,
    Reply, // sent by the layout viewer, never by the program
};

// The default covers NetOn, NetOff, CompOn, CompOff, GetDesignName and GetSkewReport.
Shape shapeOf(PeerKeyword keyword)
{
    switch (keyword) {
    case PeerKeyword::Nets:
    case PeerKeyword::NetsOff:
    case PeerKeyword::Comps:
        return Shape::List;
    case PeerKeyword::GetNetLength:
    case PeerKeyword::GetNetGeometry:
        return Shape::OneNameOrList;
    case PeerKeyword::GetCompPositions:
        return Shape::Bare;
    case PeerKeyword::DesignName:
    case PeerKeyword::SkewReport:
        return Shape::Reply;
    default:
        return Shape::OneName;
    }
}

// The keyword a word of a command text stands for.
std::optional<PeerKeyword> commandKeyword(QStringView word)
{
    // Reply keywords are skipped, so "!-DESIGNNAME-!" inside a command text is not a keyword;
    // looksLikeKeyword then refuses the text.
    for (const KeywordEntry &entry : keywordTable) {
        if (word == entry.text && shapeOf(entry.keyword) != Shape::Reply)
            return entry.keyword;
    }
    return std::nullopt;
}

bool looksLikeKeyword(QStringView word)
{
    // The size limit stops "!-!" from counting, where the start and the end would share the middle
    // dash; that word is read as a name.
    return word.size() >= 4 && word.startsWith(QLatin1String("!-")) && word.endsWith(QLatin1String("-!"));
}

} // namespace

QLatin1String peerKeywordText(PeerKeyword keyword)
{
    return keywordTable[static_cast<int>(keyword)].text;
}

QString peerMessage(PeerKeyword keyword, const QString &name)
{
    // Unlike a list entry, the name gets no trailing blank: "!-NetOn-!" and "GND" give "!-NetOn-!
    // GND".
    return peerListStart(keyword) + name;
}

QString peerMessage(PeerKeyword keyword)
{
    return QString(peerKeywordText(keyword));
}

QString peerListStart(PeerKeyword keyword)
{
    return QString(peerKeywordText(keyword)) + QLatin1Char(' ');
}

void appendPeerName(QString &list, const QString &name)
{
    list += name;
    list += QLatin1Char(' ');
}

std::optional<QList<PeerMessage>> readPeerMessages(const QString &text)
{
    // Empty words are kept, so a list's trailing blank leaves one empty last word: "!-NETS-! A B "
    // gives "!-NETS-!", "A", "B", "".
    const QList<QStringView> words = QStringView(text).split(QLatin1Char(' '));
    QList<PeerMessage> messages;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QStringView word = words.at(i);
        const std::optional<PeerKeyword> keyword = commandKeyword(word);
        if (keyword) {
            const Shape shape = shapeOf(*keyword);
            if (shape == Shape::Bare) {
                // A bare keyword must be the whole text, so even "!-GETCOMPPOSITIONS-! " (two
                // words) is refused.
                if (words.size() != 1)
                    return std::nullopt;
                messages.append({*keyword, {}});
                continue;
            }
            // Every other keyword is followed by its blank.
            if (i + 1 == words.size())
                return std::nullopt;
            // A one-name keyword must open the text, and its name is everything after the first
            // blank, blanks included. "!-NetOn-! A B" names "A B", and "!-NetOn-! " names "".
            if (shape == Shape::OneName) {
                if (i != 0)
                    return std::nullopt;
                messages.append({*keyword, {text.mid(word.size() + 1)}});
                return messages;
            }
            // List and one-name-or-list keywords both open an empty message that later words fill,
            // so "!-GETNETLENGTH-! A" gives the list "A".
            messages.append({*keyword, {}});
            continue;
        }
        // A name before any keyword, or an unknown word in keyword form, refuses the whole text.
        if (messages.isEmpty() || looksLikeKeyword(word))
            return std::nullopt;
        // A list ends with a blank: an empty word is only allowed last.
        if (word.isEmpty()) {
            // An empty word before the end comes from two blanks in a row.
            if (i + 1 != words.size())
                return std::nullopt;
            continue;
        }
        messages.last().names.append(word.toString());
    }
    if (messages.isEmpty())
        return std::nullopt;
    return messages;
}

std::optional<QString> readDesignNameQuestion(const QString &text)
{
    if (!text.startsWith(peerKeywordText(PeerKeyword::DesignName)))
        return std::nullopt;
    // Empty parts are kept by the split, so "!-DESIGNNAME-! " gives an empty name, while a second
    // blank anywhere makes three parts.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    return parts.at(1);
}

bool isSkewReportText(const QString &text)
{
    return text.startsWith(peerKeywordText(PeerKeyword::SkewReport));
}

std::optional<SkewReportReply> readSkewReportReply(const QString &text)
{
    if (!isSkewReportText(text))
        return std::nullopt;
    SkewReportReply reply;
    // Takes the field between the first and second blanks. "!-SKEWREPORT-! a b" gives "a", and a
    // text without a blank gives "".
    const QString field = text.section(QLatin1Char(' '), 1, 1);
    // Only a field equal to peerWrongDesign sets the flag, and the path then stays empty.
    if (field == QLatin1String(peerWrongDesign))
        reply.wrongDesign = true;
    else
        reply.path = field;
    return reply;
}
