#include "rules/sections/rufpatternwidth.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

#include <QTextStream>

namespace {

const rufCodeWord shapeWords[] = {
    {rufAllowedPattern::Circle, "CIRCLE"},
    {rufAllowedPattern::Square, "SQUARE"},
    {rufAllowedPattern::Octagon, "OCTAGON"},
};

// Any other word is a circle.
int shapeOfWord(QStringView word)
{
    return rufFields::codeOfWord(shapeWords, word, rufAllowedPattern::Circle);
}

QString shapeWord(int shape)
{
    return rufFields::wordOfCode(shapeWords, shape, "CIRCLE");
}

using AllowedField = rufField<rufAllowedPattern>;

// The width is the first value of the rule-file list, read by parseWidth().
const AllowedField allowedFields[] = {
    AllowedField::number(nullptr, "distance", &rufAllowedPattern::width).writtenAlways(),
    AllowedField::custom(nullptr, "shape",
                         rufFields::wordHooks<rufAllowedPattern, &rufAllowedPattern::shape, shapeWords,
                                              rufAllowedPattern::Circle>),
};

QString patternWord(int pattern)
{
    return pattern == rufPatternWidth::Free ? QStringLiteral("FREE") : QStringLiteral("RESTRICTED");
}

int patternOfWord(QStringView word)
{
    return word == QLatin1String("FREE") ? rufPatternWidth::Free : rufPatternWidth::Restricted;
}

// "(width V (shape WORD))". A width without a shape list is a circle; "(width)" gives no pattern.
bool parseWidth(rufAllowedPattern &pattern, rufCbParse *parser)
{
    rufFields::ListHead head(parser);
    QString value;
    const bool hasValue = head.value(value);
    pattern.width = value.toDouble();
    while (head.nextKeyword()) {
        if (parser->token == QLatin1String("shape"))
            pattern.shape = shapeOfWord(rufFields::readListValue(parser));
        else
            parser->skipList();
    }
    return hasValue;
}

using F = rufPatternWidth;

// The mode is the figure's first value in the rule file.
const rufFieldHooks<F> patternHooks = rufFieldHooks<F>::attribute(
    nullptr, [](F &figure, QStringView value) { figure.pattern = patternOfWord(value); },
    [](const F &figure) { return patternWord(figure.pattern); });

const rufFieldHooks<F> allowedHooks = rufFieldHooks<F>::element(
    [](F &figure, rufCbParse *parser) {
        rufAllowedPattern allowed;
        if (allowed.parse(parser))
            figure.allowedPatterns.append(allowed);
    },
    [](F &figure, rufXmlIn &xml) {
        figure.allowedPatterns.append(rufAllowedPattern());
        figure.allowedPatterns.last().readXml(xml);
    },
    [](const F &figure, QXmlStreamWriter &xml) {
        for (const rufAllowedPattern &allowed : figure.allowedPatterns)
            allowed.writeXml(xml);
    });

const rufField<F> figureFields[] = {
    rufField<F>::custom(nullptr, "pattern", patternHooks),
    rufField<F>::custom("width", "allowedpattern", allowedHooks).asElement(),
};

bool parseFigure(F &figure, rufCbParse *parser)
{
    rufFields::ListHead head(parser);
    QString word;
    head.value(word);
    figure.pattern = patternOfWord(word);
    while (head.nextKeyword()) {
        if (!rufFields::parse(parser, figure, figureFields))
            parser->skipList();
    }
    return true;
}

// A figure without its mode attribute, or with an empty one, is restricted.
void readFigureXml(F &figure, rufXmlIn &xml)
{
    figure.pattern = rufPatternWidth::Restricted;
    rufFields::readXml(xml, figure, figureFields);
}

// Both kinds read the same list and element.
constexpr rufCodec<F> figureCodec(const char *element)
{
    return rufFields::codec<figureFields>(element).withParse(parseFigure).withReadXml(readFigureXml);
}

// A line end and the indentation of a list at that level; nothing at level 0.
void newLine(QTextStream &out, int level)
{
    if (level == 0)
        return;
    out << Qt::endl;
    if (level > 0)
        out << QString(level, QLatin1Char(' '));
}

} // namespace

const rufCodec<rufAllowedPattern> rufAllowedPattern::codec =
    rufFields::codec<allowedFields>("allowedpattern").withParse(parseWidth);

const rufCodec<rufPatternWidth> rufPatternWidth::codec = figureCodec("patternwidth");

const rufCodec<rufPatternWidth> rufMeshCutoutFigure::meshCodec = figureCodec("meshcutoutfigure");

rufPatternWidth::~rufPatternWidth() = default;

rufMeshCutoutFigure::~rufMeshCutoutFigure() = default;

// Every width carries its shape list, also in a mesh-cutout figure, and is set off from the word before: the
// reader takes a shape only from "(shape WORD)", and "RESTRICTED(width" for one word.
void rufPatternWidth::writeRufAs(QTextStream &out, int level, QLatin1String keyword) const
{
    newLine(out, level);
    out << '(' << keyword << ' ' << patternWord(pattern);
    for (const rufAllowedPattern &allowed : allowedPatterns) {
        // Without a line break a blank ends the word before.
        if (level + 2 == 0)
            out << ' ';
        newLine(out, level + 2);
        out << "(width " << rufXml::number(allowed.width) << " (shape " << shapeWord(allowed.shape) << "))";
    }
    out << ')';
}

void rufPatternWidth::writeRuf(QTextStream &out, int level) const
{
    writeRufAs(out, level, QLatin1String("patternWidth"));
}

void rufMeshCutoutFigure::writeRuf(QTextStream &out, int level) const
{
    writeRufAs(out, level, QLatin1String("meshCutoutFigure"));
}

void rufPatternWidth::writeXml(QXmlStreamWriter &xml) const
{
    codec.writeXml(codec, *this, xml);
}

void rufMeshCutoutFigure::writeXml(QXmlStreamWriter &xml) const
{
    meshCodec.writeXml(meshCodec, *this, xml);
}
