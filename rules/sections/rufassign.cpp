/*
 * Reads and writes the assignment rule: components, auxiliary components, capacitors and jumpers,
 * each with an assigned part, and each in rule-text and XML forms. Every record kind has a field
 * table in writing order, and a codec built from that table walks it. Components, capacitors and
 * jumpers read the id or number at the head of their lists by hand through parseIdHead. Parts
 * store their placement side as an offset from their own side-A code. The rule text and the XML
 * map side words differently: an unknown word gives side A in the rule text but both sides in the
 * XML.
 */
#include "rules/sections/rufassign.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cstddef>

namespace {

// Placement sides: codes side A, B and both of the part's own block (9000 or 9100).
int sideOfRufWord(QStringView word, int sideA)
{
    // In the rule text, B and BOTH are offsets 1 and 2 from side A, and any other word, A
    // included, gives side A. With side A at 9000, BOTH gives 9002.
    if (word == QLatin1String("B"))
        return sideA + 1;
    if (word == QLatin1String("BOTH"))
        return sideA + 2;
    return sideA;
}

int sideOfXmlWord(QStringView word, int sideA)
{
    // In the XML only A and B are named, and any other text, BOTH or empty, gives both sides. With
    // side A at 9100, an empty word gives 9102.
    if (word == QLatin1String("A"))
        return sideA;
    if (word == QLatin1String("B"))
        return sideA + 1;
    return sideA + 2;
}

QString sideWord(int code, int sideA)
{
    // Any code other than side A or side A + 1 is written as BOTH, including a code outside the
    // part's block.
    if (code == sideA)
        return QStringLiteral("A");
    if (code == sideA + 1)
        return QStringLiteral("B");
    return QStringLiteral("BOTH");
}

// The placement side of a part or a jumper part, in the codes of its own block; written when it is not 0.
template <class Part>
const rufFieldHooks<Part> placementLayerHooks = rufFieldHooks<Part>::attribute(
    [](Part &part, rufCbParse *parser) {
        // Each placementlayer list replaces the side, so the last one read wins.
        part.placementLayer = sideOfRufWord(rufFields::readListValue(parser), Part::SideA);
    },
    [](Part &part, QStringView value) { part.placementLayer = sideOfXmlWord(value, Part::SideA); },
    [](const Part &part) {
        // Zero means no side was read and writes nothing.
        return part.placementLayer != 0 ? sideWord(part.placementLayer, Part::SideA) : QString();
    });

// The scalar lists of both kinds of part, read from their whole lists.
template <class Part> rufField<Part> partText(const char *keyword, QString Part::*member)
{
    return rufField<Part>::text(keyword, keyword, member).readWholeList();
}
// These builders are shared by both part kinds, so rufPart and rufJumperPart need members of the
// same names: placementAngle, placementLayer and SideA.
template <class Part> rufField<Part> partAngle()
{
    return rufField<Part>::integer("placementangle", "placementangle", &Part::placementAngle).readWholeList();
}
template <class Part> rufField<Part> partLayer()
{
    return rufField<Part>::custom("placementlayer", "placementlayer", placementLayerHooks<Part>);
}

using PartField = rufField<rufPart>;
using JumperPartField = rufField<rufJumperPart>;

// In the order the writer puts them.
const PartField partFields[] = {
    partText("part", &rufPart::part),
    partText("stockid", &rufPart::stockId),
    partText("package", &rufPart::package),
    partText("mounter", &rufPart::mounter),
    partText("footprintspec", &rufPart::footprintSpec),
    partText("footprint1", &rufPart::footprint1),
    partText("footprint2", &rufPart::footprint2),
    PartField::number("decoupledist", "decoupledist", &rufPart::decoupleDist).readWholeList(),
    PartField::number("gndwiremaxlength", "gndwiremaxlength", &rufPart::gndWireMaxLength).readWholeList(),
    PartField::number("pwrwiremaxlength", "pwrwiremaxlength", &rufPart::pwrWireMaxLength).readWholeList(),
    PartField::number("gndwireminwidth", "gndwireminwidth", &rufPart::gndWireMinWidth).readWholeList(),
    PartField::number("pwrwireminwidth", "pwrwireminwidth", &rufPart::pwrWireMinWidth).readWholeList(),
    PartField::number("hspassivevalue", "hspassivevalue", &rufPart::hsPassiveValue).readWholeList(),
    partAngle<rufPart>(),
    partLayer<rufPart>(),
};
// The jumper part holds a subset of the part's fields: it has no footprint spec, no decoupling
// distance, no wire limits and no passive value.
const JumperPartField jumperPartFields[] = {
    partText("part", &rufJumperPart::part),
    partText("stockid", &rufJumperPart::stockId),
    partText("package", &rufJumperPart::package),
    partText("mounter", &rufJumperPart::mounter),
    partText("footprint1", &rufJumperPart::footprint1),
    partText("footprint2", &rufJumperPart::footprint2),
    partAngle<rufJumperPart>(),
    partLayer<rufJumperPart>(),
};

// The XML reader shared by both part kinds. The table reads the attributes first, the empty-side
// case is then patched, and child elements come last.
template <class Part, std::size_t N>
void readPartXml(rufXmlIn &xml, Part &part, const rufField<Part> (&fields)[N])
{
    rufFields::readAttributes(xml, part, fields);
    // A present but empty side is no side word: the side of "any other value".
    const QStringView layer = xml.attribute(u"placementlayer");
    // An absent attribute gives a null view and keeps what the table read. Only a present empty
    // value is set here, which gives side A + 2.
    if (!layer.isNull() && layer.isEmpty())
        part.placementLayer = sideOfXmlWord(layer, Part::SideA);
    rufFields::readChildren(xml, part, fields, [] { return false; });
}

// "(destination NAME (part P))": a destination without a part enters nothing.
void parseDestination(rufCbParse *parser, QHash<QString, QString> &destinations)
{
    // The head value is the destination name. It passes through the key filter before it is used
    // as a key.
    rufFields::ListHead head(parser);
    QString name;
    head.value(name);
    rufKeyed::filterKey(name);
    // Several part lists under one destination each insert under the same name, so the last part
    // wins.
    while (head.nextKeyword()) {
        if (parser->token == QLatin1String("part"))
            destinations.insert(name, rufFields::readListValue(parser));
        else
            parser->skipList();
    }
}

// "(auxcomp ID (pinmap (pin A B) ...))" inside a component assignment.
void parseAuxCompPinMap(rufCbParse *parser, QMap<QString, QList<QPair<QString, QString>>> &pinMaps)
{
    // The auxiliary component's id is filtered as a key, like a destination name.
    rufFields::ListHead head(parser);
    QString id;
    head.value(id);
    rufKeyed::filterKey(id);
    QList<QPair<QString, QString>> pins;
    // All pinmap lists of one auxcomp add to the same pin list, in file order. Other sub-lists are
    // skipped.
    while (head.nextKeyword()) {
        if (parser->token != QLatin1String("pinmap")) {
            parser->skipList();
            continue;
        }
        // This inner loop walks the pinmap's own sub-lists, not the auxcomp's. Each pin list gives
        // one pair.
        while (parser->nextKeyword()) {
            if (parser->token == QLatin1String("pin")) {
                QPair<QString, QString> pair;
                rufFields::readListPair(parser, pair.first, pair.second);
                pins.append(pair);
            } else {
                parser->skipList();
            }
        }
    }
    // The entry is made even when there is no pinmap, as an empty list. A repeated id replaces the
    // earlier pins.
    pinMaps.insert(id, pins);
}

// An empty element with the attributes "pin1" and "pin2" (empty when absent), appended as one pair.
void readPairXml(rufXmlIn &xml, QList<QPair<QString, QString>> &pairs)
{
    // Absent attributes give empty texts, so a pair is appended for every element.
    pairs.append(qMakePair(xml.attribute(u"pin1").toString(), xml.attribute(u"pin2").toString()));
    // Any content is skipped, so the reader ends on the element's end tag.
    xml.skipCurrentElement();
}

void writePairsXml(QXmlStreamWriter &xml, const QString &element, const QList<QPair<QString, QString>> &pairs)
{
    for (const auto &pair : pairs) {
        xml.writeStartElement(element);
        // Both texts pass through the same text filter that every XML writer uses.
        xml.writeAttribute(QStringLiteral("pin1"), rufXml::safeText(pair.first));
        xml.writeAttribute(QStringLiteral("pin2"), rufXml::safeText(pair.second));
        xml.writeEndElement();
    }
}

// The destinations: "(destinationlist (destination NAME (part P)) ...)" and one element "destination" per
// entry, written in name order so that a file does not change from run to run.
const rufFieldHooks<rufDestinationInfo> destinationHooks = rufFieldHooks<rufDestinationInfo>::element(
    [](rufDestinationInfo &info, rufCbParse *parser) {
        // Walks the children of destinationlist. Each destination list enters its name and part,
        // and anything else is skipped.
        while (parser->nextKeyword()) {
            if (parser->token == QLatin1String("destination"))
                parseDestination(parser, info.destinations);
            else
                parser->skipList();
        }
    },
    [](rufDestinationInfo &info, rufXmlIn &xml) {
        // Each destination element is one entry, and a repeated name replaces the earlier part. An
        // absent attribute reads as an empty text.
        info.destinations.insert(xml.attribute(u"destname").toString(), xml.attribute(u"part").toString());
        xml.skipCurrentElement();
    },
    [](const rufDestinationInfo &info, QXmlStreamWriter &xml) {
        QStringList names = info.destinations.keys();
        std::sort(names.begin(), names.end());
        for (const QString &name : std::as_const(names)) {
            xml.writeStartElement(QStringLiteral("destination"));
            xml.writeAttribute(QStringLiteral("destname"), rufXml::safeText(name));
            xml.writeAttribute(QStringLiteral("part"), rufXml::safeText(info.destinations.value(name)));
            xml.writeEndElement();
        }
    });

using DestinationField = rufField<rufDestinationInfo>;
// The rule text groups destinations under destinationlist, while the XML writes each one as its
// own destination element, hence the two names.
const DestinationField destinationFields[] = {
    DestinationField::flag("generatefordestination", "generatefordestination",
                           &rufDestinationInfo::generateForDestination)
        .readWholeList(),
    DestinationField::custom("destinationlist", "destination", destinationHooks).asElement(),
};

// The pin maps of auxiliary components: one element "auxcomp" with attribute "compid" per map, in id order,
// and one "pin" per pair.
const rufFieldHooks<rufCompAssign> auxCompPinMapHooks = rufFieldHooks<rufCompAssign>::element(
    [](rufCompAssign &comp, rufCbParse *parser) { parseAuxCompPinMap(parser, comp.auxCompPinMaps); },
    [](rufCompAssign &comp, rufXmlIn &xml) {
        // Child pin elements fill the pair list and any other child is skipped. A repeated compid
        // replaces the earlier map.
        const QString id = xml.attribute(u"compid").toString();
        QList<QPair<QString, QString>> pins;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("pin"))
                readPairXml(xml, pins);
            else
                xml.skipCurrentElement();
        }
        comp.auxCompPinMaps.insert(id, pins);
    },
    [](const rufCompAssign &comp, QXmlStreamWriter &xml) {
        // QMap iterates in key order, which is what puts the maps in id order.
        for (auto pinMap = comp.auxCompPinMaps.cbegin(); pinMap != comp.auxCompPinMaps.cend(); ++pinMap) {
            xml.writeStartElement(QStringLiteral("auxcomp"));
            xml.writeAttribute(QStringLiteral("compid"), rufXml::safeText(pinMap.key()));
            writePairsXml(xml, QStringLiteral("pin"), pinMap.value());
            xml.writeEndElement();
        }
    });

