#include "rules/sections/rufassign.h"

#include "rules/rufcbparse.h"
#include "rules/rufkeyed.h"
#include "rules/rufxml.h"
#include "rules/sections/ruflisthead.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {

// The names and numbers of a part by keyword (which is also the XML attribute), in writing order.
template <class Part> struct TextField
{
    const char *name;
    QString Part::*member;
};
struct DoubleField
{
    const char *name;
    double rufPart::*member;
};

const TextField<rufPart> partTexts[] = {
    {"part", &rufPart::part},
    {"stockid", &rufPart::stockId},
    {"package", &rufPart::package},
    {"mounter", &rufPart::mounter},
    {"footprintspec", &rufPart::footprintSpec},
    {"footprint1", &rufPart::footprint1},
    {"footprint2", &rufPart::footprint2},
};
const TextField<rufJumperPart> jumperPartTexts[] = {
    {"part", &rufJumperPart::part},
    {"stockid", &rufJumperPart::stockId},
    {"package", &rufJumperPart::package},
    {"mounter", &rufJumperPart::mounter},
    {"footprint1", &rufJumperPart::footprint1},
    {"footprint2", &rufJumperPart::footprint2},
};
const DoubleField partDoubles[] = {
    {"decoupledist", &rufPart::decoupleDist},         {"gndwiremaxlength", &rufPart::gndWireMaxLength},
    {"pwrwiremaxlength", &rufPart::pwrWireMaxLength}, {"gndwireminwidth", &rufPart::gndWireMinWidth},
    {"pwrwireminwidth", &rufPart::pwrWireMinWidth},   {"hspassivevalue", &rufPart::hsPassiveValue},
};

// Placement sides: codes side A, B and both of the part's own block (9000 or 9100).
int sideOfRufWord(QStringView word, int sideA)
{
    if (word == QLatin1String("B"))
        return sideA + 1;
    if (word == QLatin1String("BOTH"))
        return sideA + 2;
    return sideA;
}

int sideOfXmlWord(QStringView word, int sideA)
{
    if (word == QLatin1String("A"))
        return sideA;
    if (word == QLatin1String("B"))
        return sideA + 1;
    return sideA + 2;
}

QString sideWord(int code, int sideA)
{
    if (code == sideA)
        return QStringLiteral("A");
    if (code == sideA + 1)
        return QStringLiteral("B");
    return QStringLiteral("BOTH");
}

// Reads the body of a part's list: its texts, its numbers (a part's only) and its placement.
template <class Part, size_t TextCount>
void parsePart(rufCbParse *parser, Part &part, const TextField<Part> (&texts)[TextCount],
               const DoubleField *doubles, size_t doubleCount, int sideA)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        bool known = false;
        for (const TextField<Part> &field : texts) {
            if (keyword == QLatin1String(field.name)) {
                part.*field.member = rufRead::scalar(parser);
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if constexpr (std::is_same_v<Part, rufPart>) {
            for (size_t i = 0; i < doubleCount; ++i) {
                if (keyword == QLatin1String(doubles[i].name)) {
                    part.*doubles[i].member = rufRead::scalar(parser).toDouble();
                    known = true;
                    break;
                }
            }
            if (known)
                continue;
        }
        if (keyword == QLatin1String("placementangle"))
            part.placementAngle = rufRead::toInt(rufRead::scalar(parser));
        else if (keyword == QLatin1String("placementlayer"))
            part.placementLayer = sideOfRufWord(rufRead::scalar(parser), sideA);
        else
            parser->skipList();
    }
}

template <class Part, size_t TextCount>
void readPartXml(QXmlStreamReader &xml, Part &part, const TextField<Part> (&texts)[TextCount],
                 const DoubleField *doubles, size_t doubleCount, int sideA)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const TextField<Part> &field : texts) {
        const QLatin1String name(field.name);
        if (attributes.hasAttribute(name))
            part.*field.member = attributes.value(name).toString();
    }
    if constexpr (std::is_same_v<Part, rufPart>) {
        for (size_t i = 0; i < doubleCount; ++i) {
            const QLatin1String name(doubles[i].name);
            if (attributes.hasAttribute(name))
                part.*doubles[i].member = attributes.value(name).toDouble();
        }
    }
    if (attributes.hasAttribute(QLatin1String("placementangle")))
        part.placementAngle = rufRead::toInt(attributes.value(QLatin1String("placementangle")));
    if (attributes.hasAttribute(QLatin1String("placementlayer")))
        part.placementLayer = sideOfXmlWord(attributes.value(QLatin1String("placementlayer")), sideA);
    xml.skipCurrentElement();
}

