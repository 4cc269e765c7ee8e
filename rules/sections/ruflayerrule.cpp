/*
 * Builds the codecs of three rule records: a conductive layer rule, a qualified padstack and a
 * qualified testpad. Each reads the parenthesized rule file and reads and writes XML. Each record
 * has a field table in the order the writer emits them, and rufFields::codec makes the codec from
 * that table. withParse gives each record its own rule-file reading, so the leading positional
 * value of the list (the layer number or the padstack name) reaches its field before the sub-lists
 * go through the table. Custom hooks cover the fields whose forms differ between the formats: the
 * material numbers, the direction element and the placement-layer word.
 */
#include "rules/sections/ruflayerrule.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"
#include "rules/sections/rufqualifiedpadstack.h"
#include "rules/sections/rufqualifiedtestpad.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace {

using LayerField = rufField<rufLayerRule>;

// "(availablematerial N N ...)"; in XML the numbers joined by single blanks, read up to the first empty
// piece.
constexpr rufFieldHooks<rufLayerRule> availableMaterial = rufFieldHooks<rufLayerRule>::attribute(
    [](rufLayerRule &layer, rufCbParse *parser) {
        // Each value of the list becomes one int, in file order and with duplicates kept; a value
        // that is no number appends 0, since toInt returns 0 when it fails.
        rufFields::forEachValue(
            parser, [&](const QString &value) { layer.availableMaterial.append(value.toInt(nullptr, 10)); });
    },
    [](rufLayerRule &layer, QStringView numbers) {
        // Splitting at single blanks keeps empty pieces, so "3 5" gives 3 and 5, while "3  5"
        // stops after 3 at the empty piece between the two blanks.
        for (const QStringView piece : numbers.split(QLatin1Char(' '))) {
            if (piece.isEmpty())
                break;
            layer.availableMaterial.append(piece.toInt(nullptr, 10));
        }
    },
    [](const rufLayerRule &layer) {
        QStringList numbers;
        for (const int material : layer.availableMaterial)
            numbers.append(QString::number(material));
        // An empty list gives an empty string; [1, 2] gives "1 2", which the XML reader above
        // reads back as the same list.
        return numbers.join(QLatin1Char(' '));
    });

// "(direction ANGLE (allowviolation V))"; in XML an element with "angle" and "allowviolation", always
// written.
constexpr rufFieldHooks<rufLayerRule> direction = rufFieldHooks<rufLayerRule>::element(
    [](rufLayerRule &layer, rufCbParse *parser) {
        rufFields::walkList(
            parser,
            [&](int index) {
                // Only the first positional value is the angle; any further positional values are
                // passed over.
                if (index == 0)
                    layer.direction = parser->token.toInt(nullptr, 10);
            },
            [&] {
                // Other sub-lists are skipped with their list, so a stray sub-list cannot end the
                // direction list early.
                if (rufFields::keywordIs(parser, "allowviolation"))
                    layer.allowViolation = rufFields::firstValueNumber(parser);
                else
                    parser->skipList();
            });
    },
    [](rufLayerRule &layer, rufXmlIn &xml) {
        layer.direction = xml.attribute(u"angle").toInt(nullptr, 10);
        layer.allowViolation = xml.attribute(u"allowviolation").toDouble();
        // Consumes the rest of the element up to its end tag, so the caller continues at the next
        // sibling.
        xml.skipCurrentElement();
    },
    [](const rufLayerRule &layer, QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("direction"));
        xml.writeAttribute(QStringLiteral("angle"), QString::number(layer.direction));
        xml.writeAttribute(QStringLiteral("allowviolation"), rufXml::number(layer.allowViolation));
        xml.writeEndElement();
    });

// In the order the writer puts them; the layer number is the first value of the rule-file list.
const LayerField layerFields[] = {
    LayerField::integer(nullptr, "conductivelayernumber", &rufLayerRule::conductiveLayerNumber)
        .writtenAlways(),
    LayerField::text("fullsurface", "fullsurface", &rufLayerRule::fullSurface),
    LayerField::text("wiringgrid", "wiringgrid", &rufLayerRule::wiringGrid),
    LayerField::custom("availablematerial", "availablematerial", availableMaterial),
    LayerField::custom("direction", "direction", direction).asElement(),
};

// "(keyword NAME (sub ...) ...)": the name, then each sub-list into its field of the table.
template <class Record, std::size_t N>
void parseNamed(rufCbParse *parser, Record &record, QString &name, const rufField<Record> (&fields)[N])
{
    // walkNamed reads the head name into name, then calls the lambda for each sub-list; a sub-list
    // the table does not take is skipped with its list.
    rufFields::walkNamed(parser, name, [&] {
        if (!rufFields::parse(parser, record, fields, rufFields::valueForms))
            parser->skipList();
    });
}

} // namespace

