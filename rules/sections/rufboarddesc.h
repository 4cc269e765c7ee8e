#pragma once

#include "base/copyingptr.h"
#include "rules/rufcodec.h"
#include "rules/rufproperty.h"
#include "rules/sections/rufbareboard.h"
#include "rules/sections/rufpatternwidth.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QtGlobal>

class QXmlStreamWriter;
class rufCbParse;

// Board size, core layers and the sides that carry parts.
class rufBasicParameter : public rufTableRecord<rufBasicParameter>
{
public:
    enum PlacementLayer
    {
        Single = 3000,
        Both = 3001
    };

    // "(basicparameter ...)" and element "basicparameter".
    static const rufCodec<rufBasicParameter> codec;

    double boardSizeX = 0;
    double boardSizeY = 0;
    quint32 coreLayerFrom = 0;
    quint32 coreLayerTo = 0;
    int placementLayer = Both;
};

// The names of the default grids.
class rufDefaultGrid : public rufTableRecord<rufDefaultGrid>
{
public:
    // "(defaultgrid ...)" and element "defaultgrid".
    static const rufCodec<rufDefaultGrid> codec;

    QString artworkGrid;
    QString placementGrid;
    QString wiringGrid;
    QString viaGrid;
};

// One named grid: pitch and origin.
class rufGridDef : public rufTableRecord<rufGridDef>
{
public:
    // "(griddef NAME ...)" and element "griddef".
    static const rufCodec<rufGridDef> codec;

    QString gridName;
    double pitchX = 0;
    double pitchY = 0;
    double originX = 0;
    double originY = 0;
};

// Which pairs of layers a hole may connect.
class rufDrillingRule : public rufTableRecord<rufDrillingRule>
{
public:
    enum RuleType
    {
        Through = 3400,
        Interstitial = 3401
    };

    // "(drillingrule WORD (allowed FROM TO) ...)" and element "drillingrule".
    static const rufCodec<rufDrillingRule> codec;

    QList<QPair<quint32, quint32>> allowed; // (from, to), in file order
    int ruleType = Through;
};

// The board spec of a rule set: board, bare board with its stack-up, grids, drilling rule and the two
// pattern figures. Its parts are null until read; copies are deep and keep each figure's kind.
class rufBoardSpec : public rufTableRecord<rufBoardSpec>
{
public:
    // "(boardspec ...)" and element "boardspec".
    static const rufCodec<rufBoardSpec> codec;

    QString specName;
    CopyingPtr<rufBasicParameter> basicParameter;
    CopyingPtr<rufBareBoard> bareBoard;
    CopyingPtr<rufDefaultGrid> defaultGrid;
    CopyingPtr<rufDrillingRule> drillingRule;
    CopyingPtr<rufPatternWidth> patternWidth;
    CopyingPtr<rufMeshCutoutFigure> meshCutoutFigure;
    QMap<QString, rufGridDef> gridDefs; // by name
    rufPropertyTable properties;
};
