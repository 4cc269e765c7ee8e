#pragma once

#include "base/sddiagnostic.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ParseInst;
namespace sdxml {
class XmlReader;
}
class QXmlStreamWriter;

// Hierarchy-instance database of a design: which blocks sit on which sheets, and the component references,
// net labels and properties that hold in each block instance.

struct SDInstProperty
{
    QStringList values; // the lines in order
    QString name;
    int count = 0; // the number of lines as the source states it

    void writeXml(QXmlStreamWriter &xml) const;
    void readXml(sdxml::XmlReader &xml);
};

using SDInstPropertyTable = QHash<QString, SDInstProperty>; // by name

// The element of an instance record, written and read by the record's description (its attributes, its
// property list and its lists) in model/sdinstancexml.cpp.
template <class Record> struct SDInstElement
{
    void writeXml(QXmlStreamWriter &xml) const;
    void readXml(sdxml::XmlReader &xml);
};

struct SDInstNetCons : SDInstElement<SDInstNetCons> // one connection point of a net
{
    SDInstPropertyTable propertylist;
    int id = 0;
};

struct SDInstNet : SDInstElement<SDInstNet>
{
    QList<SDInstNetCons> pointlist;
    int id = 0;        // the net's id in the sheet
    QString netlabel;  // the label in this instance
    QString instlabel; // the label in the sub-design's own drawing
};

struct SDInstPin : SDInstElement<SDInstPin>
{
    SDInstPropertyTable propertylist;
    int id = 0;
    QString pinlabel;
    QString netname;
};

// What component and block instances share: their pins and where they stand in the hierarchy.
struct SDInstPlaced
{
    QList<SDInstPin> pinlist;
    int id = 0; // the component's or block's id in the sheet
    int type = 0;
    int pathid = 0;
    QString path;
};

struct SDInstComponent : SDInstPlaced, SDInstElement<SDInstComponent>
{
    SDInstPropertyTable propertylist; // "reference" carries the reference
    int pageid = 0;
    QString symbolname;
    QString compname;
};

// Per-instance contents of one sheet.
struct SDInstSheet : SDInstElement<SDInstSheet>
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

    void writeXml(QXmlStreamWriter &xml) const;
    void readXml(sdxml::XmlReader &xml);
};

// One placed block instance.
struct SDInstBlock : SDInstPlaced
{
    QHash<int, SDInstSheetInfo> sheetlist; // the sub-design's sheets in this instance, by sheetnr
    QString subcir;
    QString symbol;
    QString symbol1;
    QString symbol2;

    void writeXml(QXmlStreamWriter &xml) const;
    void readXml(sdxml::XmlReader &xml);
};

struct SDInstance
{
    QHash<int, SDInstSheetInfo> sheetlist; // by sheetnr
    QString designpath;
    QString designname;
    int id = 0;
    QHash<QString, SDInstSheet> instanceSheets; // by sheetid
    QString version;

    SDInstance() = default;
    // Reads an "instnc" file; a file that cannot be opened gives an empty database. What the reader passes
    // over is appended to diagnostics when given.
    explicit SDInstance(const QString &path, SDDiagnostics *diagnostics = nullptr);

    // The element "SDInstance" of the schematic file. The reader adds to the database without clearing it.
    void writeXml(QXmlStreamWriter &xml) const;
    void readXml(sdxml::XmlReader &xml);
    void writeDatabase(QXmlStreamWriter &xml) const;
    void readDatabase(sdxml::XmlReader &xml);

    // Empty when it holds neither sheet entries nor instance sheets; the header fields do not count.
    bool isEmpty() const { return sheetlist.isEmpty() && instanceSheets.isEmpty(); }

private:
    // List readers of the "instnc" file, each called right after its keyword; depth counts the sheet lists
    // the reader is in, so that a corrupt file cannot nest blocks without bound.
    static void readSheetList(ParseInst &parser, QHash<int, SDInstSheetInfo> &sheets, int depth);
    static void readSheetInfo(ParseInst &parser, QHash<int, SDInstSheetInfo> &sheets, int depth);
    static void readBlockList(ParseInst &parser, QHash<int, SDInstBlock> &blocks, int depth);
    static void readPinList(ParseInst &parser, QList<SDInstPin> &pins);
    static void readComponentList(ParseInst &parser, QList<SDInstComponent> &components);
    static void readNetList(ParseInst &parser, QList<SDInstNet> &nets);
    static void readPointList(ParseInst &parser, QList<SDInstNetCons> &points);
    static void readPropertyList(ParseInst &parser, SDInstPropertyTable &properties);
};
