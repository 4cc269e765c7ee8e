#include "rules/sections/rufnet.h"

#include "rules/ruffields.h"

namespace {

// The items of the lists held under a wrapper list and element: a name, "(sub NAME)" and a text element, or
// a function terminal, "(functerm ...)" and its element.
void readItem(rufCbParse *parser, QString &name)
{
    name = parser->readValueText();
}
void readItem(rufCbParse *parser, rufFuncTerm &pin)
{
    pin.parse(parser);
}
void readItem(rufXmlIn &xml, QString &name)
{
    name = xml.readElementText();
}
void readItem(rufXmlIn &xml, rufFuncTerm &pin)
{
    pin.readXml(xml);
}
void writeItem(QXmlStreamWriter &xml, QLatin1String child, const QString &name)
{
    xml.writeTextElement(child, rufXml::safeText(name));
}
void writeItem(QXmlStreamWriter &xml, QLatin1String, const rufFuncTerm &pin)
{
    pin.writeXml(xml);
}

// "(keyword (child ...) ...)": every child sub-list appended to items; other sub-lists skipped.
template <class Item> void parseItems(rufCbParse *parser, QLatin1String child, QList<Item> &items)
{
    while (parser->nextKeyword()) {
        if (parser->token == child) {
            Item item;
            readItem(parser, item);
            items.append(item);
        } else {
            parser->skipList();
        }
    }
}

// Every child element of the name appended to items; other children skipped.
template <class Item> void readItemsXml(rufXmlIn &xml, QLatin1String child, QList<Item> &items)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == child) {
            Item item;
            readItem(xml, item);
            items.append(item);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// The element with every item; nothing for no item.
template <class Item>
void writeItemsXml(QXmlStreamWriter &xml, const char *element, QLatin1String child, const QList<Item> &items)
{
    if (items.isEmpty())
        return;
    xml.writeStartElement(QLatin1String(element));
    for (const Item &item : items)
        writeItem(xml, child, item);
    xml.writeEndElement();
}

using Field = rufField<rufNet>;

const char *const priorLayerModeWords[] = {"ONESIDE", "ORDER", "EQUAL"};
const char *const tbranchWords[] = {"EXCEPTWIR", "TERMONLY", "INHIBIT"};

// A setting of three words for the codes after its code for none (written as nothing). The rule file's
// other words leave the setting as it is, while the XML takes any other word as the last of them.
template <int rufNet::*Member, int None, const char *const (&Words)[3]>
const rufFieldHooks<rufNet> wordHooks = rufFieldHooks<rufNet>::attribute(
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
    });

const rufFieldHooks<rufNet> testpadHooks = rufFieldHooks<rufNet>::attribute(
    [](rufNet &net, rufCbParse *parser) {
        if (parser->readValueText() == QLatin1String("REQUIRED"))
            net.testpad = rufNet::TestPadRequired;
    },
    [](rufNet &net, QStringView value) {
        net.testpad = value == QLatin1String("REQUIRED") ? rufNet::TestPadRequired : rufNet::TestPadOther;
    },
    [](const rufNet &net) {
        return net.testpad == rufNet::TestPadRequired ? QStringLiteral("REQUIRED") : QString();
    });

// The pins, "(pinlist (functerm ...) ...)" and element "pinlist" with a "functerm" each, and in the same form
// the ordered pins under "orderedpinlist"; the junction and via names, "(junctionlist (junction NAME) ...)"
// and element "junctionlist" with a "junction" each, "(vialist (junctionvia NAME) ...)" and element "vialist"
// with a "junctionvia" each.
inline constexpr char pinListElement[] = "pinlist";
inline constexpr char orderedPinListElement[] = "orderedpinlist";
inline constexpr char functerm[] = "functerm";
inline constexpr char junctionListElement[] = "junctionlist";
inline constexpr char junction[] = "junction";
inline constexpr char viaListElement[] = "vialist";
inline constexpr char junctionVia[] = "junctionvia";

template <auto Items, const char *Element, const char *Child>
const rufFieldHooks<rufNet> wrappedListHooks = rufFieldHooks<rufNet>::element(
    [](rufNet &net, rufCbParse *parser) { parseItems(parser, QLatin1String(Child), net.*Items); },
    [](rufNet &net, rufXmlIn &xml) { readItemsXml(xml, QLatin1String(Child), net.*Items); },
    [](const rufNet &net, QXmlStreamWriter &xml) {
        writeItemsXml(xml, Element, QLatin1String(Child), net.*Items);
    });

// "(nettermgroup (pinlist ...) ...)": the pins of every inner pin list; the rule file only.
const rufFieldHooks<rufNet> netTermGroupHooks =
    rufFieldHooks<rufNet>::ruleFileOnly([](rufNet &net, rufCbParse *parser) {
        while (parser->nextKeyword()) {
            if (parser->token == QLatin1String("pinlist"))
                parseItems(parser, QLatin1String(functerm), net.netTermGroupPinList);
            else
                parser->skipList();
        }
    });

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
    Field::custom(pinListElement, pinListElement,
                  wrappedListHooks<&rufNet::pinList, pinListElement, functerm>)
        .asElement(),
    Field::custom("priorlayer", "priorlayer", rufFields::priorLayerHooks<rufNet>).asElement(),
    Field::rowsOf<rufPinPairSameLengRows<rufTolerance>>(),
    Field::rowsOf<rufShieldRows<true>>(),
    Field::custom(junctionListElement, junctionListElement,
                  wrappedListHooks<&rufNet::junctionList, junctionListElement, junction>)
        .asElement(),
    Field::custom(viaListElement, viaListElement,
                  wrappedListHooks<&rufNet::viaList, viaListElement, junctionVia>)
        .asElement(),
    Field::custom(orderedPinListElement, orderedPinListElement,
                  wrappedListHooks<&rufNet::orderedPinList, orderedPinListElement, functerm>)
        .asElement(),
    Field::custom("nettermgroup", nullptr, netTermGroupHooks),
    Field::list<&rufNet::pinPairs>("pinpair", "pinpair"),
    Field::properties(&rufNet::properties),
};

} // namespace

const rufCodec<rufNet> rufNet::codec =
    rufFields::codec<fields>("net").withHead(rufFields::readHeadName<rufNet, &rufNet::name>);
