#pragma once

#include <QList>
#include <QString>

class QXmlStreamReader;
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
    void readXml(QXmlStreamReader &xml);
    virtual void writeXml(QXmlStreamWriter &xml) const;

    QList<rufAllowedPattern> allowedPatterns;
    int pattern = Free;

protected:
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

    void writeXml(QXmlStreamWriter &xml) const override;
};