// The id or number at the head of an entry's list is read by hand; the rest by the tables.
using CompField = rufField<rufCompAssign>;
// The id has no rule-text keyword because parseIdHead reads it from the list head. It is always
// written, even when empty.
const CompField compFields[] = {
    CompField::text(nullptr, "componentid", &rufCompAssign::componentId).writtenAlways(),
    CompField::record<&rufCompAssign::part>("assign", "assign"),
    CompField::record<&rufCompAssign::destinationInfo>("destinationinfo", "destinationinfo"),
    CompField::custom("auxcomp", "auxcomp", auxCompPinMapHooks).asElement(),
    CompField::properties(&rufCompAssign::properties),
};

// A component assignment under its element name.
constexpr rufCodec<rufCompAssign> compCodec(const char *element)
{
    // One field table serves both the comp and auxcomp elements; only the element name differs.
    return rufFields::codec<compFields>(element).withParse(
        rufFields::parseIdHead<rufCompAssign, &rufCompAssign::componentId, compFields>);
}

// The pairs of nets: "(netassign NET1 NET2)" and the element "netassign" with "pin1" and "pin2".
const rufFieldHooks<rufCapacitorAssign> netAssignHooks = rufFieldHooks<rufCapacitorAssign>::element(
    [](rufCapacitorAssign &capacitor, rufCbParse *parser) {
        // Each netassign list appends one pair, so the file's order and repeats are kept.
        QPair<QString, QString> nets;
        rufFields::readListPair(parser, nets.first, nets.second);
        capacitor.netAssigns.append(nets);
    },
    [](rufCapacitorAssign &capacitor, rufXmlIn &xml) { readPairXml(xml, capacitor.netAssigns); },
    [](const rufCapacitorAssign &capacitor, QXmlStreamWriter &xml) {
        // The net pairs reuse the pin1 and pin2 attributes of pin pairs, so readPairXml reads them
        // back.
        writePairsXml(xml, QStringLiteral("netassign"), capacitor.netAssigns);
    });

