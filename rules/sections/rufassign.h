#pragma once

#include "base/copyingptr.h"
#include "rules/rufcodec.h"
#include "rules/rufproperty.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QXmlStreamWriter;
class rufCbParse;

// The part assigned to a component or capacitor: stock part, package, mounter, footprints, placement and
// wiring limits. Written as the element "assign".
class rufPart : public rufTableRecord<rufPart>
{
public:
    // Placement-side codes of a part.
    enum PlacementLayer
    {
        SideA = 9000,
        SideB = 9001,
        SideBoth = 9002
    };

    // "(assign ...)" and element "assign".
    static const rufCodec<rufPart> codec;

    QString part;
    QString stockId;
    QString package;
    QString mounter;
    QString footprintSpec;
    QString footprint1;
    QString footprint2;
    double decoupleDist = 0;
    double gndWireMaxLength = 0;
    double pwrWireMaxLength = 0;
    double gndWireMinWidth = 0;
    double pwrWireMinWidth = 0;
    double hsPassiveValue = 0;
    int placementLayer = SideA;
    int placementAngle = 0;
};

// The part assigned to a jumper; its placement sides have codes of their own.
class rufJumperPart : public rufTableRecord<rufJumperPart>
{
public:
    enum PlacementLayer
    {
        SideA = 9100,
        SideB = 9101,
        SideBoth = 9102
    };

    // "(assign ...)" and element "assign".
    static const rufCodec<rufJumperPart> codec;

    QString part;
    QString stockId;
    QString package;
    QString mounter;
    QString footprint1;
    QString footprint2;
    int placementLayer = SideA;
    int placementAngle = 0;
};

// The part chosen per destination for a component.
class rufDestinationInfo : public rufTableRecord<rufDestinationInfo>
{
public:
    // "(destinationinfo ...)" and element "destinationinfo".
    static const rufCodec<rufDestinationInfo> codec;

    QHash<QString, QString> destinations; // destination name -> part name; written in name order
    bool generateForDestination = false;
};

// The assignment of one component or auxiliary component. Owns its part and destination record (null until
// read); copies are deep.
class rufCompAssign : public rufTableRecord<rufCompAssign>
{
public:
    // "(comp ID ...)" and element "comp"; the same record is read as "(auxcomp ID ...)" and written as the
    // element "auxcomp" by auxCompCodec.
    static const rufCodec<rufCompAssign> codec;
    static const rufCodec<rufCompAssign> auxCompCodec;

    QString componentId;
    CopyingPtr<rufPart> part;
    CopyingPtr<rufDestinationInfo> destinationInfo;
    rufPropertyTable properties;
    QMap<QString, QList<QPair<QString, QString>>> auxCompPinMaps; // auxiliary component -> its pin pairs
};

// The assignment of one capacitor: its part and the pairs of nets it sits between. Owns its part (null until
// read); copies are deep.
class rufCapacitorAssign : public rufTableRecord<rufCapacitorAssign>
{
public:
    // "(capacitor N ...)" and element "capacitor".
    static const rufCodec<rufCapacitorAssign> codec;

    CopyingPtr<rufPart> part;
    QList<QPair<QString, QString>> netAssigns; // pairs of net names, in file order
    rufPropertyTable properties;
    int capacitorNumber = 0;
};

// The assignment of one jumper. Owns its part (null until read); copies are deep.
class rufJumperAssign : public rufTableRecord<rufJumperAssign>
{
public:
    // "(jumper N ...)" and element "jumper".
    static const rufCodec<rufJumperAssign> codec;

    CopyingPtr<rufJumperPart> part;
    rufPropertyTable properties;
    int jumperNumber = 0;
};

// The assignments of a rule set: parts for components, auxiliary components, capacitors and jumpers.
class rufAssign : public rufTableRecord<rufAssign>
{
public:
    // "(assign ...)" and element "assign".
    static const rufCodec<rufAssign> codec;

    QMap<QString, rufCompAssign> comps;
    QMap<QString, rufCompAssign> auxComps;
    QMap<int, rufCapacitorAssign> capacitors;
    QMap<int, rufJumperAssign> jumpers;
};
