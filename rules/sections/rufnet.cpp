#include "rules/sections/rufnet.h"

#include "rules/ruffields.h"

namespace {

// "(keyword (sub NAME) ...)": the name of every sub list appended to names.
void parseNamedSubLists(rufCbParse *parser, QLatin1String sub, QStringList &names)
{
    while (parser->nextKeyword()) {
        if (parser->token == sub)
            names.append(parser->readValueText());
        else
            parser->skipList();
    }
}

void readNamedChildren(rufXmlIn &xml, QLatin1String child, QStringList &names)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == child)
            names.append(xml.readElementText());
        else
            xml.skipCurrentElement();
    }
}

void writeNamedChildren(QXmlStreamWriter &xml, const char *element, const char *child,
                        const QStringList &names)
{
    if (names.isEmpty())
        return;
    xml.writeStartElement(QLatin1String(element));
    for (const QString &name : names)
        xml.writeTextElement(QLatin1String(child), rufXml::safeText(name));
    xml.writeEndElement();
}

// Every "functerm" child appended to pins; other children skipped.
void readFuncTermsXml(rufXmlIn &xml, QList<rufFuncTerm> &pins)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("functerm")) {
            rufFuncTerm pin;
            pin.readXml(xml);
            pins.append(pin);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Every "functerm" sub-list appended to pins; other sub-lists skipped.
void parseFuncTerms(rufCbParse *parser, QList<rufFuncTerm> &pins)
{
    while (parser->nextKeyword()) {
        if (parser->token == QLatin1String("functerm")) {
            rufFuncTerm pin;
            pin.parse(parser);
            pins.append(pin);
        } else {
            parser->skipList();
        }
    }
}

// The element with every pin; nothing for no pin.
void writeFuncTermsXml(QXmlStreamWriter &xml, const char *element, const QList<rufFuncTerm> &pins)
{
    if (pins.isEmpty())
        return;
    xml.writeStartElement(QLatin1String(element));
    for (const rufFuncTerm &pin : pins)
        pin.writeXml(xml);
    xml.writeEndElement();
}

using Field = rufField<rufNet>;

const char *const priorLayerModeWords[] = {"ONESIDE", "ORDER", "EQUAL"};
const char *const tbranchWords[] = {"EXCEPTWIR", "TERMONLY", "INHIBIT"};

// A setting of three words for the codes after its code for none (written as nothing). The rule file's
// other words leave the setting as it is, while the XML takes any other word as the last of them.
template <int rufNet::*Member, int None, const char *const (&Words)[3]>
const rufFieldHooks<rufNet> wordHooks = {
    [](rufNet &net, rufCbParse *parser) {
        const QString word = parser->readValueText();
        for (int i = 0; i < 3; ++i) {
            if (word == QLatin1String(Words[i]))
                net.*Member = None + 1 + i;
        }
    },
    [](rufNet &net, QStringView value) {
        int i = 0;
        while (i < 2 && value != QLatin1String(Words[i]))
            ++i;
        net.*Member = None + 1 + i;
    },
    [](const rufNet &net) {
        const int code = net.*Member;
        if (code == None)
            return QString();
        return QString(QLatin1String(Words[code == None + 1 ? 0 : code == None + 2 ? 1 : 2]));
    },
    nullptr,
    nullptr,
};

const rufFieldHooks<rufNet> testpadHooks = {
    [](rufNet &net, rufCbParse *parser) {
        if (parser->readValueText() == QLatin1String("REQUIRED"))
            net.testpad = rufNet::TestPadRequired;
    },
    [](rufNet &net, QStringView value) {
        net.testpad = value == QLatin1String("REQUIRED") ? rufNet::TestPadRequired : rufNet::TestPadOther;
    },
    [](const rufNet &net) {
        return net.testpad == rufNet::TestPadRequired ? QStringLiteral("REQUIRED") : QString();
    },
    nullptr,
    nullptr,
};

const rufFieldHooks<rufNet> pinListHooks = {
    [](rufNet &net, rufCbParse *parser) { parseFuncTerms(parser, net.pinList); },
    nullptr,
    nullptr,
    [](rufNet &net, rufXmlIn &xml) { readFuncTermsXml(xml, net.pinList); },
    [](const rufNet &net, QXmlStreamWriter &xml) { writeFuncTermsXml(xml, "pinlist", net.pinList); },
};

const rufFieldHooks<rufNet> orderedPinListHooks = {
    [](rufNet &net, rufCbParse *parser) { parseFuncTerms(parser, net.orderedPinList); },
    nullptr,
    nullptr,
    [](rufNet &net, rufXmlIn &xml) { readFuncTermsXml(xml, net.orderedPinList); },
    [](const rufNet &net, QXmlStreamWriter &xml) {
        writeFuncTermsXml(xml, "orderedpinlist", net.orderedPinList);
    },
};

// "(nettermgroup (pinlist ...) ...)": the pins of every inner pin list; the rule file only.
const rufFieldHooks<rufNet> netTermGroupHooks = {
    [](rufNet &net, rufCbParse *parser) {
        while (parser->nextKeyword()) {
            if (parser->token == QLatin1String("pinlist"))
                parseFuncTerms(parser, net.netTermGroupPinList);
            else
                parser->skipList();
        }
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The junction and via names: "(junctionlist (junction NAME) ...)" and element "junctionlist" with a
// "junction" each, "(vialist (junctionvia NAME) ...)" and element "vialist" with a "junctionvia" each.
inline constexpr char junctionListElement[] = "junctionlist";
inline constexpr char junction[] = "junction";
inline constexpr char viaListElement[] = "vialist";
inline constexpr char junctionVia[] = "junctionvia";

template <QStringList rufNet::*Names, const char *Element, const char *Child>
const rufFieldHooks<rufNet> namedListHooks = {
    [](rufNet &net, rufCbParse *parser) { parseNamedSubLists(parser, QLatin1String(Child), net.*Names); },
    nullptr,
    nullptr,
    [](rufNet &net, rufXmlIn &xml) { readNamedChildren(xml, QLatin1String(Child), net.*Names); },
    [](const rufNet &net, QXmlStreamWriter &xml) { writeNamedChildren(xml, Element, Child, net.*Names); },
};

// In the order the writer puts them; the name is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "netname", &rufNet::name).writtenAlways(),
    Field::integer("pen", "pen", &rufNet::pen),
    Field::integer("priority", "priority", &rufNet::priority),
    Field::flag("daisy", "daisy", &rufNet::daisy),
    Field::flag("middriven", "middriven", &rufNet::middriven),
    Field::number("maxleng", "maxleng", &rufNet::maxleng),
    Field::number("minleng", "minleng", &rufNet::minleng),
    Field::number("pinpairmaxleng", "pinpairmaxleng", &rufNet::pinpairmaxleng),
    Field::number("pinpairminleng", "pinpairminleng", &rufNet::pinpairminleng),
    Field::number("shieldgap", "shieldgap", &rufNet::shieldgap),
    Field::number("voltage", "voltage", &rufNet::voltage),
    Field::text("shieldtracerulestk", "shieldtrcrulestk", &rufNet::shieldtrcrulestk),
    Field::number("maxstub", "maxstub", &rufNet::maxstub),
    Field::custom("rgb", "rgb", rufFields::rgbHooks<rufNet, true>),
    Field::custom("priorlayermode", "priorlayermode",
                  wordHooks<&rufNet::priorlayermode, rufNet::PriorLayerNone, priorLayerModeWords>),
    Field::custom("tbranch", "tbranch", wordHooks<&rufNet::tbranch, rufNet::TBranchNone, tbranchWords>),
    Field::flag("loop", "loop", &rufNet::loop),
    Field::number("innernetparallelwidth", "innernetparallelwidth", &rufNet::innernetparallelwidth),
    Field::number("innernetparallelleng", "innernetparallelleng", &rufNet::innernetparallelleng),
    Field::custom("testpad", "testpad", testpadHooks),
    Field::number("netmaxdelay", "netmaxdelay", &rufNet::netmaxdelay),
    Field::number("pinpairmaxdelay", "pinpairmaxdelay", &rufNet::pinpairmaxdelay),
    Field::number("maximpedance", "maximpedance", &rufNet::maximpedance),
    Field::number("minimpedance", "minimpedance", &rufNet::minimpedance),
    Field::text("designrulestack", "designrulestack", &rufNet::designrulestack),
    Field::text("samenetdesignrulestack", "samenetdesignrulestack", &rufNet::samenetdesignrulestack),
    Field::text("boarddesignrulestack", "boarddesignrulestack", &rufNet::boarddesignrulestack),
    Field::text("tracerulestack", "tracerulestack", &rufNet::tracerulestack),
    Field::integer("viacountforfanout", "viacountforfanout", &rufNet::viacountforfanout),
    Field::integer("maxviacount", "maxviacount", &rufNet::maxviacount),
    Field::number("period", "period", &rufNet::period),
    Field::number("duty", "duty", &rufNet::duty),
    Field::number("risetime", "risetime", &rufNet::risetime),
    Field::number("voltamplitude", "voltamplitude", &rufNet::voltamplitude),
    Field::number("maxxtalk", "maxxtalk", &rufNet::maxxtalk),
    Field::integer("numberoftestpad", "numberoftestpads", &rufNet::numberoftestpads),
    Field::text("netclassrule", "netclassrule", &rufNet::netclassrule),
    Field::text("clearanceclass", "clearanceclass", &rufNet::clearanceclass),
    Field::custom("pinlist", "pinlist", pinListHooks).asElement(),
    Field::custom("priorlayer", "priorlayer", rufFields::priorLayerHooks<rufNet>).asElement(),
    Field::rowsOf<rufPinPairSameLengRows<rufTolerance>>(),
    Field::rowsOf<rufShieldRows<true>>(),
    Field::custom(junctionListElement, junctionListElement,
                  namedListHooks<&rufNet::junctionList, junctionListElement, junction>)
        .asElement(),
    Field::custom(viaListElement, viaListElement,
                  namedListHooks<&rufNet::viaList, viaListElement, junctionVia>)
        .asElement(),
    Field::custom("orderedpinlist", "orderedpinlist", orderedPinListHooks).asElement(),
    Field::custom("nettermgroup", nullptr, netTermGroupHooks),
    Field::list<&rufNet::pinPairs>("pinpair", "pinpair"),
    Field::properties(&rufNet::properties),
};

} // namespace

const rufCodec<rufNet> rufNet::codec = rufFields::codec<fields>("net").withHead(
    [](rufNet &record, rufCbParse *parser) { return rufFields::readHead(parser, record.name); });
