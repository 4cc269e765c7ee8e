#pragma once

#include "rules/rufxmlin.h"

#include <QList>
#include <QString>

class QTextStream;
class QXmlStreamWriter;
class rufCbParse;

// One allowed pattern width with its shape.
class rufAllowedPattern
{
public:
    enum Shape
    {
        Circle = 3500,
        Square = 3501,
        Octagon = 3502
    };

    double width = 0;
    int shape = Circle;
};

// A pattern figure of the board spec: the allowed pattern widths under a pattern mode. The figure kinds
// (pattern width, mesh cutout) share one reader and differ in the element they write; a copy made through
// clone() keeps its kind.
class rufPatternWidth
{
public:
    enum Pattern
    {
        Free = 3600,
        Restricted = 3601
    };

    rufPatternWidth() = default;
    rufPatternWidth(const rufPatternWidth &) = default;
    rufPatternWidth &operator=(const rufPatternWidth &) = default;
    virtual ~rufPatternWidth();

    virtual rufPatternWidth *clone() const { return new rufPatternWidth(*this); }

    // Reads "(patternwidth WORD (width V (shape WORD)) ...)" or the same list of a mesh-cutout figure, up to
    // and including its ")"; the current token is the keyword.
    bool parse(rufCbParse *parser);
    // Reads the figure's element, whichever its kind; returns on its end tag.
    void readXml(rufXmlIn &xml);
    // Writes the figure's rule-file list, which parse() reads back to the same figure. A level other than 0
    // starts the list on a new line indented by that many blanks (none when negative); each width list goes
    // on a line of its own two blanks further in, or after a blank when that comes to level 0.
    virtual void writeRuf(QTextStream &out, int level) const;
    virtual void writeXml(QXmlStreamWriter &xml) const;

    QList<rufAllowedPattern> allowedPatterns;
    int pattern = Free;

protected:
    void writeRufAs(QTextStream &out, int level, QLatin1String keyword) const;
    void writeXmlAs(QXmlStreamWriter &xml, const QString &element) const;
};

// The mesh-cutout figure of the board spec: a pattern figure written as "meshcutoutfigure".
class rufMeshCutoutFigure : public rufPatternWidth
{
public:
    rufMeshCutoutFigure() = default;
    rufMeshCutoutFigure(const rufMeshCutoutFigure &) = default;
    rufMeshCutoutFigure &operator=(const rufMeshCutoutFigure &) = default;
    ~rufMeshCutoutFigure() override;

    rufMeshCutoutFigure *clone() const override { return new rufMeshCutoutFigure(*this); }

    void writeRuf(QTextStream &out, int level) const override;
    void writeXml(QXmlStreamWriter &xml) const override;
};
