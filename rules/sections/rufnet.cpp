#include "rules/sections/rufnet.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

struct Limit
{
    const char *name; // ".ruf" keyword and XML attribute
    double rufNet::*member;
};

// The limits in their declared order.
const Limit limits[] = {
    {"maxleng", &rufNet::maxleng},
    {"minleng", &rufNet::minleng},
    {"pinpairmaxleng", &rufNet::pinpairmaxleng},
    {"pinpairminleng", &rufNet::pinpairminleng},
    {"shieldgap", &rufNet::shieldgap},
    {"maxstub", &rufNet::maxstub},
    {"innernetparallelwidth", &rufNet::innernetparallelwidth},
    {"innernetparallelleng", &rufNet::innernetparallelleng},
    {"netmaxdelay", &rufNet::netmaxdelay},
    {"pinpairmaxdelay", &rufNet::pinpairmaxdelay},
    {"maximpedance", &rufNet::maximpedance},
    {"minimpedance", &rufNet::minimpedance},
    {"duty", &rufNet::duty},
    {"period", &rufNet::period},
    {"voltamplitude", &rufNet::voltamplitude},
    {"maxxtalk", &rufNet::maxxtalk},
    {"risetime", &rufNet::risetime},
    {"voltage", &rufNet::voltage},
};

struct Text
{
    const char *keyword; // ".ruf" keyword
    const char *name;    // XML attribute
    QString rufNet::*member;
};

const Text texts[] = {
    {"netclassrule", "netclassrule", &rufNet::netclassrule},
    {"clearanceclass", "clearanceclass", &rufNet::clearanceclass},
    {"shieldtracerulestk", "shieldtrcrulestk", &rufNet::shieldtrcrulestk},
    {"designrulestack", "designrulestack", &rufNet::designrulestack},
    {"tracerulestack", "tracerulestack", &rufNet::tracerulestack},
    {"boarddesignrulestack", "boarddesignrulestack", &rufNet::boarddesignrulestack},
    {"samenetdesignrulestack", "samenetdesignrulestack", &rufNet::samenetdesignrulestack},
};

struct Count
{
    const char *keyword;
    const char *name;
    int rufNet::*member;
};

const Count counts[] = {
    {"pen", "pen", &rufNet::pen},
    {"priority", "priority", &rufNet::priority},
    {"viacountforfanout", "viacountforfanout", &rufNet::viacountforfanout},
    {"maxviacount", "maxviacount", &rufNet::maxviacount},
    {"numberoftestpad", "numberoftestpads", &rufNet::numberoftestpads},
};

double limitValue(const rufNet &net, const char *name)
{
    for (const Limit &limit : limits) {
        if (qstrcmp(limit.name, name) == 0)
            return net.*limit.member;
    }
    return 0;
}

// "(priorlayer N)" or "(priorlayer N M)": the first value, then the second when it is an atom.
void parsePriorLayer(rufCbParse *parser, rufNet &net)
{
    int count = 0;
    while (!parser->atEnd()) {
        const int kind = parser->nextToken();
        if (kind == rufCbParse::CloseToken || kind == rufCbParse::EndOfFileToken)
            return;
        if (kind == rufCbParse::KeywordToken) {
            parser->skipList();
            continue;
        }
        if (count == 0)
            net.conductive1 = parser->token.toUInt(nullptr, 10);
        else if (count == 1 && parser->isAtom)
            net.conductive2 = parser->token.toUInt(nullptr, 10);
        ++count;
    }
}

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

void readNamedChildren(QXmlStreamReader &xml, QLatin1String child, QStringList &names)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == child)
            names.append(xml.readElementText(QXmlStreamReader::SkipChildElements));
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
void readFuncTermsXml(QXmlStreamReader &xml, QList<rufFuncTerm> &pins)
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

} // namespace

bool rufNet::parsePinList(rufCbParse *parser, QList<rufFuncTerm> &pins)
{
    parseFuncTerms(parser, pins);
    return true;
}

void rufNet::readPinListXml(QXmlStreamReader &xml, QList<rufFuncTerm> &pins)
{
    readFuncTermsXml(xml, pins);
}

void rufNet::writePinListXml(QXmlStreamWriter &xml, const QList<rufFuncTerm> &pins)
{
    if (pins.isEmpty())
        return;
    xml.writeStartElement(QStringLiteral("pinlist"));
    for (const rufFuncTerm &pin : pins)
        pin.writeXml(xml);
    xml.writeEndElement();
}

