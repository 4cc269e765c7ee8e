#pragma once

#include "rules/ruffields.h"

#include <QList>
#include <QString>

#include <variant>

class QXmlStreamWriter;
class rufCbParse;

// Element-type codes of the clearance entries: 5001 to 5040 name the types of the rule file ("COC" to
// "VIAHOLEPROHIBIT"); 5000 stands for any other name.
enum rufElementType
{
    rufElementUnknown = 5000,
    rufElementFirst = 5001,
    rufElementLast = 5040
};

// Two element types.
struct rufElementTypePair
{
    int element1 = rufElementUnknown;
    int element2 = rufElementUnknown;
};

// A padstack and an element type.
struct rufPadstackElement
{
    QString padstack;
    int element = rufElementUnknown;
};

// Two padstacks.
struct rufPadstackPair
{
    QString padstack1;
    QString padstack2;
};

// The one pair an entry names, or none.
using rufClearancePair =
    std::variant<std::monostate, rufElementTypePair, rufPadstackElement, rufPadstackPair>;

// One minimum distance between two element types, a padstack and an element type, or two padstacks. The
// owner names the list under which the entry stands ("clearance", "heightclearance", ...); the body is the
// same whatever its name. An entry holds one pair at most; an entry without any keeps its distance alone.
class rufClearanceEntry : public rufTableRecord<rufClearanceEntry>
{
public:
    // The distance is the table's; the pair, of three forms, is read and written beside it. The codec reads
    // "(KEYWORD DISTANCE (element T1 T2))", "(KEYWORD DISTANCE (padstack P) (element T))" or
    // "(KEYWORD DISTANCE (padstack P1) (padstack P2))" whatever the owner's keyword (an entry naming several
    // pairs keeps the one of the first kind in the order element pair, padstack-element pair, padstack pair,
    // the last of that kind), and the entry's element whatever its name; its element is "clearance".
    static const rufCodec<rufClearanceEntry> codec;

    // Code of an element-type name (exact, case-sensitive); 5000 for any other text.
    static int elementTypeFromName(const QString &name);
    // Name of a code 5001..5040; empty for any other code.
    static QString elementTypeName(int code);

    // Writes the entry as one empty element of the owner's name.
    void writeXml(const QString &elementName, QXmlStreamWriter &xml) const;

    // Reads a list of entries: every sub-list named entryKeyword is an entry appended to entries, any other
    // sub-list is skipped; up to and including the list's ")".
    static void parseList(rufCbParse *parser, const char *entryKeyword, QList<rufClearanceEntry> &entries);
    // Reads an element of entries: every child named entryElement is appended, any other skipped.
    static void readXmlList(rufXmlIn &xml, const char *entryElement, QList<rufClearanceEntry> &entries);
    // Reads one entry (the current token is its keyword) and appends it.
    static void parseInto(rufCbParse *parser, QList<rufClearanceEntry> &entries);
    // Reads one entry element and appends it.
    static void readXmlInto(rufXmlIn &xml, QList<rufClearanceEntry> &entries);
    // Writes every entry as an element of the given name, in list order.
    static void writeXmlList(QXmlStreamWriter &xml, const QString &elementName,
                             const QList<rufClearanceEntry> &entries);

    // The pair of its kind, or null.
    const rufElementTypePair *elementPair() const { return std::get_if<rufElementTypePair>(&pair); }
    const rufPadstackElement *padstackElement() const { return std::get_if<rufPadstackElement>(&pair); }
    const rufPadstackPair *padstackPair() const { return std::get_if<rufPadstackPair>(&pair); }

    rufClearancePair pair;
    double distance = 0;
};

// The keywords of the entry lists, each also the element name of its entries.
namespace rufEntryNames {
inline constexpr char clearance[] = "clearance";
inline constexpr char heightClearance[] = "heightclearance";
inline constexpr char sameNetClearance[] = "samenetclearance";
inline constexpr char innerNetClearance[] = "innernetclearance";
inline constexpr char innerCompClearance[] = "innercompclearance";
inline constexpr char padstackClearance[] = "padstackclearance";
inline constexpr char padstackSameNetClearance[] = "padstacksamenetclearance";
} // namespace rufEntryNames

namespace rufEntryListDetail {
template <class T> struct OwnerOf;
template <class Record> struct OwnerOf<QList<rufClearanceEntry> Record::*>
{
    using Type = Record;
};
template <auto M, const char *Name> struct Hooks
{
    using Record = typename OwnerOf<decltype(M)>::Type;
    static constexpr rufFieldHooks<Record> hooks = rufFieldHooks<Record>::element(
        [](Record &record, rufCbParse *parser) { rufClearanceEntry::parseInto(parser, record.*M); },
        [](Record &record, rufXmlIn &xml) { rufClearanceEntry::readXmlInto(xml, record.*M); },
        [](const Record &record, QXmlStreamWriter &xml) {
            rufClearanceEntry::writeXmlList(xml, QLatin1String(Name), record.*M);
        });
};
} // namespace rufEntryListDetail

// The table field of the entry list M (a QList<rufClearanceEntry> member) whose ".ruf" keyword and XML
// element are both Name (one of rufEntryNames): every such list or element appends an entry, and the
// entries are written in list order.
template <auto M, const char *Name>
rufField<typename rufEntryListDetail::OwnerOf<decltype(M)>::Type> rufEntryListField()
{
    using Record = typename rufEntryListDetail::OwnerOf<decltype(M)>::Type;
    return rufField<Record>::custom(Name, Name, rufEntryListDetail::Hooks<M, Name>::hooks).asElement();
}

// The "clearance" entries that the placement, hole, test, build-up-via and marking rules hold beside their
// own fields.
struct rufClearanceList
{
    QList<rufClearanceEntry> clearances;
};

// The row of the clearances, placed in each owner's table where the owner writes them.
inline const rufField<rufClearanceList> rufClearanceRows[] = {
    rufEntryListField<&rufClearanceList::clearances, rufEntryNames::clearance>(),
};
