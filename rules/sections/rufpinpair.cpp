/*
 * Reads a function terminal and a pin pair from the rule file and from XML, and writes them to
 * XML, through field tables given to rufFields::codec. The terminal's table takes its component
 * and pin as the two head values and turns its role word into a code. The pin pair's table holds
 * the shared limit rows, two marks, the two pin ends and the two junctions. In the rule file the
 * ends come through an extra-list hook instead: "functerm" and "junction" lists fill the first end
 * while it is empty and the second end after that.
 */
#include "rules/sections/rufpinpair.h"

#include "rules/ruffields.h"

namespace {

// 0 gives an empty word. Any code that is not listed also gives "SOURCE", so 6300 and an unlisted
// 6399 both write "SOURCE".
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

// Any other word, the empty one included, becomes AttrTerminator, so reading a word never leaves
// attr at 0.
int attrCode(QStringView word)
{
    if (word == QLatin1String("SOURCE"))
        return rufFuncTerm::AttrSource;
    if (word == QLatin1String("LOAD"))
        return rufFuncTerm::AttrLoad;
    return rufFuncTerm::AttrTerminator;
}

using FuncTermField = rufField<rufFuncTerm>;

const rufFieldHooks<rufFuncTerm> attrHooks = rufFieldHooks<rufFuncTerm>::attribute(
    [](rufFuncTerm &pin, rufCbParse *parser) { pin.attr = attrCode(parser->readValueText()); },
    [](rufFuncTerm &pin, QStringView value) { pin.attr = attrCode(value); },
    [](const rufFuncTerm &pin) { return attrWord(pin.attr); });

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

// An end of a pin pair element: the pin (written when it names a component) or the junction (written
// when it is not empty), each under the element of its own.
inline constexpr char pinIdentifier1[] = "pinidentifier1";
inline constexpr char pinIdentifier2[] = "pinidentifier2";
inline constexpr char junction1[] = "junction1";
inline constexpr char junction2[] = "junction2";

// The rule-file hook is null. In the rule file, junctions reach the pair only through the
// withOtherLists hook below.
template <QString rufPinPair::*Junction, const char *Element>
const rufFieldHooks<rufPinPair> junctionHooks = rufFieldHooks<rufPinPair>::element(
    nullptr, [](rufPinPair &pair, rufXmlIn &xml) { pair.*Junction = xml.readElementText(); },
    [](const rufPinPair &pair, QXmlStreamWriter &xml) {
        // An empty junction writes no element, so reading the XML back leaves that junction empty.
        if (!(pair.*Junction).isEmpty())
            xml.writeTextElement(QLatin1String(Element), rufXml::safeText(pair.*Junction));
    });

using PinPairField = rufField<rufPinPair>;

// In the rule file the ends are placed by a rule of their own, read beside the table.
const PinPairField pinPairFields[] = {
    PinPairField::rowsOf<rufPinPairLimitRows>(),
    PinPairField::flag("neighborpin", "neighborpin", &rufPinPair::neighborpin),
    PinPairField::flag("stub", "stub", &rufPinPair::stub),
    PinPairField::custom(nullptr, pinIdentifier1,
                         rufPinElementHooks<rufPinPair, &rufPinPair::end1, pinIdentifier1, false>)
        .asElement(),
    PinPairField::custom(nullptr, junction1, junctionHooks<&rufPinPair::junction1, junction1>).asElement(),
    PinPairField::custom(nullptr, pinIdentifier2,
                         rufPinElementHooks<rufPinPair, &rufPinPair::end2, pinIdentifier2, false>)
        .asElement(),
    PinPairField::custom(nullptr, junction2, junctionHooks<&rufPinPair::junction2, junction2>).asElement(),
    PinPairField::properties(&rufPinPair::properties),
};

} // namespace

void rufFuncTerm::readPinXml(rufXmlIn &xml)
{
    functionid = xml.attribute(u"comp").toString();
    terminal = xml.attribute(u"pin").toString();
    // Any children are passed over, and the reader stops on the element's end tag.
    xml.skipCurrentElement();
}

void rufFuncTerm::writePinXml(QXmlStreamWriter &xml, QLatin1String element) const
{
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("comp"), rufXml::safeText(functionid));
    xml.writeAttribute(QStringLiteral("pin"), rufXml::safeText(terminal));
    xml.writeEndElement();
}

const rufCodec<rufFuncTerm> rufFuncTerm::codec =
    rufFields::codec<funcTermFields>("functerm").withHead([](rufFuncTerm &pin, rufCbParse *parser) {
        // The && means the terminal is read only after the component head has been read.
        return rufFields::readHead(parser, pin.functionid) && rufFields::readHead(parser, pin.terminal);
    });

const rufCodec<rufPinPair> rufPinPair::codec =
    rufFields::codec<pinPairFields>("pinpair").withOtherLists([](rufPinPair &pair, rufCbParse *parser) {
        const QString &keyword = parser->token;
        // The first end is the first of the two that the file fills; every later pin or junction is the
        // second.
        const bool firstEndEmpty = pair.end1.functionid.isEmpty() && pair.junction1.isEmpty();
        if (keyword == QLatin1String("functerm")) {
            rufFuncTerm end;
            // Only the component and the pin are taken, so every other member of the end keeps its
            // default.
            rufFields::readPinOfFuncTerm(parser, end.functionid, end.terminal);
            (firstEndEmpty ? pair.end1 : pair.end2) = end;
        } else if (keyword == QLatin1String("junction")) {
            const QString name = parser->readValueText();
            (firstEndEmpty ? pair.junction1 : pair.junction2) = name;
        } else {
            // Lists other than "functerm" and "junction" are reported as not handled here.
            return false;
        }
        return true;
    });