using CapacitorField = rufField<rufCapacitorAssign>;
// The capacitor number leads its list and is read by parseIdHead. It keys the capacitor map.
const CapacitorField capacitorFields[] = {
    CapacitorField::integer(nullptr, "capacitornumber", &rufCapacitorAssign::capacitorNumber).writtenAlways(),
    CapacitorField::record<&rufCapacitorAssign::part>("assign", "assign"),
    CapacitorField::custom("netassign", "netassign", netAssignHooks).asElement(),
    CapacitorField::properties(&rufCapacitorAssign::properties),
};

using JumperField = rufField<rufJumperAssign>;
// The jumper number leads its list like the capacitor number. A jumper holds only a jumper part
// and properties.
const JumperField jumperFields[] = {
    JumperField::integer(nullptr, "jumpernumber", &rufJumperAssign::jumperNumber).writtenAlways(),
    JumperField::record<&rufJumperAssign::part>("assign", "assign"),
    JumperField::properties(&rufJumperAssign::properties),
};

// The auxiliary components: component assignments under "auxcomp".
const rufFieldHooks<rufAssign> auxCompHooks = rufFieldHooks<rufAssign>::element(
    [](rufAssign &assign, rufCbParse *parser) {
        // Auxiliary components are keyed by their componentId, as comps are.
        rufKeyed::parseInto(parser, assign.auxComps, &rufCompAssign::componentId);
    },
    [](rufAssign &assign, rufXmlIn &xml) {
        rufKeyed::readXmlInto(xml, assign.auxComps, &rufCompAssign::componentId);
    },
    [](const rufAssign &assign, QXmlStreamWriter &xml) {
        // Written through auxCompCodec, so each entry carries the auxcomp element name with the
        // same fields as a comp.
        for (const rufCompAssign &comp : assign.auxComps)
            rufCompAssign::auxCompCodec.writeXml(rufCompAssign::auxCompCodec, comp, xml);
    });

