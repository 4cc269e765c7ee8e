#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Hierarchy-instance database of a design: which blocks sit on which sheets, and the component references,
// net labels and properties that hold in each block instance.

struct SDInstProperty
{
    QStringList values; // the lines in order
    QString name;
    int count = 0; // the number of lines as the source states it
};

using SDInstPropertyTable = QHash<QString, SDInstProperty>; // by name

struct SDInstNetCons // one connection point of a net
{
    SDInstPropertyTable propertylist;
    int id = 0;
};

struct SDInstNet
{
    QList<SDInstNetCons> pointlist;
    int id = 0;        // the net's id in the sheet
    QString netlabel;  // the label in this instance
    QString instlabel; // the label in the sub-design's own drawing
};

struct SDInstPin
{
    SDInstPropertyTable propertylist;
    int id = 0;
    QString pinlabel;
    QString netname;
};

struct SDInstComponent
{
    SDInstPropertyTable propertylist; // "reference" carries the reference
    QList<SDInstPin> pinlist;
    int id = 0; // the component's id in the sheet
    int pageid = 0;
    int type = 0;
    int pathid = 0;
    QString symbolname;
    QString path;
    QString compname;
};

// Per-instance contents of one sheet.
struct SDInstSheet
{
    SDInstPropertyTable propertylist;
    QList<SDInstComponent> componentlist; // file order
    QList<SDInstNet> netlist;             // file order
    QString sheetid;                      // its key
};

struct SDInstBlock;

// One sheet in the hierarchy with the blocks placed on it.
struct SDInstSheetInfo
{
    QHash<int, SDInstBlock> blocklist; // by id
    int id = 0;
    int sheetnr = 0;
    QString info; // sheetid of the instance sheet that holds this sheet's contents
};

// One placed block instance.
struct SDInstBlock
{
    QHash<int, SDInstSheetInfo> sheetlist; // the sub-design's sheets in this instance, by sheetnr
    QList<SDInstPin> pinlist;
    int id = 0;
    int type = 0;
    int pathid = 0;
    QString path;
    QString subcir;
    QString symbol;
    QString symbol1;
    QString symbol2;
};

struct SDInstance
{
    QHash<int, SDInstSheetInfo> sheetlist; // by sheetnr
    QString designpath;
    QString designname;
    int id = 0;
    QHash<QString, SDInstSheet> instanceSheets; // by sheetid
    QString version;

    // Empty when it holds neither sheet entries nor instance sheets; the header fields do not count.
    bool isEmpty() const { return sheetlist.isEmpty() && instanceSheets.isEmpty(); }
};
