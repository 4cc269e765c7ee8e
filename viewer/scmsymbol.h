#pragma once

#include "model/sdfigures.h"
#include "model/sdtext.h"

#include <QList>
#include <QString>

// A library cell prepared for drawing: its figures and texts in the cell's order.
struct ScmSymbol
{
    ScmSymbol() = default;
    explicit ScmSymbol(const QString &name) : name(name) {}

    QString name;
    QList<SDCircle> circles;
    QList<SDLine> lines;
    QList<SDHatch> hatches;
    QList<SDText> texts;
};