// XML goes through the table. In the rule file, the layer number is a bare value at the head:
// "(layer 2 (fullsurface X))" sets conductiveLayerNumber to 2 and fullSurface to X.
const rufCodec<rufLayerRule> rufLayerRule::codec =
    rufFields::codec<layerFields>("layer").withParse([](rufLayerRule &layer, rufCbParse *parser) {
        rufFields::walkList(
            parser,
            [&](int index) {
                if (index == 0)
                    layer.conductiveLayerNumber = parser->token.toInt(nullptr, 10);
            },
            [&] {
                if (!rufFields::parse(parser, layer, layerFields, rufFields::valueForms))
                    parser->skipList();
            });
        // Returns true whatever the list held; unknown sub-lists were already skipped.
        return true;
    });

namespace {

using PadstackField = rufField<rufQualifiedPadstack>;

// In the order the writer puts them; the padstack name is the first value of the rule-file list.
const PadstackField padstackFields[] = {
    PadstackField::text(nullptr, "padstackname", &rufQualifiedPadstack::padstackName).writtenAlways(),
    PadstackField::integer("from", "from", &rufQualifiedPadstack::from).writtenAlways(),
    PadstackField::integer("to", "to", &rufQualifiedPadstack::to).writtenAlways(),
    PadstackField::text("net", "net", &rufQualifiedPadstack::net),
};

} // namespace

// The rule-file form "(qualifiedpadstack NAME (from F) (to T) (net N))" takes its name through
// parseNamed; the other sub-lists go through padstackFields.
const rufCodec<rufQualifiedPadstack> rufQualifiedPadstack::codec =
    rufFields::codec<padstackFields>("qualifiedpadstack")
        .withParse([](rufQualifiedPadstack &padstack, rufCbParse *parser) {
            parseNamed(parser, padstack, padstack.padstackName, padstackFields);
            return true;
        });

namespace {

// Only the exact uppercase words A and B name a single side; any other word, BOTH included, means
// both sides.
int testpadLayerOfWord(QStringView word)
{
    if (word == QLatin1String("A"))
        return rufQualifiedTestpad::SideA;
    if (word == QLatin1String("B"))
        return rufQualifiedTestpad::SideB;
    return rufQualifiedTestpad::BothSides;
}

// The reverse of testpadLayerOfWord for the three sides. Any value that is neither SideA nor
// BothSides is written as B.
QString testpadLayerWord(int placementLayer)
{
    return placementLayer == rufQualifiedTestpad::SideA       ? QStringLiteral("A")
           : placementLayer == rufQualifiedTestpad::BothSides ? QStringLiteral("BOTH")
                                                              : QStringLiteral("B");
}

using TestpadField = rufField<rufQualifiedTestpad>;

// "(placementlayer A)"; the word is always written.
constexpr rufFieldHooks<rufQualifiedTestpad> placementLayer = rufFieldHooks<rufQualifiedTestpad>::attribute(
    [](rufQualifiedTestpad &testpad, rufCbParse *parser) {
        // Same mapping as the XML attribute reader below, so both formats agree on unknown words.
        testpad.placementLayer = testpadLayerOfWord(rufFields::firstValueText(parser));
    },
    [](rufQualifiedTestpad &testpad, QStringView word) { testpad.placementLayer = testpadLayerOfWord(word); },
    [](const rufQualifiedTestpad &testpad) { return testpadLayerWord(testpad.placementLayer); });

// In the order the writer puts them; the padstack name is the first value of the rule-file list.
const TestpadField testpadFields[] = {
    TestpadField::text(nullptr, "padstackname", &rufQualifiedTestpad::padstackName).writtenAlways(),
    TestpadField::text("net", "net", &rufQualifiedTestpad::net).writtenAlways(),
    TestpadField::custom("placementlayer", "placementlayer", placementLayer),
};

} // namespace

const rufCodec<rufQualifiedTestpad> rufQualifiedTestpad::codec =
    rufFields::codec<testpadFields>("qualifiedtestpad")
        .withParse([](rufQualifiedTestpad &testpad, rufCbParse *parser) {
            // "(qualifiedtestpad P1 (net GND) (placementlayer A))" gives padstackName P1, net GND
            // and side SideA.
            parseNamed(parser, testpad, testpad.padstackName, testpadFields);
            return true;
        })
        .withReadXml([](rufQualifiedTestpad &testpad, rufXmlIn &xml) {
            rufFields::readAttributes(xml, testpad, testpadFields);
            // An element without its placement layer is on both sides, as any other word is.
            if (xml.attribute(u"placementlayer").isEmpty())
                testpad.placementLayer = rufQualifiedTestpad::BothSides;
            rufFields::readChildren(xml, testpad, testpadFields, [] { return false; });
        });