template <class Part, size_t TextCount>
void writePartXml(QXmlStreamWriter &xml, const Part &part, const TextField<Part> (&texts)[TextCount],
                  const DoubleField *doubles, size_t doubleCount, int sideA)
{
    xml.writeStartElement(QStringLiteral("assign"));
    for (const TextField<Part> &field : texts) {
        const QString &text = part.*field.member;
        if (rufXml::isWritten(text))
            xml.writeAttribute(QLatin1String(field.name), rufXml::safeText(text));
    }
    if constexpr (std::is_same_v<Part, rufPart>) {
        for (size_t i = 0; i < doubleCount; ++i) {
            const QString value = rufXml::optional(rufXml::number(part.*doubles[i].member));
            if (!value.isEmpty())
                xml.writeAttribute(QLatin1String(doubles[i].name), value);
        }
    }
    if (part.placementAngle != 0)
        xml.writeAttribute(QStringLiteral("placementangle"), QString::number(part.placementAngle));
    if (part.placementLayer != 0)
        xml.writeAttribute(QStringLiteral("placementlayer"), sideWord(part.placementLayer, sideA));
    xml.writeEndElement();
}

// "(destination NAME (part P))": a destination without a part enters nothing.
void parseDestination(rufCbParse *parser, QHash<QString, QString> &destinations)
{
    rufRead::ListHead head(parser);
    QString name;
    head.value(name);
    rufKeyed::filterKey(name);
    while (head.nextKeyword()) {
        if (parser->token == QLatin1String("part"))
            destinations.insert(name, rufRead::scalar(parser));
        else
            parser->skipList();
    }
}

// "(auxcomp ID (pinmap (pin A B) ...))" inside a component assignment.
void parseAuxCompPinMap(rufCbParse *parser, QMap<QString, QList<QPair<QString, QString>>> &pinMaps)
{
    rufRead::ListHead head(parser);
    QString id;
    head.value(id);
    rufKeyed::filterKey(id);
    QList<QPair<QString, QString>> pins;
    while (head.nextKeyword()) {
        if (parser->token != QLatin1String("pinmap")) {
            parser->skipList();
            continue;
        }
        while (parser->nextKeyword()) {
            if (parser->token == QLatin1String("pin")) {
                QPair<QString, QString> pair;
                rufRead::scalarPair(parser, pair.first, pair.second);
                pins.append(pair);
            } else {
                parser->skipList();
            }
        }
    }
    pinMaps.insert(id, pins);
}

// An empty element with the attributes "pin1" and "pin2" (empty when absent), appended as one pair.
void readPairXml(QXmlStreamReader &xml, QList<QPair<QString, QString>> &pairs)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    pairs.append(qMakePair(attributes.value(QLatin1String("pin1")).toString(),
                           attributes.value(QLatin1String("pin2")).toString()));
    xml.skipCurrentElement();
}

void writePairXml(QXmlStreamWriter &xml, const QString &element, const QPair<QString, QString> &pair)
{
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("pin1"), rufXml::safeText(pair.first));
    xml.writeAttribute(QStringLiteral("pin2"), rufXml::safeText(pair.second));
    xml.writeEndElement();
}

// The number at the head of "(capacitor N ...)" or "(jumper N ...)"; 0 when it is none.
int headNumber(rufRead::ListHead &head)
{
    QString text;
    head.value(text);
    return rufRead::toInt(text);
}

} // namespace

bool rufPart::parse(rufCbParse *parser)
{
    parsePart(parser, *this, partTexts, partDoubles, std::size(partDoubles), SideA);
    return true;
}

