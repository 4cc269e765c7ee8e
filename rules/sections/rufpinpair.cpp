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

using FuncTermField = rufField<rufFuncTerm>;

const rufFieldHooks<rufFuncTerm> attrHooks = {
    [](rufFuncTerm &pin, rufCbParse *parser) { pin.attr = attrCode(parser->readValueText()); },
    [](rufFuncTerm &pin, QStringView value) { pin.attr = attrCode(value); },
    [](const rufFuncTerm &pin) { return attrWord(pin.attr); },
    nullptr,
    nullptr,
};

// The component and the pin are the two names after the keyword in the rule file.
const FuncTermField funcTermFields[] = {
    FuncTermField::text(nullptr, "functionid", &rufFuncTerm::functionid).writtenAlways(),
    FuncTermField::text(nullptr, "terminal", &rufFuncTerm::terminal).writtenAlways(),
    FuncTermField::custom("attr", "attr", attrHooks),
    FuncTermField::mark("testpin", "testpin", &rufFuncTerm::testpin),
    FuncTermField::mark("nominateddriver", "driver", &rufFuncTerm::driver),
    FuncTermField::text("stimulus", "stimulus", &rufFuncTerm::stimulus),
    FuncTermField::properties(&rufFuncTerm::properties),
};

using PinPairField = rufField<rufPinPair>;

// The ends are placed by a rule of their own and read beside the table.
const PinPairField pinPairFields[] = {
    PinPairField::text("tracerulestack", "tracerulestack", &rufPinPair::tracerulestack),
    PinPairField::number("maxleng", "maxleng", &rufPinPair::maxleng),
    PinPairField::number("minleng", "minleng", &rufPinPair::minleng),
    PinPairField::number("maxdelay", "maxdelay", &rufPinPair::maxdelay),
    PinPairField::number("mindelay", "mindelay", &rufPinPair::mindelay),
    PinPairField::number("minimpedance", "minimpedance", &rufPinPair::minimpedance),
    PinPairField::number("maximpedance", "maximpedance", &rufPinPair::maximpedance),
    PinPairField::flag("neighborpin", "neighborpin", &rufPinPair::neighborpin),
    PinPairField::flag("stub", "stub", &rufPinPair::stub),
    PinPairField::properties(&rufPinPair::properties),
};

// An end of a pin pair element: "comp" and "pin", each taken as it stands.
void readPinIdentifier(rufXmlIn &xml, rufFuncTerm &end)
{
    end.functionid = xml.attribute(u"comp").toString();
    end.terminal = xml.attribute(u"pin").toString();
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
    if (readHead(parser, functionid) && readHead(parser, terminal))
        rufFields::parseLists(parser, *this, funcTermFields);
    return true;
}

void rufFuncTerm::readXml(QXmlStreamReader &xml)
{
    rufFields::readXml(xml, *this, funcTermFields);
}

void rufFuncTerm::writeXml(QXmlStreamWriter &xml) const
{
    rufFields::writeXml(xml, QLatin1String("functerm"), *this, funcTermFields);
}

bool rufPinPair::parse(rufCbParse *parser)
{
    while (parser->nextKeyword()) {
        if (rufFields::parse(parser, *this, pinPairFields))
            continue;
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
        } else {
            parser->skipList();
        }
    }
    return true;
}

void rufPinPair::readXml(QXmlStreamReader &xml)
{
    rufXmlIn in(xml);
    rufFields::readAttributes(in, *this, pinPairFields);
    rufFields::readChildren(in, *this, pinPairFields, [&] {
        const QStringView element = in.name();
        if (element == QLatin1String("pinidentifier1"))
            readPinIdentifier(in, end1);
        else if (element == QLatin1String("pinidentifier2"))
            readPinIdentifier(in, end2);
        else if (element == QLatin1String("junction1"))
            junction1 = in.readElementText();
        else if (element == QLatin1String("junction2"))
            junction2 = in.readElementText();
        else
            return false;
        return true;
    });
}

void rufPinPair::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("pinpair"));
    rufFields::writeAttributes(xml, *this, pinPairFields);
    if (!end1.functionid.isEmpty())
        writePinIdentifier(xml, "pinidentifier1", end1);
    if (!junction1.isEmpty())
        xml.writeTextElement(QStringLiteral("junction1"), rufXml::safeText(junction1));
    if (!end2.functionid.isEmpty())
        writePinIdentifier(xml, "pinidentifier2", end2);
    if (!junction2.isEmpty())
        xml.writeTextElement(QStringLiteral("junction2"), rufXml::safeText(junction2));
    rufFields::writeChildren(xml, *this, pinPairFields);
    xml.writeEndElement();
}
