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

// The XML form of an allowed pattern; its rule-file list is read by parseWidth().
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
void parseWidth(rufCbParse *parser, QList<rufAllowedPattern> &patterns)
{
    rufFields::ListHead head(parser);
    QString value;
    const bool hasValue = head.value(value);
    rufAllowedPattern pattern;
    pattern.width = value.toDouble();
    while (head.nextKeyword()) {
        if (parser->token == QLatin1String("shape"))
            pattern.shape = shapeOfWord(rufFields::readListValue(parser));
        else
            parser->skipList();
    }
    if (hasValue)
        patterns.append(pattern);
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

rufPatternWidth::~rufPatternWidth() = default;

rufMeshCutoutFigure::~rufMeshCutoutFigure() = default;

bool rufPatternWidth::parse(rufCbParse *parser)
{
    rufFields::ListHead head(parser);
    QString word;
    head.value(word);
    pattern = patternOfWord(word);
    while (head.nextKeyword()) {
        if (parser->token == QLatin1String("width"))
            parseWidth(parser, allowedPatterns);
        else
            parser->skipList();
    }
    return true;
}

void rufPatternWidth::readXml(rufXmlIn &xml)
{
    pattern = patternOfWord(xml.attribute(u"pattern"));
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("allowedpattern")) {
            rufAllowedPattern allowed;
            rufFields::readAttributes(xml, allowed, allowedFields);
            allowedPatterns.append(allowed);
        }
        xml.skipCurrentElement();
    }
}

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

void rufPatternWidth::writeXmlAs(QXmlStreamWriter &xml, const QString &element) const
{
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("pattern"), patternWord(pattern));
    for (const rufAllowedPattern &allowed : allowedPatterns)
        rufFields::writeXml(xml, QLatin1String("allowedpattern"), allowed, allowedFields);
    xml.writeEndElement();
}

void rufPatternWidth::writeXml(QXmlStreamWriter &xml) const
{
    writeXmlAs(xml, QStringLiteral("patternwidth"));
}

void rufMeshCutoutFigure::writeXml(QXmlStreamWriter &xml) const
{
    writeXmlAs(xml, QStringLiteral("meshcutoutfigure"));
}
