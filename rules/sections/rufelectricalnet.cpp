/*
 * Defines the topology-style words, the field tables of an electrical net and of its pin pair, and
 * the hand-written forms of one pin-pair end. The net's codec reads its name after the keyword,
 * then matches the remaining lists against netFields, including the nested pin pair built from
 * pairFields. A pin-pair end reads the rule-file list "(net NAME ...)", and its XML element
 * carries the junction or junction via as an attribute and the component pin as a "functerm"
 * child. The net name of an end exists only in the rule-file form.
 */
#include "rules/sections/rufelectricalnet.h"

#include "rules/ruffields.h"
#include "rules/sections/rufpinpairends.h"

// One entry per code from 7000 to 7009; the array bound must match the extern declaration, so a
// new style changes both.
const rufCodeWord rufTopologyStyleWords[10] = {
    {rufTopologyDaisyChain, "DAISYCHAIN"},
    {rufTopologyDataBus, "DATABUS"},
    {rufTopologyDiffPair, "DIFFPAIR"},
    {rufTopologyFree, "FREE"},
    {rufTopologyRemoteStar, "REMOTESTAR"},
    {rufTopologySeriesTerm, "SERIESTERM"},
    {rufTopologyStar, "STAR"},
    {rufTopologyUser, "USER"},
    {rufTopologyHTree, "HTREE"},
    {rufTopologyNull, "NULL"},
};

namespace {

using NetField = rufField<rufElectricalNet>;
using PairField = rufField<rufEnetPinPair>;

// In the order the writer puts them; the name is the name after the keyword in the rule file.
const NetField netFields[] = {
    NetField::text(nullptr, "electricalnetname", &rufElectricalNet::name).writtenAlways(),
    NetField::text("enetnetclass", "enetnetclass", &rufElectricalNet::enetNetClass),
    NetField::text("stimulus", "stimulus", &rufElectricalNet::stimulus),
    NetField::custom("topologystyle", "topologystyle", rufTopologyStyleHooks<rufElectricalNet>),
    NetField::integer("maxviacount", "maxviacount", &rufElectricalNet::maxViaCount),
    NetField::number("maxleng", "maxleng", &rufElectricalNet::maxleng),
    NetField::number("minleng", "minleng", &rufElectricalNet::minleng),
    NetField::number("maxstub", "maxstub", &rufElectricalNet::maxstub),
    NetField::number("maximpedance", "maximpedance", &rufElectricalNet::maximpedance),
    NetField::number("minimpedance", "minimpedance", &rufElectricalNet::minimpedance),
    NetField::number("maxxtalk", "maxxtalk", &rufElectricalNet::maxxtalk),
    NetField::number("maxovershoot", "maxovershoot", &rufElectricalNet::maxovershoot),
    NetField::number("calcmaxcharimp", "calcmaxcharimp", &rufElectricalNet::calcmaxcharimp),
    NetField::number("calcmaxxtalk", "calcmaxxtalk", &rufElectricalNet::calcmaxxtalk),
    NetField::number("calcmaxovershoot", "calcmaxovershoot", &rufElectricalNet::calcmaxovershoot),
    NetField::number("calcmincharimp", "calcmincharimp", &rufElectricalNet::calcmincharimp),
    NetField::number("calcmaxstub", "calcmaxstub", &rufElectricalNet::calcmaxstub),
    NetField::number("pinpairmaxdelay", "pinpairmaxdelay", &rufElectricalNet::pinpairmaxdelay),
    NetField::number("samelngtlc", "samelengtlc", &rufElectricalNet::samelengtlc),
    NetField::number("pinpairmindelay", "pinpairmindelay", &rufElectricalNet::pinpairmindelay),
    NetField::number("pinpairmaxleng", "pinpairmaxleng", &rufElectricalNet::pinpairmaxleng),
    NetField::number("pinpairminleng", "pinpairminleng", &rufElectricalNet::pinpairminleng),
    NetField::number("shieldgap", "shieldgap", &rufElectricalNet::shieldgap),
    NetField::number("period", "period", &rufElectricalNet::period),
    NetField::number("riesetime", "risetime", &rufElectricalNet::risetime),
    NetField::number("voltamplitude", "voltamplitude", &rufElectricalNet::voltamplitude),
    NetField::custom("rgb", "rgb", rufFields::rgbHooks<rufElectricalNet, false>),
    NetField::rowsOf<rufSameDelayRows>(),
    NetField::rowsOf<rufPinPairSameLengRows<rufSameLengthTolerance>>(),
    NetField::rowsOf<rufShieldRows<false>>(),
    NetField::nameList("list", "list", &rufElectricalNet::netList),
    NetField::record<&rufElectricalNet::enetPinPair>("enetpinpair", "enetpinpair"),
    NetField::properties(&rufElectricalNet::properties),
};

// The pin pair's codec is built from this table alone, with no parse of its own.
const PairField pairFields[] = {
    PairField::rowsOf<rufPinPairLimitRows>(),
    rufPinPairEndsField<rufEnetPinPair>(),
    PairField::properties(&rufEnetPinPair::properties),
};

} // namespace

