/*
 * Builds the XML schematic test records with values away from their defaults, so a write and read
 * back that drops or defaults a field shows up in a comparison. prop, view and vertex make small
 * records. fullSheet fills a sheet with every element kind, including names that need XML escaping
 * and two records that share an id. addRulesAndTables attaches design rules, a clearance matrix
 * and net group colours to a schematic. Component 11 of fullSheet is the one bigDesign copies.
 */
#pragma once

#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"
#include "model/sdschematic.h"
#include "model/sdsheet.h"
#include "rules/rufdesignrules.h"
#include "rules/rufrule.h"
#include "tests/support/sdtestrecords.h"

// Records for the XML schematic file tests, with values away from the records' defaults.

inline SDProperty prop(const QString &name, const QStringList &lines)
{
    // Starts from sdProperty's record, then sets the autocreate flag.
    SDProperty p = sdProperty(name, lines);
    p.autocreate = true;
    return p;
}

inline SDView view(int id, double x)
{
    SDView v;
    v.id = id;
    v.x = x;
    v.y = -1.25;
    v.angle = 90;
    v.scale = 2;
    v.font = 3;
    v.color = 5;
    v.displaymode = 1;
    v.originpos = 4;
    v.display = false;
    v.name = QStringLiteral("reference");
    return v;
}

// The arguments are reordered: connect is passed to sdVertex before ripper and dir, and the id is
// set afterwards.
inline SDSignalPoint vertex(double x, double y, int ripper = 0, int dir = 0, int connect = 0, int id = 0)
{
    SDSignalPoint p = sdVertex(x, y, connect, ripper, dir);
    p.id = id;
    return p;
}

