#pragma once

#include "model/sdfigures.h"
#include "model/sdtext.h"

#include <QList>
#include <QMultiHash>
#include <QString>

#include <utility>

class SDSchematic;

// A library cell prepared for drawing: its figures and texts in the cell's order.
struct ScmSymbol
{
    ScmSymbol() = default;
    explicit ScmSymbol(const QString &cellName) : name(cellName) {}

    QString name;
    QList<SDCircle> circles;
    QList<SDLine> lines;
    QList<SDHatch> hatches;
    QList<SDText> texts;
};

// The prepared library cells of the loaded designs, by cell name (entries of the name only count).
using ScmSymbolCache = QMultiHash<QString, std::pair<QString, ScmSymbol>>;

// Adds the library cells of a design to the cache, each under its name unless the cache holds that name
// already (also from another design), in the order of the design's cell table.
void scmCacheSymbols(const SDSchematic &source, ScmSymbolCache &cache);