// When readHead reports false, the read stops at once and the end is still accepted, holding only
// what readHead set.
bool rufPinPairEnd::parse(rufCbParse *parser)
{
    if (!rufFields::readHead(parser, netName))
        return true;
    // Each sub-list is handled by its keyword; an unknown one is skipped whole so the next keyword
    // is read in step.
    while (parser->nextKeyword()) {
        // keyword refers to the parser's token, so it is compared before any branch reads further.
        const QString &keyword = parser->token;
        // Only the component and pin of the function terminal are taken.
        if (keyword == QLatin1String("functerm"))
            rufFields::readPinOfFuncTerm(parser, funcTerm.functionid, funcTerm.terminal);
        else if (keyword == QLatin1String("junction"))
            junction = parser->readValueText();
        else if (keyword == QLatin1String("junctionvia"))
            junctionVia = parser->readValueText();
        else
            parser->skipList();
    }
    // Always true, even for an end with nothing set; isEmpty tells callers whether it named
    // anything.
    return true;
}

// A junction attribute wins over a junction via: with junction="J1" and junctionvia="V1", only
// junction is set and junctionVia keeps its old value.
void rufPinPairEnd::readXml(rufXmlIn &xml)
{
    const QStringView junctionText = xml.attribute(u"junction");
    if (!junctionText.isEmpty()) {
        junction = junctionText.toString();
    } else {
        const QStringView viaText = xml.attribute(u"junctionvia");
        if (!viaText.isEmpty())
            junctionVia = viaText.toString();
    }
    // Only "functerm" children are read; any other child is skipped, and the loop ends at the
    // element's end tag.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("functerm"))
            funcTerm.readPinXml(xml);
        else
            xml.skipCurrentElement();
    }
}

// Writes at most one of junction and junctionvia, junction first, matching the precedence readXml
// uses.
void rufPinPairEnd::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("net"));
    if (rufXml::isWritten(junction))
        xml.writeAttribute(QStringLiteral("junction"), rufXml::safeText(junction));
    else if (rufXml::isWritten(junctionVia))
        xml.writeAttribute(QStringLiteral("junctionvia"), rufXml::safeText(junctionVia));
    // No component means no "functerm" child, the same test isEmpty makes on the component.
    if (!funcTerm.functionid.isEmpty())
        funcTerm.writePinXml(xml, QLatin1String("functerm"));
    xml.writeEndElement();
}

const rufCodec<rufEnetPinPair> rufEnetPinPair::codec = rufFields::codec<pairFields>("enetpinpair");

// Only the head is replaced: the name after "electricalnet" goes into name, and the lists after it
// go through netFields.
const rufCodec<rufElectricalNet> rufElectricalNet::codec =
    rufFields::codec<netFields>("electricalnet")
        .withHead(rufFields::readHeadName<rufElectricalNet, &rufElectricalNet::name>);