using AssignField = rufField<rufAssign>;
// Components are keyed by their ids, and capacitors and jumpers by their numbers.
const AssignField assignFields[] = {
    AssignField::keyed<&rufAssign::comps, &rufCompAssign::componentId>("comp", "comp"),
    AssignField::custom("auxcomp", "auxcomp", auxCompHooks).asElement(),
    AssignField::keyed<&rufAssign::capacitors, &rufCapacitorAssign::capacitorNumber>("capacitor",
                                                                                     "capacitor"),
    AssignField::keyed<&rufAssign::jumpers, &rufJumperAssign::jumperNumber>("jumper", "jumper"),
};

} // namespace

// Both part kinds are written under the element name assign. Each replaces the table's XML reading
// with readPartXml to handle the empty-side case.
const rufCodec<rufPart> rufPart::codec = rufFields::codec<partFields>("assign").withReadXml(
    [](rufPart &record, rufXmlIn &xml) { readPartXml(xml, record, partFields); });

const rufCodec<rufJumperPart> rufJumperPart::codec = rufFields::codec<jumperPartFields>("assign").withReadXml(
    [](rufJumperPart &record, rufXmlIn &xml) { readPartXml(xml, record, jumperPartFields); });

const rufCodec<rufDestinationInfo> rufDestinationInfo::codec =
    rufFields::codec<destinationFields>("destinationinfo");

const rufCodec<rufCompAssign> rufCompAssign::codec = compCodec("comp");

const rufCodec<rufCompAssign> rufCompAssign::auxCompCodec = compCodec("auxcomp");

// The capacitor's number is read from its list head by hand, like the component id.
const rufCodec<rufCapacitorAssign> rufCapacitorAssign::codec =
    rufFields::codec<capacitorFields>("capacitor")
        .withParse(rufFields::parseIdHead<rufCapacitorAssign, &rufCapacitorAssign::capacitorNumber,
                                          capacitorFields>);

const rufCodec<rufJumperAssign> rufJumperAssign::codec = rufFields::codec<jumperFields>("jumper").withParse(
    rufFields::parseIdHead<rufJumperAssign, &rufJumperAssign::jumperNumber, jumperFields>);

// The whole assignment: keyed comps, capacitors and jumpers, plus the auxiliary components.
const rufCodec<rufAssign> rufAssign::codec = rufFields::codec<assignFields>("assign");