void rufPart::readXml(QXmlStreamReader &xml)
{
    readPartXml(xml, *this, partTexts, partDoubles, std::size(partDoubles), SideA);
}

void rufPart::writeXml(QXmlStreamWriter &xml) const
{
    writePartXml(xml, *this, partTexts, partDoubles, std::size(partDoubles), SideA);
}

bool rufJumperPart::parse(rufCbParse *parser)
{
    parsePart(parser, *this, jumperPartTexts, nullptr, 0, SideA);
    return true;
}

void rufJumperPart::readXml(QXmlStreamReader &xml)
{
    readPartXml(xml, *this, jumperPartTexts, nullptr, 0, SideA);
}

void rufJumperPart::writeXml(QXmlStreamWriter &xml) const
{
    writePartXml(xml, *this, jumperPartTexts, nullptr, 0, SideA);
}

bool rufDestinationInfo::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("destinationlist")) {
            while (parser->nextKeyword()) {
                if (parser->token == QLatin1String("destination"))
                    parseDestination(parser, destinations);
                else
                    parser->skipList();
            }
        } else if (keyword == QLatin1String("generatefordestination")) {
            generateForDestination = rufRead::scalar(parser) == QLatin1String("ON");
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufDestinationInfo::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (attributes.hasAttribute(QLatin1String("generatefordestination")))
        generateForDestination =
            attributes.value(QLatin1String("generatefordestination")) == QLatin1String("ON");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("destination")) {
            const QXmlStreamAttributes destination = xml.attributes();
            destinations.insert(destination.value(QLatin1String("destname")).toString(),
                                destination.value(QLatin1String("part")).toString());
        }
        xml.skipCurrentElement();
    }
}

void rufDestinationInfo::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("destinationinfo"));
    if (generateForDestination)
        xml.writeAttribute(QStringLiteral("generatefordestination"), QStringLiteral("ON"));
    // In name order, so that a file does not change from run to run.
    QStringList names = destinations.keys();
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        xml.writeStartElement(QStringLiteral("destination"));
        xml.writeAttribute(QStringLiteral("destname"), rufXml::safeText(name));
        xml.writeAttribute(QStringLiteral("part"), rufXml::safeText(destinations.value(name)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool rufCompAssign::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    head.value(componentId);
    while (head.nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("assign"))
            part.renew()->parse(parser);
        else if (keyword == QLatin1String("destinationinfo"))
            destinationInfo.renew()->parse(parser);
        else if (keyword == QLatin1String("auxcomp"))
            parseAuxCompPinMap(parser, auxCompPinMaps);
        else if (rufProperty::isPropertyName(keyword))
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        else
            parser->skipList();
    }
    return true;
}

void rufCompAssign::readXml(QXmlStreamReader &xml)
{
    componentId = xml.attributes().value(QLatin1String("componentid")).toString();
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("assign")) {
            part.renew()->readXml(xml);
        } else if (element == QLatin1String("destinationinfo")) {
            destinationInfo.renew()->readXml(xml);
        } else if (element == QLatin1String("auxcomp")) {
            const QString id = xml.attributes().value(QLatin1String("compid")).toString();
            QList<QPair<QString, QString>> pins;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("pin"))
                    readPairXml(xml, pins);
                else
                    xml.skipCurrentElement();
            }
            auxCompPinMaps.insert(id, pins);
        } else if (rufProperty::isPropertyName(element)) {
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufCompAssign::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeAttribute(QStringLiteral("componentid"), rufXml::safeText(componentId));
    if (part)
        part->writeXml(xml);
    if (destinationInfo)
        destinationInfo->writeXml(xml);
    for (auto pinMap = auxCompPinMaps.cbegin(); pinMap != auxCompPinMaps.cend(); ++pinMap) {
        xml.writeStartElement(QStringLiteral("auxcomp"));
        xml.writeAttribute(QStringLiteral("compid"), rufXml::safeText(pinMap.key()));
        for (const auto &pins : pinMap.value())
            writePairXml(xml, QStringLiteral("pin"), pins);
        xml.writeEndElement();
    }
    rufWritePropertiesXml(xml, properties);
}

