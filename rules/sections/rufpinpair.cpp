#include "rules/sections/rufpinpair.h"

#include "rules/sections/rufnetforms.h"

using namespace rufNetForms;

namespace {

QString attrWord(int code)
{
    switch (code) {
    case 0:
        return QString();
    case rufFuncTerm::AttrLoad:
        return QStringLiteral("LOAD");
    case rufFuncTerm::AttrTerminator:
        return QStringLiteral("TERMINATOR");
    default:
        return QStringLiteral("SOURCE");
    }
}

int attrCode(QStringView word)
{
    if (word == QLatin1String("SOURCE"))
        return rufFuncTerm::AttrSource;
    if (word == QLatin1String("LOAD"))
        return rufFuncTerm::AttrLoad;
    return rufFuncTerm::AttrTerminator;
}

// An end of a pin pair element: "comp" and "pin", each taken as it stands.
void readPinIdentifier(QXmlStreamReader &xml, rufFuncTerm &end)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    end.functionid = attributes.value(QLatin1String("comp")).toString();
    end.terminal = attributes.value(QLatin1String("pin")).toString();
    xml.skipCurrentElement();
}

void writePinIdentifier(QXmlStreamWriter &xml, const char *element, const rufFuncTerm &end)
{
    xml.writeStartElement(QLatin1String(element));
    xml.writeAttribute(QStringLiteral("comp"), rufXml::safeText(end.functionid));
    xml.writeAttribute(QStringLiteral("pin"), rufXml::safeText(end.terminal));
    xml.writeEndElement();
}

} // namespace

bool rufFuncTerm::parse(rufCbParse *parser)
{
    if (!readHead(parser, functionid))
        return true;
    if (!readHead(parser, terminal))
        return true;
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        if (keyword == QLatin1String("attr")) {
            const QString word = parser->readValueText();
            attr = attrCode(word);
        } else if (keyword == QLatin1String("testpin")) {
            parser->readSwitch(testpin);
        } else if (keyword == QLatin1String("nominateddriver")) {
            parser->readSwitch(driver);
        } else if (keyword == QLatin1String("stimulus")) {
            stimulus = parser->readValueText();
        } else if (rufProperty::isPropertyName(keyword)) {
            parseProperty(parser, properties);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufFuncTerm::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    functionid = attributes.value(QLatin1String("functionid")).toString();
    terminal = attributes.value(QLatin1String("terminal")).toString();
    QString word;
    if (readText(attributes, "attr", word))
        attr = word == QLatin1String("LOAD")     ? AttrLoad
               : word == QLatin1String("SOURCE") ? AttrSource
                                                 : AttrTerminator;
    if (!attributes.value(QLatin1String("testpin")).isEmpty())
        testpin = true;
    if (!attributes.value(QLatin1String("driver")).isEmpty())
        driver = true;
    readText(attributes, "stimulus", stimulus);
    while (xml.readNextStartElement()) {
        if (rufProperty::isPropertyName(xml.name()))
            readPropertyXml(xml, properties);
        else
            xml.skipCurrentElement();
    }
}

void rufFuncTerm::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("functerm"));
    Attributes attributes;
    attributes.text("functionid", functionid);
    attributes.text("terminal", terminal);
    attributes.textIfSet("attr", attrWord(attr));
    attributes.onIfSet("testpin", testpin);
    attributes.onIfSet("driver", driver);
    attributes.textIfSet("stimulus", stimulus);
    attributes.write(xml);
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}

bool rufPinPair::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        const QString &keyword = parser->token;
        // The first end is the first of the two that the file fills; every later pin or junction is the
        // second.
        const bool firstEndEmpty = end1.functionid.isEmpty() && junction1.isEmpty();
        if (keyword == QLatin1String("functerm")) {
            rufFuncTerm end;
            readPinOfFuncTerm(parser, end.functionid, end.terminal);
            (firstEndEmpty ? end1 : end2) = end;
        } else if (keyword == QLatin1String("junction")) {
            const QString name = parser->readValueText();
            (firstEndEmpty ? junction1 : junction2) = name;
        } else if (keyword == QLatin1String("maxleng")) {
            maxleng = parser->readValueDouble();
        } else if (keyword == QLatin1String("minleng")) {
            minleng = parser->readValueDouble();
        } else if (keyword == QLatin1String("maxdelay")) {
            maxdelay = parser->readValueDouble();
        } else if (keyword == QLatin1String("mindelay")) {
            mindelay = parser->readValueDouble();
        } else if (keyword == QLatin1String("maximpedance")) {
            maximpedance = parser->readValueDouble();
        } else if (keyword == QLatin1String("minimpedance")) {
            minimpedance = parser->readValueDouble();
        } else if (keyword == QLatin1String("neighborpin")) {
            readOnOff(parser, neighborpin);
        } else if (keyword == QLatin1String("stub")) {
            readOnOff(parser, stub);
        } else if (keyword == QLatin1String("tracerulestack")) {
            tracerulestack = parser->readValueText();
        } else if (rufProperty::isPropertyName(keyword)) {
            parseProperty(parser, properties);
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufPinPair::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    readDouble(attributes, "maxleng", maxleng);
    readDouble(attributes, "minleng", minleng);
    readDouble(attributes, "maxdelay", maxdelay);
    readDouble(attributes, "mindelay", mindelay);
    readDouble(attributes, "maximpedance", maximpedance);
    readDouble(attributes, "minimpedance", minimpedance);
    readOnOff(attributes, "neighborpin", neighborpin);
    readOnOff(attributes, "stub", stub);
    readText(attributes, "tracerulestack", tracerulestack);
    while (xml.readNextStartElement()) {
        const QStringView element = xml.name();
        if (element == QLatin1String("pinidentifier1"))
            readPinIdentifier(xml, end1);
        else if (element == QLatin1String("pinidentifier2"))
            readPinIdentifier(xml, end2);
        else if (element == QLatin1String("junction1"))
            junction1 = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (element == QLatin1String("junction2"))
            junction2 = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (rufProperty::isPropertyName(element))
            readPropertyXml(xml, properties);
        else
            xml.skipCurrentElement();
    }
}

void rufPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("pinpair"));
    Attributes attributes;
    attributes.textIfSet("tracerulestack", tracerulestack);
    attributes.numberIfSet("maxleng", maxleng);
    attributes.numberIfSet("minleng", minleng);
    attributes.numberIfSet("maxdelay", maxdelay);
    attributes.numberIfSet("mindelay", mindelay);
    attributes.numberIfSet("minimpedance", minimpedance);
    attributes.numberIfSet("maximpedance", maximpedance);
    attributes.onIfSet("neighborpin", neighborpin);
    attributes.onIfSet("stub", stub);
    attributes.write(xml);
    if (!end1.functionid.isEmpty())
        writePinIdentifier(xml, "pinidentifier1", end1);
    if (!junction1.isEmpty())
        xml.writeTextElement(QStringLiteral("junction1"), rufXml::safeText(junction1));
    if (!end2.functionid.isEmpty())
        writePinIdentifier(xml, "pinidentifier2", end2);
    if (!junction2.isEmpty())
        xml.writeTextElement(QStringLiteral("junction2"), rufXml::safeText(junction2));
    rufWritePropertiesXml(xml, properties);
    xml.writeEndElement();
}
