/*
 * Maps the element-type names of clearance entries to their codes and back, and implements the
 * entry codec. The distance travels through a one-field table, while the pair, a variant of three
 * kinds, is parsed, read and written by hand beside it. The list helpers at the end append one
 * entry per matching sub-list or child element. They write entries in list order, each under the
 * element name the owner passes.
 */
#include "rules/sections/rufclearanceentry.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

#include <QHash>
#include <QXmlStreamWriter>

namespace {

// Names of the codes 5001..5040, in code order.
const char *const elementTypeNames[] = {
    "COC",
    "ARC",
    "PLACEPROHIBIT",
    "HEIGHTLIMIT",
    "MARKING",
    "SOLDERRESIST",
    "TESTPAD",
    "BOARDSHAPE",
    "HOLE",
    "CONDUCTOR",
    "BOARD",
    "PANEL",
    "SMDPIN",
    "THROUGHHOLEPIN",
    "VIA",
    "WIRE",
    "THROUGHHOLEVIA",
    "INTERSTITIALVIA",
    "NOPAD",
    "WIREPROHIBIT",
    "VIAPROHIBIT",
    "TURN",
    "LAYOUTAREA",
    "BUILDUPVIA",
    "BUILDUPLANDLESSVIA",
    "BUILDUPSKIPSTACKVIA",
    "INTERSTITIALNOLANDVIA",
    "SURFACE",
    "BUILDUPVIAHOLE",
    "BUILDUPVIAHOLEOTHERLAY",
    "VIAPASSINGCORE",
    "VIAINCORE",
    "NOLANDVIAPASSINGCORE",
    "NOLANDVIAINCORE",
    "NOPLATINGVIA",
    "INTERSTITIALNOPLATINGVIA",
    "NOPLATINGVIAPASSINGCORE",
    "NOPLATINGVIAINCORE",
    "VIAHOLE",
    "VIAHOLEPROHIBIT",
};
// Keeps the name table and the code range in step: a code without a name, or a name without a
// code, fails to compile.
static_assert(sizeof(elementTypeNames) / sizeof(elementTypeNames[0]) == rufElementLast - rufElementFirst + 1);

const QHash<QString, int> &elementTypeCodes()
{
    // Built once on first use from the name table, so the code of "COC" is 5001 and that of
    // "VIAHOLEPROHIBIT" is 5040.
    static const QHash<QString, int> codes = [] {
        QHash<QString, int> table;
        for (int code = rufElementFirst; code <= rufElementLast; ++code)
            table.insert(QLatin1String(elementTypeNames[code - rufElementFirst]), code);
        return table;
    }();
    return codes;
}

// Keeps the pair of the first kind in the order element pair, padstack-element pair, padstack pair: a pair
// replaces one of its own or a later kind.
void offerPair(rufClearancePair &pair, rufClearancePair &&offered)
{
    // Variant index 0 is the empty state; the element pair is 1, padstack-element 2 and padstack
    // pair 3. An element pair offered after a padstack pair replaces it, but a padstack pair never
    // replaces an element pair. An equal index replaces too, so the last pair of the winning kind
    // is kept.
    if (pair.index() == 0 || offered.index() <= pair.index())
        pair = std::move(offered);
}

using Field = rufField<rufClearanceEntry>;

// The distance is the entry's first value in the rule file; the pair, of three forms, is read beside.
const Field entryFields[] = {
    Field::number(nullptr, "distance", &rufClearanceEntry::distance)
        .inFormat(rufNumberFormat::Fixed5)
        .writtenAlways(),
};

// The attributes of the pairs, as indexed below.
const char *const pairAttributes[] = {"element1", "element2",  "padstack",
                                      "element",  "padstack1", "padstack2"};
// Positions into pairAttributes; the order of the enum and the array must match.
enum PairAttribute
{
    Element1,
    Element2,
    Padstack,
    Element,
    Padstack1,
    Padstack2,
    PairAttributeCount
};

} // namespace

int rufClearanceEntry::elementTypeFromName(const QString &name)
{
    // The lookup is case-sensitive: "via" gives 5000 while "VIA" gives 5015.
    return elementTypeCodes().value(name, rufElementUnknown);
}

QString rufClearanceEntry::elementTypeName(int code)
{
    // Codes outside 5001..5040, 5000 included, give an empty name, which the XML then holds as an
    // empty attribute.
    if (code < rufElementFirst || code > rufElementLast)
        return QString();
    return QLatin1String(elementTypeNames[code - rufElementFirst]);
}