bool rufCapacitorAssign::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    capacitorNumber = headNumber(head);
    while (head.nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("assign")) {
            part.renew()->parse(parser);
        } else if (keyword == QLatin1String("netassign")) {
            QPair<QString, QString> nets;
            rufRead::scalarPair(parser, nets.first, nets.second);
            netAssigns.append(nets);
        } else if (rufProperty::isPropertyName(keyword)) {
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufCapacitorAssign::readXml(QXmlStreamReader &xml)
{
    capacitorNumber = rufRead::toInt(xml.attributes().value(QLatin1String("capacitornumber")));
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("assign"))
            part.renew()->readXml(xml);
        else if (element == QLatin1String("netassign"))
            readPairXml(xml, netAssigns);
        else if (rufProperty::isPropertyName(element))
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

void rufCapacitorAssign::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("capacitor"));
    xml.writeAttribute(QStringLiteral("capacitornumber"), QString::number(capacitorNumber));
    if (part)
        part->writeXml(xml);
    for (const auto &nets : netAssigns)
        writePairXml(xml, QStringLiteral("netassign"), nets);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufJumperAssign::parse(rufCbParse *parser)
{
    rufRead::ListHead head(parser);
    jumperNumber = headNumber(head);
    while (head.nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("assign"))
            part.renew()->parse(parser);
        else if (rufProperty::isPropertyName(keyword))
            rufKeyed::parseInto(parser, properties, &rufProperty::name);
        else
            parser->skipList();
    }
    return true;
}

void rufJumperAssign::readXml(QXmlStreamReader &xml)
{
    jumperNumber = rufRead::toInt(xml.attributes().value(QLatin1String("jumpernumber")));
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("assign"))
            part.renew()->readXml(xml);
        else if (rufProperty::isPropertyName(element))
            rufKeyed::readXmlInto(xml, properties, &rufProperty::name);
        else
            xml.skipCurrentElement();
    }
}

void rufJumperAssign::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("jumper"));
    xml.writeAttribute(QStringLiteral("jumpernumber"), QString::number(jumperNumber));
    if (part)
        part->writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufAssign::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("comp"))
            rufKeyed::parseInto(parser, comps, &rufCompAssign::componentId);
        else if (keyword == QLatin1String("auxcomp"))
            rufKeyed::parseInto(parser, auxComps, &rufCompAssign::componentId);
        else if (keyword == QLatin1String("capacitor"))
            rufKeyed::parseInto(parser, capacitors, &rufCapacitorAssign::capacitorNumber);
        else if (keyword == QLatin1String("jumper"))
            rufKeyed::parseInto(parser, jumpers, &rufJumperAssign::jumperNumber);
        else
            parser->skipList();
    }
    return true;
}

void rufAssign::readXml(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("comp"))
            rufKeyed::readXmlInto(xml, comps, &rufCompAssign::componentId);
        else if (element == QLatin1String("auxcomp"))
            rufKeyed::readXmlInto(xml, auxComps, &rufCompAssign::componentId);
        else if (element == QLatin1String("capacitor"))
            rufKeyed::readXmlInto(xml, capacitors, &rufCapacitorAssign::capacitorNumber);
        else if (element == QLatin1String("jumper"))
            rufKeyed::readXmlInto(xml, jumpers, &rufJumperAssign::jumperNumber);
        else
            xml.skipCurrentElement();
    }
}

void rufAssign::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("assign"));
    for (const rufCompAssign &comp : comps) {
        xml.writeStartElement(QStringLiteral("comp"));
        comp.writeXml(xml);
        xml.writeEndElement();
    }
    for (const rufCompAssign &comp : auxComps) {
        xml.writeStartElement(QStringLiteral("auxcomp"));
        comp.writeXml(xml);
        xml.writeEndElement();
    }
    for (const rufCapacitorAssign &capacitor : capacitors)
        capacitor.writeXml(xml);
    for (const rufJumperAssign &jumper : jumpers)
        jumper.writeXml(xml);
    xml.writeEndElement();
}