// A sheet with every kind of element and values away from the records' defaults.
inline SDSheet fullSheet(int sheetnr = 3, const QString &name = QStringLiteral("top & <main>"))
{
    // The default name holds '&', '<' and '>', which must be escaped in XML and restored on
    // reading.
    SDSheet s;
    s.name = name;
    s.sheetnr = sheetnr;
    SDLanData &lan = s.landata;
    lan.deffill = 2;
    // The paths cover a Windows backslash path, a Unix path and an empty name.
    lan.addPath({0, 1, QStringLiteral("sym"), QStringLiteral("C:\\lib\\sym")});
    lan.addPath({1, 2, QStringLiteral("blk"), QStringLiteral("/blk")});
    lan.addPath({2, 3, QString(), QStringLiteral("/lib")});
    // Font 1 sets every field, and font 2 leaves its numeric tail zero and its last two strings
    // empty.
    lan.fonts.insert(1,
                     {1, 1.5, 2.5, 0.25, 0.5, 0.125, QStringLiteral("f1.fnt"), QStringLiteral("k.fnt"), "F"});
    lan.fonts.insert(2, {2, 3, 4, 0, 0, 0, QStringLiteral("f2.fnt"), QString(), QString()});
    lan.lineWidths.insert(1, {1, 0.35});
    lan.lineTypes.insert(4, {4, 1, 2, 3, QStringLiteral("dash")});
    lan.fills.insert(5, {5, 1, 0.5, 0.75, 45, 135, QStringLiteral("cross")});
    lan.defcolor = {1, 2, 3, 4, 5, 6, 7, 8};
    lan.defwide = {1, 2, 3, 4, 5};
    lan.deftype = {5, 4, 3, 2, 1};
    lan.deffont = {3, 4};
    // The notation characters include '<' and '>', so they also exercise escaping.
    lan.notation = {'<', '>', '(', ')', ';', ':', '/'};
    lan.disppar = {1.5, 2.5, 3.5, 9};
    lan.variation = {true, QStringLiteral("#"), QStringLiteral("value")};
    lan.nomount.displaystyle = 2;
    lan.nomount.aliaspropname = QStringLiteral("nm");
    lan.nomount.aliaspropvalue = QStringLiteral("yes");
    lan.contents = {true, true, QStringLiteral("TP")};
    s.zone = {false, 1, 2, 10, 20, 1.5, 2.5, 1, QLatin1Char('B'), QLatin1Char('2')};
    s.grid = {true, true, 3, 4, 2.5, 5, 1, 2};
    s.properties.insert("title", prop("title", {"A", "B"}));
    s.properties.insert("rev", prop("rev", {"3"}));
    s.views = {view(1, 10), view(2, 20)};
    s.sht.type = 2;
    s.sht.display = false;
    s.sht.color = 4;
    s.sht.x = -5;
    s.sht.y = 5;
    s.sht.width = 420;
    s.sht.height = 297;
    s.sht.properties.insert("size", prop("size", {"A3"}));
    s.sht.views = {view(7, 1)};

    // One component record is reused. It is inserted as id 11 with two pins, then changed to id
    // 12, symbolblockflag 1 and no pins; the map keeps its own copy of each.
    SDComponent comp;
    comp.id = 11;
    comp.symbolblockflag = 0;
    comp.outputflag = false;
    comp.color = 6;
    comp.bitcount = 2;
    comp.functiontype = 1;
    comp.comptype = 32;
    comp.x = 12.5;
    comp.y = -3;
    comp.angle = 270;
    comp.scale = 0.5;
    comp.mirror = true;
    comp.contentflag = true;
    comp.pathnr = 1;
    comp.filename = QStringLiteral("AND2");
    comp.properties.insert("reference", prop("reference", {"U1"}));
    comp.views = {view(3, 4)};
    SDCompPin pin;
    pin.pinid = 1;
    pin.bitcount = 2;
    pin.x = 1;
    pin.y = 2;
    pin.connect = true;
    pin.properties.insert("pinNumber", prop("pinNumber", {"1"}));
    pin.views = {view(4, 1)};
    comp.pins.insert(1, pin);
    // The same pin record becomes pin 2 with connect false, while pin 1 in the map keeps connect
    // true.
    pin.pinid = 2;
    pin.connect = false;
    comp.pins.insert(2, pin);
    s.components.insert(comp.id, comp);
    comp.id = 12;
    comp.symbolblockflag = 1;
    comp.pins.clear();
    s.components.insert(comp.id, comp);

    s.circles.append({{false, 1, 2, 3}, 10, 20, 5});
    SDLine line;
    line.display = false;
    line.linetype = 1;
    line.color = 2;
    line.linewidth = 3;
    line.points = {{0, 0, 0}, {1, 10, 0}, {2, 10, 10}};
    s.polylines.append(line);
    SDHatch hatch;
    hatch.painttype = 2;
    hatch.color = 3;
    hatch.points = {{1, 1, 0, 0, 5}, {0, 2, 1, 1, 0}, {3, 3, 2, 2, 0}};
    s.hatches.append(hatch);
    SDFrame frame;
    frame.frametype = 1;
    frame.filetype = 1;
    frame.outputflag = true;
    frame.mirror = true;
    frame.x = 1;
    frame.width = 100;
    frame.height = 50;
    frame.scale = 2;
    frame.filepath = QStringLiteral("sub.cir");
    frame.properties.insert("block", prop("block", {"B1"}));
    s.frames.append(frame);
    SDText text;
    // Leading blanks and XML-special characters check that text is kept exactly and escaped.
    text.lines = {QStringLiteral("  two blanks"), QStringLiteral("a & b < c")};
    text.numberoflines = 2;
    text.fontnr = 2;
    text.color = 3;
    text.x = 1.25;
    text.y = 2.5;
    text.angle = 90;
    text.scale = 1.5;
    text.originpos = 7;
    s.texts.append(text);

    SDNet net;
    net.id = 21;
    net.properties.insert("netLabel", prop("netLabel", {"CLK"}));
    SDWire wire;
    wire.color = 4;
    wire.linetype = 1;
    wire.linewidth = 3;
    SDNetPath path;
    // Only the first and last vertices set connect, ripper and dir, so defaulted and set values
    // appear in one path.
    path.signalPoints = {vertex(0, 0, 0, 0, 1, 1), vertex(10, 0), vertex(10, 10, 1, 1, 2)};
    path.properties.insert("netLabel", prop("netLabel", {"CLK"}));
    path.views = {view(5, 2)};
    // The same path appears twice in one wire.
    wire.paths = {path, path};
    net.wires = {wire};
    s.nets.insert(net.id, net);
    // The net is changed after its copy went into nets, so the bus with id 21 differs only in
    // busflag.
    net.busflag = true;
    s.buses.insert(net.id, net); // a bus may share an id with a net
    return s;
}

// Design rules with net group "G1" (CLK, VCC), an external clearance G1 -> G2 of 0.2, and G1 coloured red.
inline void addRulesAndTables(SDSchematic &d)
{
    rufDesignRules rules;
    rules.designName = QStringLiteral("d.cir");
    // The rule set is allocated and owned by the rules record, and must exist before net groups
    // are added.
    rules.rule.reset(new rufRule);
    rufNetGroup group;
    group.name = QStringLiteral("G1");
    group.list = QStringList({"CLK", "VCC"});
    rules.rule->netGroups.insert(group.name, group);
    // Called after the net group is filled, so the schematic gets rules that already hold "G1".
    d.setDesignRules(rules);
    d.clearanceMatrix.reset(new ClearanceMatrix);
    // The external clearance from G1 to G2 is stored as the string "0.2".
    d.clearanceMatrix->external.insert("G1", {"G2", "0.2"});
    d.netGroupColors.reset(new NetGroupColors);
    d.netGroupColors->insert("G1", QColor(Qt::red));
}