bool rufNet::parse(rufCbParse *parser)
{
    if (!readHead(parser, name))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        bool known = false;
        for (const Text &text : texts) {
            if (keyword == QLatin1String(text.keyword)) {
                this->*text.member = parser->readValueText();
                known = true;
                break;
            }
        }
        for (const Count &count : counts) {
            if (!known && keyword == QLatin1String(count.keyword)) {
                this->*count.member = readValueInt(parser);
                known = true;
                break;
            }
        }
        for (const Limit &limit : limits) {
            if (!known && keyword == QLatin1String(limit.name)) {
                this->*limit.member = parser->readValueDouble();
                known = true;
                break;
            }
        }
        if (known)
            continue;

        if (keyword == QLatin1String("priorlayer")) {
            parsePriorLayer(parser, *this);
        } else if (keyword == QLatin1String("priorlayermode")) {
            const QString word = parser->readValueText();
            if (word == QLatin1String("ONESIDE"))
                priorlayermode = PriorLayerOneSide;
            else if (word == QLatin1String("ORDER"))
                priorlayermode = PriorLayerOrder;
            else if (word == QLatin1String("EQUAL"))
                priorlayermode = PriorLayerEqual;
        } else if (keyword == QLatin1String("tbranch")) {
            const QString word = parser->readValueText();
            if (word == QLatin1String("EXCEPTWIR"))
                tbranch = TBranchExceptWire;
            else if (word == QLatin1String("TERMONLY"))
                tbranch = TBranchTermOnly;
            else if (word == QLatin1String("INHIBIT"))
                tbranch = TBranchInhibit;
        } else if (keyword == QLatin1String("testpad")) {
            if (parser->readValueText() == QLatin1String("REQUIRED"))
                testpad = TestPadRequired;
        } else if (keyword == QLatin1String("daisy")) {
            readOnOff(parser, daisy);
        } else if (keyword == QLatin1String("middriven")) {
            readOnOff(parser, middriven);
        } else if (keyword == QLatin1String("loop")) {
            readOnOff(parser, loop);
        } else if (keyword == QLatin1String("pinpairsameleng")) {
            readSwitchNumber(parser, pinPairSameLeng, QLatin1String("samelengthtolerance"),
                             sameLengthTolerance);
        } else if (keyword == QLatin1String("shield")) {
            readSwitchText(parser, shield, QLatin1String("net"), shieldNet);
        } else if (keyword == QLatin1String("pinlist")) {
            parsePinList(parser, pinList);
        } else if (keyword == QLatin1String("orderedpinlist")) {
            parseFuncTerms(parser, orderedPinList);
        } else if (keyword == QLatin1String("nettermgroup")) {
            while (parser->nextKeyword()) {
                if (parser->token == QLatin1String("pinlist"))
                    parsePinList(parser, netTermGroupPinList);
                else
                    parser->skipList();
            }
        } else if (keyword == QLatin1String("junctionlist")) {
            parseNamedSubLists(parser, QLatin1String("junction"), junctionList);
        } else if (keyword == QLatin1String("vialist")) {
            parseNamedSubLists(parser, QLatin1String("junctionvia"), viaList);
        } else if (keyword == QLatin1String("pinpair")) {
            rufPinPair pair;
            pair.parse(parser);
            pinPairs.append(pair);
        } else if (keyword == QLatin1String("rgb")) {
            readRgb(parser, rgb);
        } else if (rufProperty::isPropertyName(keyword)) {
            parseProperty(parser, properties);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufNet::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    name = attributes.value(QLatin1String("netname")).toString();
    for (const Count &count : counts)
        rufNetForms::readInt(attributes, count.name, this->*count.member);
    for (const Limit &limit : limits)
        readDouble(attributes, limit.name, this->*limit.member);
    readOnOff(attributes, "daisy", daisy);
    readOnOff(attributes, "middriven", middriven);
    readOnOff(attributes, "loop", loop);
    for (const Text &text : texts)
        readText(attributes, text.name, this->*text.member);
    readRgb(attributes, rgb);
    QString word;
    if (readText(attributes, "priorlayermode", word)) {
        priorlayermode = word == QLatin1String("ONESIDE") ? PriorLayerOneSide
                         : word == QLatin1String("ORDER") ? PriorLayerOrder
                                                          : PriorLayerEqual;
    }
    if (readText(attributes, "tbranch", word)) {
        tbranch = word == QLatin1String("EXCEPTWIR")  ? TBranchExceptWire
                  : word == QLatin1String("TERMONLY") ? TBranchTermOnly
                                                      : TBranchInhibit;
    }
    if (readText(attributes, "testpad", word))
        testpad = word == QLatin1String("REQUIRED") ? TestPadRequired : TestPadOther;

    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (rufProperty::isPropertyName(element)) {
            readPropertyXml(xml, properties);
        } else if (element == QLatin1String("priorlayer")) {
            const QXmlStreamAttributes layer = xml.attributes();
            conductive1 = layer.value(QLatin1String("conductive1")).toUInt(nullptr, 10);
            const QStringView second = layer.value(QLatin1String("conductive2"));
            if (!second.isEmpty())
                conductive2 = second.toUInt(nullptr, 10);
            xml.skipCurrentElement();
        } else if (element == QLatin1String("pinpairsameleng")) {
            const QXmlStreamAttributes same = xml.attributes();
            pinPairSameLeng = switchOf(same);
            sameLengthTolerance = same.value(QLatin1String("tolerance")).toDouble();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("shield")) {
            const QXmlStreamAttributes shieldAttributes = xml.attributes();
            shield = switchOf(shieldAttributes);
            shieldNet = shieldAttributes.value(QLatin1String("net")).toString();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("pinlist")) {
            readPinListXml(xml, pinList);
        } else if (element == QLatin1String("orderedpinlist")) {
            readFuncTermsXml(xml, orderedPinList);
        } else if (element == QLatin1String("junctionlist")) {
            readNamedChildren(xml, QLatin1String("junction"), junctionList);
        } else if (element == QLatin1String("vialist")) {
            readNamedChildren(xml, QLatin1String("junctionvia"), viaList);
        } else if (element == QLatin1String("pinpair")) {
            rufPinPair pair;
            pair.readXml(xml);
            pinPairs.append(pair);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufNet::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("net"));
    Attributes attributes;
    attributes.text("netname", name);
    attributes.countIfSet("pen", pen);
    attributes.countIfSet("priority", priority);
    attributes.onIfSet("daisy", daisy);
    attributes.onIfSet("middriven", middriven);
    for (const char *limit :
         {"maxleng", "minleng", "pinpairmaxleng", "pinpairminleng", "shieldgap", "voltage"})
        attributes.numberIfSet(limit, limitValue(*this, limit));
    attributes.textIfSet("shieldtrcrulestk", shieldtrcrulestk);
    attributes.numberIfSet("maxstub", maxstub);
    attributes.rgb(rgb, true);
    if (priorlayermode != PriorLayerNone) {
        attributes.text("priorlayermode", priorlayermode == PriorLayerOneSide ? QStringLiteral("ONESIDE")
                                          : priorlayermode == PriorLayerOrder ? QStringLiteral("ORDER")
                                                                              : QStringLiteral("EQUAL"));
    }
    if (tbranch != TBranchNone) {
        attributes.text("tbranch", tbranch == TBranchExceptWire ? QStringLiteral("EXCEPTWIR")
                                   : tbranch == TBranchTermOnly ? QStringLiteral("TERMONLY")
                                                                : QStringLiteral("INHIBIT"));
    }
    attributes.onIfSet("loop", loop);
    attributes.numberIfSet("innernetparallelwidth", innernetparallelwidth);
    attributes.numberIfSet("innernetparallelleng", innernetparallelleng);
    if (testpad == TestPadRequired)
        attributes.text("testpad", QStringLiteral("REQUIRED"));
    attributes.numberIfSet("netmaxdelay", netmaxdelay);
    attributes.numberIfSet("pinpairmaxdelay", pinpairmaxdelay);
    attributes.numberIfSet("maximpedance", maximpedance);
    attributes.numberIfSet("minimpedance", minimpedance);
    attributes.textIfSet("designrulestack", designrulestack);
    attributes.textIfSet("samenetdesignrulestack", samenetdesignrulestack);
    attributes.textIfSet("boarddesignrulestack", boarddesignrulestack);
    attributes.textIfSet("tracerulestack", tracerulestack);
    attributes.countIfSet("viacountforfanout", viacountforfanout);
    attributes.countIfSet("maxviacount", maxviacount);
    attributes.numberIfSet("period", period);
    attributes.numberIfSet("duty", duty);
    attributes.numberIfSet("risetime", risetime);
    attributes.numberIfSet("voltamplitude", voltamplitude);
    attributes.numberIfSet("maxxtalk", maxxtalk);
    attributes.countIfSet("numberoftestpads", numberoftestpads);
    attributes.textIfSet("netclassrule", netclassrule);
    attributes.textIfSet("clearanceclass", clearanceclass);
    attributes.write(xml);

    writePinListXml(xml, pinList);
    if (conductive1 != 0) {
        xml.writeStartElement(QStringLiteral("priorlayer"));
        xml.writeAttribute(QStringLiteral("conductive1"), QString::number(conductive1));
        if (conductive2 != 0)
            xml.writeAttribute(QStringLiteral("conductive2"), QString::number(conductive2));
        xml.writeEndElement();
    }
    if (pinPairSameLeng)
        writeSwitchElement(xml, "pinpairsameleng", "tolerance", sameLengthTolerance);
    if (shield) {
        xml.writeStartElement(QStringLiteral("shield"));
        xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
        xml.writeAttribute(QStringLiteral("net"), rufXml::safeText(shieldNet));
        xml.writeEndElement();
    }
    writeNamedChildren(xml, "junctionlist", "junction", junctionList);
    writeNamedChildren(xml, "vialist", "junctionvia", viaList);
    if (!orderedPinList.isEmpty()) {
        xml.writeStartElement(QStringLiteral("orderedpinlist"));
        for (const rufFuncTerm &pin : orderedPinList)
            pin.writeXml(xml);
        xml.writeEndElement();
    }
    for (const rufPinPair &pair : pinPairs)
        pair.writeXml(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
