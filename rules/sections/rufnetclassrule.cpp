#include "rules/sections/rufnetclassrule.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

using Limit = rufNetLimit<rufNetClassRule>;

// In the order the writer puts them.
const Limit limits[] = {
    {"maxtrclength", "maxtrclength", &rufNetClassRule::maxtrclength},
    {"mintrclength", "mintrclength", &rufNetClassRule::mintrclength},
    {"pinpairmaxleng", "pinpairmaxleng", &rufNetClassRule::pinpairmaxleng},
    {"pinpairminleng", "pinpairminleng", &rufNetClassRule::pinpairminleng},
    {"samelngtlc", "samelengtlc", &rufNetClassRule::samelengtlc},
    {"shieldgap", "shieldgap", &rufNetClassRule::shieldgap},
    {"parallelgap", "parallelgap", &rufNetClassRule::parallelgap},
    {"parallellength", "parallellength", &rufNetClassRule::parallellength},
    {"maxdelay", "maxdelay", &rufNetClassRule::maxdelay},
    {"stublength", "stublength", &rufNetClassRule::stublength},
    {"maximpedance", "maximpedance", &rufNetClassRule::maximpedance},
    {"minimpedance", "minimpedance", &rufNetClassRule::minimpedance},
    {"period", "period", &rufNetClassRule::period},
    {"duty", "duty", &rufNetClassRule::duty},
    {"risetime", "risetime", &rufNetClassRule::risetime},
    {"voltamplitute", "voltamplitude", &rufNetClassRule::voltamplitude},
    {"maxxtalk", "maxxtalk", &rufNetClassRule::maxxtalk},
};

int modeCode(QStringView word)
{
    if (word == QLatin1String("ONESIDE"))
        return rufNetClassRule::PriorLayerOneSide;
    if (word == QLatin1String("ORDER"))
        return rufNetClassRule::PriorLayerOrder;
    if (word == QLatin1String("EQUAL"))
        return rufNetClassRule::PriorLayerEqual;
    return rufNetClassRule::PriorLayerNone;
}

QString modeWord(int code)
{
    switch (code) {
    case rufNetClassRule::PriorLayerOneSide:
        return QStringLiteral("ONESIDE");
    case rufNetClassRule::PriorLayerOrder:
        return QStringLiteral("ORDER");
    case rufNetClassRule::PriorLayerEqual:
        return QStringLiteral("EQUAL");
    default:
        return QString();
    }
}

// "(priorlayer N)" or "(priorlayer N M)": the first value, then the second when it is an atom.
void parsePriorLayer(rufCbParse *parser, rufNetClassRule &rule)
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
            rule.conductive1 = parser->token.toInt(nullptr, 10);
        else if (count == 1 && parser->isAtom)
            rule.conductive2 = parser->token.toInt(nullptr, 10);
        ++count;
    }
}

} // namespace

bool rufNetClassRule::parse(rufCbParse *parser)
{
    if (!readHead(parser, netClassId))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (parseLimit(parser, *this, limits))
            continue;
        if (keyword == QLatin1String("shield"))
            readSwitchText(parser, shield, QLatin1String("net"), shieldNet);
        else if (keyword == QLatin1String("priorlayer"))
            parsePriorLayer(parser, *this);
        else if (keyword == QLatin1String("priorlayermode"))
            priorlayermode = modeCode(parser->readValueText());
        else if (keyword == QLatin1String("shieldtracerulestk"))
            shieldtracerulestk = parser->readValueText();
        else if (keyword == QLatin1String("maxviacount"))
            maxviacount = readValueInt(parser);
        else if (keyword == QLatin1String("viacountforfanout"))
            viacountforfanout = readValueInt(parser);
        else if (rufProperty::isPropertyName(keyword))
            parseProperty(parser, properties);
        else
            parser->skipList();
    }
    return true;
}

void rufNetClassRule::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    netClassId = attributes.value(QLatin1String("netclassid")).toString();
    if (attributes.hasAttribute(QLatin1String("shieldtracerulestk")))
        shieldtracerulestk = attributes.value(QLatin1String("shieldtracerulestk")).toString();
    if (attributes.hasAttribute(QLatin1String("priorlayermode")))
        priorlayermode = modeCode(attributes.value(QLatin1String("priorlayermode")));
    if (attributes.hasAttribute(QLatin1String("maxviacount")))
        maxviacount = attributes.value(QLatin1String("maxviacount")).toInt(nullptr, 10);
    if (attributes.hasAttribute(QLatin1String("viacountforfanout")))
        viacountforfanout = attributes.value(QLatin1String("viacountforfanout")).toInt(nullptr, 10);
    readLimits(attributes, *this, limits);
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("shield")) {
            const QXmlStreamAttributes shieldAttributes = xml.attributes();
            shield = switchOf(shieldAttributes);
            if (shieldAttributes.hasAttribute(QLatin1String("net")))
                shieldNet = shieldAttributes.value(QLatin1String("net")).toString();
            xml.skipCurrentElement();
        } else if (element == QLatin1String("priorlayer")) {
            const QXmlStreamAttributes layer = xml.attributes();
            conductive1 = layer.value(QLatin1String("conductive1")).toInt(nullptr, 10);
            if (layer.hasAttribute(QLatin1String("conductive2")))
                conductive2 = layer.value(QLatin1String("conductive2")).toInt(nullptr, 10);
            xml.skipCurrentElement();
        } else if (rufProperty::isPropertyName(element)) {
            readPropertyXml(xml, properties);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void rufNetClassRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("netclassrule"));
    Attributes attributes;
    attributes.text("netclassid", netClassId);
    attributes.countIfSet("maxviacount", maxviacount);
    attributes.countIfSet("viacountforfanout", viacountforfanout);
    attributes.textIfSet("priorlayermode", modeWord(priorlayermode));
    attributes.textIfSet("shieldtracerulestk", shieldtracerulestk);
    for (const Limit &limit : limits)
        attributes.numberIfSet(limit.name, this->*limit.member);
    attributes.write(xml);
    if (shield) {
        xml.writeStartElement(QStringLiteral("shield"));
        xml.writeAttribute(QStringLiteral("switch"), QStringLiteral("ON"));
        if (rufXml::isWritten(shieldNet))
            xml.writeAttribute(QStringLiteral("net"), rufXml::safeText(shieldNet));
        xml.writeEndElement();
    }
    if (conductive1 != 0) {
        xml.writeStartElement(QStringLiteral("priorlayer"));
        xml.writeAttribute(QStringLiteral("conductive1"), QString::number(conductive1));
        if (conductive2 != 0)
            xml.writeAttribute(QStringLiteral("conductive2"), QString::number(conductive2));
        xml.writeEndElement();
    }
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
