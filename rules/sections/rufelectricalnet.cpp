#include "rules/sections/rufelectricalnet.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

const char *const topologyWords[] = {"DAISYCHAIN", "DATABUS", "DIFFPAIR", "FREE",  "REMOTESTAR",
                                     "SERIESTERM", "STAR",    "USER",     "HTREE", "NULL"};

using NetField = rufField<rufElectricalNet>;
using PairField = rufField<rufEnetPinPair>;

} // namespace

QString topologyStyleName(int code)
{
    if (code < rufTopologyDaisyChain || code > rufTopologyNull)
        return QString();
    return QLatin1String(topologyWords[code - rufTopologyDaisyChain]);
}

int topologyStyleCode(QStringView word)
{
    for (int i = 0; i <= rufTopologyNull - rufTopologyDaisyChain; ++i) {
        if (word == QLatin1String(topologyWords[i]))
            return rufTopologyDaisyChain + i;
    }
    return 0;
}

namespace {

const rufFieldHooks<rufElectricalNet> topologyStyleHooks = {
    [](rufElectricalNet &net, rufCbParse *parser) {
        net.topologyStyle = topologyStyleCode(parser->readValueText());
    },
    [](rufElectricalNet &net, QStringView value) { net.topologyStyle = topologyStyleCode(value); },
    [](const rufElectricalNet &net) { return topologyStyleName(net.topologyStyle); },
    nullptr,
    nullptr,
};

// In the order the writer puts them; the name is the name after the keyword in the rule file.
const NetField netFields[] = {
    NetField::text(nullptr, "electricalnetname", &rufElectricalNet::name).writtenAlways(),
    NetField::text("enetnetclass", "enetnetclass", &rufElectricalNet::enetNetClass),
    NetField::text("stimulus", "stimulus", &rufElectricalNet::stimulus),
    NetField::custom("topologystyle", "topologystyle", topologyStyleHooks),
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
    NetField::custom("rgb", "rgb", rgbHooks<rufElectricalNet, false>),
    NetField::switchNumber("samedelay", "samedelay", &rufElectricalNet::sameDelay, "samedelaytolerance",
                           "samedelaytolerance", &rufElectricalNet::sameDelayTolerance),
    NetField::switchNumber("pinpairsameleng", "pinpairsameleng", &rufElectricalNet::pinPairSameLeng,
                           "samelengthtolerance", "samelengthtolerance",
                           &rufElectricalNet::sameLengthTolerance),
    NetField::switchText("shield", "shield", &rufElectricalNet::shield, "net", "net",
                         &rufElectricalNet::shieldNet),
    NetField::nameList("list", "list", &rufElectricalNet::netList),
    NetField::record<&rufElectricalNet::enetPinPair>("enetpinpair", "enetpinpair"),
    NetField::properties(&rufElectricalNet::properties),
};

// The ends are placed by a rule of their own and read beside the table.
const PairField pairFields[] = {
    PairField::text("tracerulestack", "tracerulestack", &rufEnetPinPair::tracerulestack),
    PairField::number("maxleng", "maxleng", &rufEnetPinPair::maxleng),
    PairField::number("minleng", "minleng", &rufEnetPinPair::minleng),
    PairField::number("maxdelay", "maxdelay", &rufEnetPinPair::maxdelay),
    PairField::number("mindelay", "mindelay", &rufEnetPinPair::mindelay),
    PairField::number("minimpedance", "minimpedance", &rufEnetPinPair::minimpedance),
    PairField::number("maximpedance", "maximpedance", &rufEnetPinPair::maximpedance),
    PairField::properties(&rufEnetPinPair::properties),
};

} // namespace

bool rufPinPairEnd::parse(rufCbParse *parser)
{
    if (!readHead(parser, netName))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("functerm"))
            readPinOfFuncTerm(parser, funcTerm.functionid, funcTerm.terminal);
        else if (keyword == QLatin1String("junction"))
            junction = parser->readValueText();
        else if (keyword == QLatin1String("junctionvia"))
            junctionVia = parser->readValueText();
        else
            parser->skipList();
    }
    return true;
}

void rufPinPairEnd::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!readText(attributes, "junction", junction))
        readText(attributes, "junctionvia", junctionVia);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("functerm")) {
            const QXmlStreamAttributes pin = xml.attributes();
            funcTerm.functionid = pin.value(QLatin1String("comp")).toString();
            funcTerm.terminal = pin.value(QLatin1String("pin")).toString();
        }
        xml.skipCurrentElement();
    }
}

void rufPinPairEnd::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("net"));
    if (rufXml::isWritten(junction))
        xml.writeAttribute(QStringLiteral("junction"), rufXml::safeText(junction));
    else if (rufXml::isWritten(junctionVia))
        xml.writeAttribute(QStringLiteral("junctionvia"), rufXml::safeText(junctionVia));
    if (!funcTerm.functionid.isEmpty()) {
        xml.writeStartElement(QStringLiteral("functerm"));
        xml.writeAttribute(QStringLiteral("comp"), rufXml::safeText(funcTerm.functionid));
        xml.writeAttribute(QStringLiteral("pin"), rufXml::safeText(funcTerm.terminal));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool rufEnetPinPair::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (rufFields::parse(parser, *this, pairFields))
            continue;
        if (parser->token == QLatin1String("net")) {
            rufPinPairEnd end;
            end.parse(parser);
            rufPinPairEnd::place(end, end1, end2);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufEnetPinPair::readXml(QXmlStreamReader &xml)
{
    rufXmlIn in(xml);
    rufFields::readAttributes(in, *this, pairFields);
    rufFields::readChildren(in, *this, pairFields, [&] {
        if (in.name() != QLatin1String("net"))
            return false;
        rufPinPairEnd end;
        end.readXml(in.stream());
        rufPinPairEnd::place(end, end1, end2);
        return true;
    });
}

void rufEnetPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("enetpinpair"));
    rufFields::writeAttributes(xml, *this, pairFields);
    end1.writeXml(xml);
    end2.writeXml(xml);
    rufFields::writeChildren(xml, *this, pairFields);
    xml.writeEndElement();
}

const rufCodec<rufElectricalNet> rufElectricalNet::codec =
    rufFields::codec<netFields>("electricalnet").withHead([](rufElectricalNet &record, rufCbParse *parser) {
        return readHead(parser, record.name);
    });
