#pragma once

#include "rules/rufcodec.h"

#include <QList>
#include <QString>

class QTextStream;
class QXmlStreamWriter;
class rufCbParse;

// One allowed pattern width with its shape.
class rufAllowedPattern : public rufTableRecord<rufAllowedPattern>
{
public:
    // "(width V (shape WORD))" and element "allowedpattern"; parse() is false for "(width)", which gives no
    // pattern.
    static const rufCodec<rufAllowedPattern> codec;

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
// (pattern width, mesh cutout) share one table and one reader and differ in the element they write; a copy
// made through clone() keeps its kind.
class rufPatternWidth : public rufTableRecord<rufPatternWidth>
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

    // "(patternwidth WORD (width V (shape WORD)) ...)" and element "patternwidth". Its parse() and readXml()
    // read the list and the element of either kind.
    static const rufCodec<rufPatternWidth> codec;

    // Writes the figure's rule-file list, which parse() reads back to the same figure. A level other than 0
    // starts the list on a new line indented by that many blanks (none when negative); each width list goes
    // on a line of its own two blanks further in, or after a blank when that comes to level 0.
    virtual void writeRuf(QTextStream &out, int level) const;
    virtual void writeXml(QXmlStreamWriter &xml) const;

    QList<rufAllowedPattern> allowedPatterns;
    int pattern = Free;

protected:
    void writeRufAs(QTextStream &out, int level, QLatin1String keyword) const;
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

    // The figure's table written as element "meshcutoutfigure".
    static const rufCodec<rufPatternWidth> meshCodec;

    void writeRuf(QTextStream &out, int level) const override;
    void writeXml(QXmlStreamWriter &xml) const override;
};