namespace {

// The first value is the distance. A padstack list followed directly by an element list or by a second
// padstack list makes a padstack-element or padstack pair; any item between them breaks the pairing.
bool parseEntry(rufClearanceEntry &entry, rufCbParse *parser)
{
    QString pendingPadstack;
    bool afterPadstack = false;
    rufFields::walkList(
        parser,
        [&](int index) {
            if (index == 0)
                entry.distance = parser->token.toDouble();
            // A bare value between a padstack list and the next list breaks the pairing.
            afterPadstack = false;
        },
        [&] {
            if (rufFields::keywordIs(parser, "element")) {
                QString names[2];
                rufFields::walkList(
                    parser,
                    [&](int index) {
                        // Only the first two names count; with a single name the second stays
                        // empty and maps to 5000.
                        if (index < 2)
                            names[index] = parser->token;
                    },
                    [&] { parser->skipList(); });
                // After "(padstack P)", "(element VIA)" yields a padstack-element pair of P and
                // 5015. Otherwise the two names form an element-type pair.
                if (afterPadstack)
                    offerPair(entry.pair,
                              rufPadstackElement{pendingPadstack,
                                                 rufClearanceEntry::elementTypeFromName(names[0])});
                else
                    offerPair(entry.pair,
                              rufElementTypePair{rufClearanceEntry::elementTypeFromName(names[0]),
                                                 rufClearanceEntry::elementTypeFromName(names[1])});
                afterPadstack = false;
            } else if (rufFields::keywordIs(parser, "padstack")) {
                const QString name = rufFields::firstValueText(parser);
                // Two padstack lists in a row make a padstack pair and reset the state, so a third
                // padstack list starts a new pending name.
                if (afterPadstack) {
                    offerPair(entry.pair, rufPadstackPair{pendingPadstack, name});
                    afterPadstack = false;
                } else {
                    pendingPadstack = name;
                    afterPadstack = true;
                }
            } else {
                parser->skipList();
                afterPadstack = false;
            }
        });
    return true;
}

// The distance from the table, the pair by its first attribute, also when that is empty: the writer writes an
// element type it does not know, or an empty padstack name, as an empty value, and the rest of the pair must
// come back.
void readEntryXml(rufClearanceEntry &entry, rufXmlIn &xml)
{
    rufFields::reset(entry, entryFields);
    rufFields::readAttributes(xml, entry, entryFields);
    QStringView values[PairAttributeCount];
    bool present[PairAttributeCount] = {};
    // Only the first occurrence of each pair attribute is kept; a repeat is ignored.
    xml.forEachAttribute([&](QStringView name, QStringView value) {
        for (int i = 0; i < PairAttributeCount; ++i) {
            if (!present[i] && name == QLatin1String(pairAttributes[i])) {
                present[i] = true;
                values[i] = value;
                return;
            }
        }
    });
    const auto type = [&](int i) { return rufClearanceEntry::elementTypeFromName(values[i].toString()); };
    // The kind is chosen by which leading attribute is present, checked in the order element1,
    // padstack, padstack1. A missing partner attribute leaves an empty view, which maps to 5000 or
    // to an empty name.
    if (present[Element1])
        entry.pair = rufElementTypePair{type(Element1), type(Element2)};
    else if (present[Padstack])
        entry.pair = rufPadstackElement{values[Padstack].toString(), type(Element)};
    else if (present[Padstack1])
        entry.pair = rufPadstackPair{values[Padstack1].toString(), values[Padstack2].toString()};
    xml.skipCurrentElement();
}

// The pair's attributes follow the table's (an entry has no children).
void writePair(const rufClearanceEntry &entry, QXmlStreamWriter &xml)
{
    // An entry with no pair writes only the distance.
    if (const rufElementTypePair *elements = entry.elementPair()) {
        xml.writeAttribute(QStringLiteral("element1"),
                           rufClearanceEntry::elementTypeName(elements->element1));
        xml.writeAttribute(QStringLiteral("element2"),
                           rufClearanceEntry::elementTypeName(elements->element2));
    } else if (const rufPadstackElement *padstackAndElement = entry.padstackElement()) {
        xml.writeAttribute(QStringLiteral("padstack"), rufXml::safeText(padstackAndElement->padstack));
        xml.writeAttribute(QStringLiteral("element"),
                           rufClearanceEntry::elementTypeName(padstackAndElement->element));
    } else if (const rufPadstackPair *padstacks = entry.padstackPair()) {
        xml.writeAttribute(QStringLiteral("padstack1"), rufXml::safeText(padstacks->padstack1));
        xml.writeAttribute(QStringLiteral("padstack2"), rufXml::safeText(padstacks->padstack2));
    }
}

} // namespace

const rufCodec<rufClearanceEntry> rufClearanceEntry::codec = rufFields::codec<entryFields>("clearance")
                                                                 .withParse(parseEntry)
                                                                 .withReadXml(readEntryXml)
                                                                 .withMore(writePair);

void rufClearanceEntry::writeXml(const QString &elementName, QXmlStreamWriter &xml) const
{
    xml.writeStartElement(elementName);
    // The distance comes first, then the pair attributes, all on one empty element.
    rufFields::writeAttributes(xml, *this, entryFields);
    writePair(*this, xml);
    xml.writeEndElement();
}

void rufClearanceEntry::parseList(rufCbParse *parser, const char *entryKeyword,
                                  QList<rufClearanceEntry> &entries)
{
    rufFields::walkLists(parser, [&] {
        if (rufFields::keywordIs(parser, entryKeyword))
            parseInto(parser, entries);
        else
            parser->skipList();
    });
}

void rufClearanceEntry::readXmlList(rufXmlIn &xml, const char *entryElement,
                                    QList<rufClearanceEntry> &entries)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String(entryElement))
            readXmlInto(xml, entries);
        else
            xml.skipCurrentElement();
    }
}

void rufClearanceEntry::parseInto(rufCbParse *parser, QList<rufClearanceEntry> &entries)
{
    rufClearanceEntry entry;
    entry.parse(parser);
    entries.append(std::move(entry));
}

void rufClearanceEntry::readXmlInto(rufXmlIn &xml, QList<rufClearanceEntry> &entries)
{
    entries.append(rufClearanceEntry());
    entries.last().readXml(xml);
}

void rufClearanceEntry::writeXmlList(QXmlStreamWriter &xml, const QString &elementName,
                                     const QList<rufClearanceEntry> &entries)
{
    // An empty list writes nothing.
    for (const rufClearanceEntry &entry : entries)
        entry.writeXml(elementName, xml);
}
