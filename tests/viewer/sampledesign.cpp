// The bundled sample design, built from the model's records and written with its writer.
#include "tests/viewer/sampledesign.h"

#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"

#include <QDir>

namespace {

// The same as sdSetProperty, but on a bare table, for tables reached through a member path such as
// a pin, a path or the sheet frame.
void setProp(SDPropertyTable &table, const QString &name, const QStringList &lines)
{
    table.insert(name, sdProperty(name, lines));
}

// Extends sdView with angle, origin position and display mode; the font defaults to 1, as in
// sdView.
SDView view(int id, const QString &name, double x, double y, int font = 1, double angle = 0,
            int originpos = 0, int displaymode = 0)
{
    SDView v = sdView(id, name, x, y, font);
    v.angle = angle;
    v.originpos = originpos;
    v.displaymode = displaymode;
    return v;
}

// Each point becomes a vertex whose first field is 0. The polyline is closed only if the caller
// repeats the first point, as rect does.
SDLine line(const QList<QPointF> &points, int linetype = 0, int linewidth = 1)
{
    SDLine l;
    for (const QPointF &p : points)
        l.points.append({0, p.x(), p.y()});
    l.linetype = linetype;
    l.linewidth = linewidth;
    return l;
}

SDLine rect(double x, double y, double w, double h, int linewidth = 1)
{
    // Five points that return to the start, always of line type 0. For example, rect(5, 5, 287,
    // 200) gives (5,5), (292,5), (292,205), (5,205), (5,5).
    return line({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}, 0, linewidth);
}

SDText text(const QStringList &lines, double x, double y, int font, double angle = 0, int originpos = 0,
            double scale = 1.0)
{
    SDText t;
    t.lines = lines;
    // The count follows the list, so the two-line note on sheet 1 gets 2.
    t.numberoflines = int(lines.size());
    t.x = x;
    t.y = y;
    t.fontnr = font;
    t.angle = angle;
    t.originpos = originpos;
    t.scale = scale;
    return t;
}

SDCircle circle(double cx, double cy, double r)
{
    SDCircle c;
    c.cx = cx;
    c.cy = cy;
    c.radius = r;
    // Circles always get line width 1.
    c.linewidth = 1;
    return c;
}

SDHatch filled(const QList<QPointF> &points)
{
    SDHatch h;
    for (int i = 0; i < points.size(); ++i)
        h.points.append({0, i == 0 ? 2 : 0, points.at(i).x(), points.at(i).y(), 0});
    return h;
}

// Five fonts are numbered 1 to 5 in list order, and each one's metrics are scaled from a single
// size. For 1.6 that gives width 1.28, spacing 0.32 and line spacing 0.96. zafont0 at 3.2 is font
// 5, the font the sheet titles use.
SDLanData drawingSettings()
{
    SDLanData lan;
    const QList<std::pair<QString, double>> fonts{{"zafont.fnt", 1.6},
                                                  {"sysfont.fnt", 1.6},
                                                  {"zvisula.fnt", 1.6},
                                                  {"zpafont0.fnt", 2.4},
                                                  {"zafont0.fnt", 3.2}};
    for (int i = 0; i < fonts.size(); ++i) {
        SDFontEntry font;
        font.fontnr = i + 1;
        font.asciifontfile = fonts.at(i).first;
        font.charwidth = fonts.at(i).second * 0.8;
        font.charheight = fonts.at(i).second;
        font.charspace = fonts.at(i).second * 0.2;
        font.linespace = fonts.at(i).second * 0.6;
        font.charlinewidth = 0.15;
        // baseName drops the extension, so "zafont.fnt" is listed as "zafont".
        font.displayname = QFileInfo(fonts.at(i).first).baseName();
        lan.fonts.insert(font.fontnr, font);
    }
    // Each width is keyed by the number it carries as its first member.
    lan.lineWidths.insert(1, {1, 0.15});
    lan.lineWidths.insert(2, {2, 0.5});
    lan.lineWidths.insert(3, {3, 0.25});
    SDLineTypeEntry solid;
    solid.type = 0;
    lan.lineTypes.insert(0, solid);
    SDLineTypeEntry dash;
    dash.type = 1;
    dash.displayname = "dash";
    dash.longline = 2;
    dash.spaceline = 1;
    lan.lineTypes.insert(1, dash);
    SDLineTypeEntry dot;
    dot.type = 2;
    dot.displayname = "dash1";
    // The dot type sets no dash lengths, so they keep the struct's defaults.
    lan.lineTypes.insert(2, dot);
    lan.deffont.text = 1;
    lan.deffont.property = 1;
    // Font 1 is the default for both texts and properties.
    return lan;
}

// Library cells, drawn around their origin; pins numbered from 1.
SDLibCell cell(const QString &name)
{
    SDLibCell c;
    c.name = name;
    return c;
}

// The pin's number property is its id as text, so pin 3 gets "3". component() copies these
// properties onto each placed pin, and addCompPage reads the number back from there.
void addPin(SDLibCell &c, int id, double x, double y)
{
    SDLibPin pin;
    pin.id = id;
    pin.x = x;
    pin.y = y;
    setProp(pin.properties, "pinNumber", {QString::number(id)});
    c.pins.insert(id, pin);
}

QHash<QString, SDLibCell> libraryCells()
{
    QHash<QString, SDLibCell> cells;

    // Pin coordinates sit at the outer ends of the lead lines; for example, RES pins are at x -5
    // and 5, where its leads end.
    SDLibCell res = cell("RES");
    res.polylines = {line({{-5, 0}, {-3, 0}}), rect(-3, -1, 6, 2), line({{3, 0}, {5, 0}})};
    addPin(res, 1, -5, 0);
    addPin(res, 2, 5, 0);
    cells.insert(res.name, res);

    SDLibCell cap = cell("CAP");
    cap.polylines = {line({{-5, 0}, {-0.6, 0}}), line({{-0.6, -2}, {-0.6, 2}}, 0, 2),
                     line({{0.6, -2}, {0.6, 2}}, 0, 2), line({{0.6, 0}, {5, 0}})};
    addPin(cap, 1, -5, 0);
    addPin(cap, 2, 5, 0);
    cells.insert(cap.name, cap);

    SDLibCell opamp = cell("OPAMP");
    opamp.polylines = {line({{-5, -6}, {-5, 6}, {6, 0}, {-5, -6}}), line({{-8, 3}, {-5, 3}}),
                       line({{-8, -3}, {-5, -3}}), line({{6, 0}, {9, 0}})};
    opamp.texts = {text({"+"}, -4, 3, 2, 0, 3), text({"-"}, -4, -3, 2, 0, 3)};
    addPin(opamp, 1, -8, 3);
    addPin(opamp, 2, -8, -3);
    addPin(opamp, 3, 9, 0);
    cells.insert(opamp.name, opamp);

    SDLibCell diode = cell("DIODE");
    diode.polylines = {line({{-5, 0}, {5, 0}}), line({{1.5, -1.8}, {1.5, 1.8}}, 0, 2)};
    diode.hatches = {filled({{-1.5, -1.8}, {-1.5, 1.8}, {1.5, 0}})};
    addPin(diode, 1, -5, 0);
    addPin(diode, 2, 5, 0);
    cells.insert(diode.name, diode);

    SDLibCell gnd = cell("GND");
    gnd.polylines = {line({{0, 0}, {0, -2}}), line({{-2, -2}, {2, -2}}, 0, 2),
                     line({{-1.2, -2.8}, {1.2, -2.8}}), line({{-0.5, -3.6}, {0.5, -3.6}})};
    addPin(gnd, 1, 0, 0);
    cells.insert(gnd.name, gnd);

    SDLibCell vcc = cell("VCC");
    vcc.polylines = {line({{0, 0}, {0, 2}}), line({{-2, 2}, {2, 2}}, 0, 2)};
    addPin(vcc, 1, 0, 0);
    cells.insert(vcc.name, vcc);

    SDLibCell tp = cell("TP");
    tp.polylines = {line({{0, 0}, {0, 1.5}})};
    tp.circles = {circle(0, 2.5, 1.0)};
    addPin(tp, 1, 0, 0);
    cells.insert(tp.name, tp);

    SDLibCell conn = cell("CONN4");
    conn.polylines = {rect(-3, -10, 6, 20, 3)};
    // Four pins are spaced 4 apart going down from y 6, so pins 1 to 4 sit at y 6, 2, -2 and -6.
    // Each gets a lead out to x 6 and a circle at x 1.5.
    for (int i = 0; i < 4; ++i) {
        conn.polylines.append(line({{3, 6 - 4.0 * i}, {6, 6 - 4.0 * i}}));
        conn.circles.append(circle(1.5, 6 - 4.0 * i, 0.8));
        addPin(conn, i + 1, 6, 6 - 4.0 * i);
    }
    cells.insert(conn.name, conn);

    SDLibCell amp = cell("AMP");
    amp.polylines = {rect(-15, -10, 30, 20, 3), line({{-18, 0}, {-15, 0}}), line({{15, 0}, {18, 0}})};
    amp.texts = {text({"AMP"}, 0, 0, 5, 0, 4), text({"IN"}, -14, 0, 1, 0, 3), text({"OUT"}, 14, 0, 1, 0, 5)};
    addPin(amp, 1, -18, 0);
    addPin(amp, 2, 18, 0);
    cells.insert(amp.name, amp);
    return cells;
}

// A component placed with reference and value shown, and the pins' numbers when showPins is set.
SDComponent component(int id, const QString &symbol, const QString &reference, const QString &value,
                      const QString &partName, double x, double y, double angle, const SDLibCell &cell,
                      int font = 1, bool mirror = false, bool showPins = false)
{
    SDComponent c;
    c.id = id;
    c.filename = symbol;
    c.x = x;
    c.y = y;
    c.angle = angle;
    c.mirror = mirror;
    // reference and partName are set even when empty. The block components remove reference
    // afterwards.
    setProp(c.properties, "reference", {reference});
    if (!value.isEmpty())
        setProp(c.properties, "value", {value});
    setProp(c.properties, "partName", {partName});
    // Labels go beside vertical parts and above or below horizontal ones. The gap above grows with
    // the cell, so a CONN4 at y 120 gets its reference at y 131.5. Vertical parts put the
    // reference 3.5 to the right with origin 3, and the value 3.5 to the left with origin 5.
    const bool vertical = angle == 90 || angle == 270;
    const double above = symbol == "CONN4" ? 11.5 : symbol == "OPAMP" ? 7.5 : symbol == "TP" ? 4.5 : 2.5;
    const double below = symbol == "OPAMP" ? 7.5 : 2.5;
    c.views.append(view(1, "reference", x + (vertical ? 3.5 : 0), y + (vertical ? 0 : above), font, 0,
                        vertical ? 3 : 1));
    if (!value.isEmpty())
        c.views.append(view(2, "value", x + (vertical ? -3.5 : 0), y + (vertical ? 0 : -below), font, 0,
                            vertical ? 5 : 7));
    // Points are scaled first, then rotated, then translated. For example, C1 at (80, 110) with
    // angle 90 maps pin 1 from (-5, 0) to (80, 105). The mirrored R2 at (190, 126) maps pin 2 from
    // (5, 0) to (185, 126), where net 104 ends.
    QTransform placement;
    placement.translate(x, y);
    placement.rotate(angle);
    placement.scale(mirror ? -1 : 1, 1);
    // Pins come from the cell argument; symbol only sets the filename and picks the label offsets.
    for (const SDLibPin &libPin : cell.pins) {
        SDCompPin pin;
        pin.pinid = libPin.id;
        const QPointF at = placement.map(QPointF(libPin.x, libPin.y));
        pin.x = at.x();
        pin.y = at.y();
        pin.properties = libPin.properties;
        // Pin-number views use font 3, placed 1 to the left of and 0.6 above the pin. Their ids
        // are 10 plus the pin id, which keeps them apart from ids 1 and 2 of the reference and
        // value views.
        if (showPins)
            pin.views.append(view(10 + libPin.id, "pinNumber", pin.x - 1.0, pin.y + 0.6, 3, 0, 2));
        c.pins.insert(pin.pinid, pin);
    }
    return c;
}

SDWire wire(const QList<QList<SDSignalPoint>> &paths, int linetype = 0)
{
    // sdWire gives one path per vertex list; only the line type is added here.
    SDWire w = sdWire(paths);
    w.linetype = linetype;
    return w;
}

// A net; a label shown at (lx, ly) on its first path when one is given.
SDNet net(int id, const QList<SDWire> &wires, const QString &label = QString(),
          const QString &group = QString(), double lx = 0, double ly = 0, int viewId = 0)
{
    // A non-empty label needs at least one wire with at least one path, because it is written onto
    // wires[0].paths[0]. The view id falls back to the net id when viewId is 0.
    SDNet n;
    n.id = id;
    n.wires = wires;
    if (!label.isEmpty()) {
        setProp(n.wires[0].paths[0].properties, "netLabel", {label});
        n.wires[0].paths[0].views.append(view(viewId ? viewId : id, "netLabel", lx, ly, 1, 0, 0));
    }
    // The group goes on the net itself, not on a path; it names the colour group that buildMain
    // registers.
    if (!group.isEmpty())
        setProp(n.properties, "netGroup", {group});
    return n;
}

struct Netlist
{
    SDSchematic &design;
    void connect(const QString &name, int type, const QList<std::pair<QString, QString>> &pins)
    {
        auto *signal = new SDSignal;
        signal->name = name;
        signal->type = type;
        for (const auto &pin : pins) {
            // operator[] creates the entry on first use, so several pins of one reference would
            // gather under a single comp.
            SDSignalComp &comp = signal->comps[pin.first];
            comp.reference = pin.first;
            comp.pins.insert(pin.second, pin.second);
        }
        // Ids follow the number of signals already stored: the first connect gets 1 and the
        // seventh gets 7.
        const int id = int(design.signalsById.size()) + 1;
        design.signalsById.insert(id, signal);
        design.signalsByName.insert(name, signal);
    }
};

// Builds a 297 by 210 sheet with a border inset 5 on each side, a title block at x 197 to 292, and
// six zone letters. The comment property is set only when comment is non-empty.
SDSheet sheetFrame(int number, const QString &title, const QString &comment)
{
    SDSheet sheet = sdSheet(number);
    sheet.name = "sample";
    sheet.landata = drawingSettings();
    sheet.sht.x = 0;
    sheet.sht.y = 0;
    sheet.sht.width = 297;
    sheet.sht.height = 210;
    if (!comment.isEmpty())
        setProp(sheet.sht.properties, "comment", {comment});
    // The drawing border and the title block.
    sheet.polylines.append(rect(5, 5, 287, 200, 2));
    sheet.polylines.append(rect(197, 5, 95, 28, 3));
    sheet.polylines.append(line({{197, 19}, {292, 19}}));
    sheet.polylines.append(line({{247, 5}, {247, 19}}));
    // 244.5 is the middle of the title block, which runs from 197 to 292; origin 4 is used for the
    // title.
    sheet.texts.append(text({title}, 244.5, 26, 5, 0, 4));
    sheet.texts.append(text({"Quorbeline sample"}, 200, 12, 2));
    sheet.texts.append(text({QStringLiteral("Sheet %1").arg(number)}, 250, 12, 4));
    SDFrame frame;
    frame.frametype = 1;
    frame.x = 5;
    frame.y = 5;
    frame.width = 287;
    frame.height = 200;
    sheet.frames.append(frame);
    // Zone marks along the border.
    for (int i = 0; i < 6; ++i) {
        // Each zone is 287/6, about 47.83 wide. Letter i is centred in its zone, so A sits near x
        // 28.9, and a tick from y 199 to 205 marks each zone's left edge.
        sheet.texts.append(text({QString(QChar('A' + i))}, 5 + 287.0 * (i + 0.5) / 6, 201, 3, 0, 4));
        sheet.polylines.append(line({{5 + 287.0 * i / 6, 205}, {5 + 287.0 * i / 6, 199}}));
    }
    return sheet;
}

// Records where a referenced part sits: its sheet, position and element id, with each pin id
// mapped to that pin's number text.
void addCompPage(SDSchematic &design, const SDComponent &comp, int sheet)
{
    SDCompPage page;
    page.reference = getReference(comp.properties);
    page.x = comp.x;
    page.y = comp.y;
    page.pagenr = sheet;
    page.scmid = comp.id;
    for (const SDCompPin &pin : comp.pins)
        page.pins.insert(pin.pinid, getProperty(pin.properties, "pinNumber"));
    design.compPages.insert(page.reference, page);
}

// Components without a reference, such as the AMP blocks, are left out of the part index. Each
// labelled net adds its id and sheet number to the entry for its label, and netPages[label]
// creates that entry on first use.
void indexSheet(SDSchematic &design, const SDSheet &sheet)
{
    for (const SDComponent &comp : sheet.components) {
        if (!getReference(comp.properties).isEmpty())
            addCompPage(design, comp, sheet.sheetnr);
    }
    for (const SDNet &n : sheet.nets) {
        const QString label = getPropertyText(n, "netLabel");
        if (!label.isEmpty()) {
            design.netPages[label].name = label;
            design.netPages[label].addPage(n.id, sheet.sheetnr);
        }
    }
}

// One instance of the AMP block: its parts (U?, R?) and its nets IN and OUT as this instance names them.
void addBlockInstance(SDSchematic &design, int sheet, int blockId, const QString &sheetId,
                      const QStringList &references, const QStringList &labels)
{
    // Registers the block under its top-level sheet and describes the block's inner sheet 1 under
    // sheetId. The first reference gets pins P1 to P3 for the op-amp, and every later one gets P1
    // and P2.
    SDInstSheetInfo inner;
    inner.sheetnr = 1;
    inner.info = sheetId;
    SDInstBlock instBlock;
    instBlock.id = blockId;
    instBlock.subcir = "AMP";
    instBlock.sheetlist.insert(1, inner);
    // sheetlist[sheet] creates the entry on first use and keeps any blocks already there, so two
    // blocks on one sheet would share it.
    SDInstSheetInfo &top = design.instance.sheetlist[sheet];
    top.sheetnr = sheet;
    top.info = QStringLiteral("TOP_%1").arg(sheet);
    top.blocklist.insert(blockId, instBlock);

    SDInstSheet instSheet;
    instSheet.sheetid = sheetId;
    for (int i = 0; i < references.size(); ++i) {
        SDInstComponent instComp;
        instComp.id = i + 1;
        instComp.compname = references.at(i);
        SDInstProperty ref;
        ref.name = "reference";
        ref.values = {references.at(i)};
        ref.count = 1;
        instComp.propertylist.insert("reference", ref);
        for (int pin = 1; pin <= (i == 0 ? 3 : 2); ++pin) {
            SDInstPin instPin;
            instPin.id = pin;
            instPin.pinlabel = QStringLiteral("P%1").arg(pin);
            instComp.pinlist.append(instPin);
        }
        instSheet.componentlist.append(instComp);
    }
    // labels pair in order with the block's own nets IN and OUT, ids 11 and 13, which are the ids
    // buildBlock gives those nets. labels may hold at most two entries.
    const QStringList own{"IN", "OUT"};
    const QList<int> ids{11, 13};
    for (int i = 0; i < labels.size(); ++i) {
        SDInstNet instNet;
        instNet.id = ids.at(i);
        instNet.netlabel = labels.at(i);
        instNet.instlabel = own.at(i);
        instSheet.netlist.append(instNet);
    }
    design.instance.instanceSheets.insert(sheetId, instSheet);
}

void buildMain(SDSchematic &design)
{
    // The main design carries every cell, including those it never places, such as AMP.
    const QHash<QString, SDLibCell> cells = libraryCells();
    design.cells = cells;
    design.name = "sample";
    Netlist netlist{design};

    // Sheet 1: input stage with the amplifier block, a connector and a bus.
    SDSheet s1 = sheetFrame(1, "INPUT STAGE", "Input");
    s1.components.insert(
        1, component(1, "CONN4", "J1", QString(), "HDR-1X4", 30, 120, 0, cells["CONN4"], 2, false, true));
    s1.components.insert(2, component(2, "RES", "R1", "10k", "RES-0603", 60, 126, 0, cells["RES"], 1));
    s1.components.insert(3, component(3, "CAP", "C1", "100n", "CAP-0603", 80, 110, 90, cells["CAP"], 2));
    s1.components.insert(4, component(4, "GND", "GND", QString(), "GND", 80, 95, 0, cells["GND"]));
    // Power symbols get comptype 32 and lose their reference and value views, so only the drawing
    // shows.
    s1.components[4].comptype = 32;
    s1.components[4].views.clear();
    s1.components.insert(5, component(5, "DIODE", "D1", "BAT54", "BAT54", 60, 114, 0, cells["DIODE"], 4));
    SDComponent block = component(6, "AMP", QString(), QString(), "AMP", 140, 126, 0, cells["AMP"]);
    // The block is a component with comptype 16 and symbolblockflag set. Its reference is removed,
    // so indexSheet leaves it out of the part index.
    block.comptype = 16;
    block.symbolblockflag = 1;
    block.properties.remove("reference");
    block.views.clear();
    s1.components.insert(6, block);
    s1.components.insert(7, component(7, "TP", "TP1", QString(), "TP", 110, 140, 0, cells["TP"], 3));
    s1.components.insert(8, component(8, "RES", "R2", "4k7", "RES-0603", 190, 126, 0, cells["RES"], 1, true));

    // IN: R1 -> block input, with branches to the clamp diode, the test point and C1.
    s1.nets.insert(101, net(101,
                            {wire({{sdVertex(65, 114), sdVertex(70, 114), sdVertex(70, 126, 1)}}),
                             wire({{sdVertex(65, 126), sdVertex(110, 126, 1), sdVertex(122, 126)}}),
                             wire({{sdVertex(110, 140), sdVertex(110, 126, 1)}}),
                             wire({{sdVertex(80, 115), sdVertex(80, 126, 1)}})},
                            "SIG_IN", "ANALOG", 88, 127.5));
    // The label moves from the first wire to the second, so this net's label sits on a path other
    // than wires[0].paths[0]. Its view also gets id 201 instead of the net id.
    s1.nets[101].wires[0].paths[0].properties.remove("netLabel");
    s1.nets[101].wires[0].paths[0].views.clear();
    s1.nets[101].wires[1].paths[0].views.append(view(201, "netLabel", 88, 127.5, 1));
    setProp(s1.nets[101].wires[1].paths[0].properties, "netLabel", {"SIG_IN"});
    // GND with the diode clamp.
    s1.nets.insert(
        102, net(102,
                 {wire({{sdVertex(80, 105), sdVertex(80, 95)}}),
                  wire({{sdVertex(36, 122), sdVertex(45, 122), sdVertex(45, 100), sdVertex(80, 100, 1)}}),
                  wire({{sdVertex(55, 114), sdVertex(45, 114, 1)}})},
                 "GND", "POWER", 46, 101));
    // J1.1 to R1: a net without netlist signal or label.
    s1.nets.insert(103, net(103, {wire({{sdVertex(36, 126), sdVertex(55, 126)}})}, QString(), "ANALOG"));
    // OUT from the block through R2 (mirrored) to the bus rippers.
    s1.nets.insert(
        104, net(104, {wire({{sdVertex(158, 126), sdVertex(185, 126)}})}, "AMP_OUT", "ANALOG", 162, 127.5));
    // Data lines D0..D3 from J1.3/J1.4 ... into the bus with rippers.
    for (int i = 0; i < 4; ++i) {
        // The lines are 8 apart going down from y 80, so D0 is at 80 and D3 at 56. Each ends in a
        // ripper vertex 2 lower at x 160, which lies on the bus's vertical run from 85 to 50.
        const double y = 80 - 8.0 * i;
        const QString label = QStringLiteral("D%1").arg(i);
        s1.nets.insert(110 + i,
                       net(110 + i,
                           {wire({{sdVertex(120, y), sdVertex(158, y), sdVertex(160, y - 2, 2, 1, 1)}})},
                           label, "DIGITAL", 124, y + 1, 210 + i));
    }
    // The bus is a net with busflag set, stored in buses rather than nets, so neither indexSheet
    // nor markPinVertices visits it.
    SDNet bus;
    bus.id = 120;
    bus.busflag = true;
    bus.wires = {wire({{sdVertex(160, 85), sdVertex(160, 50), sdVertex(220, 50)}})};
    setProp(bus.wires[0].paths[0].properties, "netLabel", {"D[0-3]"});
    bus.wires[0].paths[0].views.append(view(220, "netLabel", 190, 51.5, 2));
    s1.buses.insert(120, bus);
    s1.texts.append(text({"Input protection", "and filter"}, 30, 150, 2, 0, 0));
    s1.texts.append(text({"DATA BUS"}, 225, 50, 4, 90, 4));
    s1.circles.append(circle(270, 150, 10));
    // A closed outline of line type 1, the dash entry from drawingSettings.
    s1.polylines.append(line({{20, 60}, {100, 60}, {100, 30}, {20, 30}, {20, 60}}, 1, 1));
    s1.texts.append(text({"dashed: optional parts"}, 22, 55, 1));
    s1.hatches.append(filled({{262, 150}, {278, 150}, {270, 160}}));
    design.sheets.insert(1, s1);

    // Sheet 2: output stage with the op-amp and supply.
    SDSheet s2 = sheetFrame(2, "OUTPUT STAGE", "Output");
    s2.components.insert(
        1, component(1, "OPAMP", "U1", "TL071", "TL071", 120, 120, 0, cells["OPAMP"], 2, false, true));
    s2.components.insert(2, component(2, "RES", "R3", "22k", "RES-0603", 120, 150, 0, cells["RES"], 1));
    s2.components.insert(3, component(3, "RES", "R4", "1k", "RES-0603", 90, 117, 0, cells["RES"], 3));
    s2.components.insert(4, component(4, "VCC", "+5V", QString(), "VCC", 150, 150, 0, cells["VCC"]));
    s2.components[4].comptype = 32;
    s2.components.insert(5, component(5, "GND", "GND", QString(), "GND", 80, 100, 0, cells["GND"]));
    s2.components[5].comptype = 32;
    s2.components[5].views.clear();
    s2.components.insert(6, component(6, "CAP", "C2", "10u", "CAP-1206", 150, 130, 270, cells["CAP"], 4));
    // AMP_OUT is labelled on both sheet 1 and sheet 2, so its page entry collects both sheets.
    s2.nets.insert(
        201, net(201, {wire({{sdVertex(60, 123), sdVertex(112, 123)}})}, "AMP_OUT", "ANALOG", 64, 124.5));
    s2.nets.insert(202, net(202, {wire({{sdVertex(85, 117), sdVertex(80, 117), sdVertex(80, 100)}})}, "GND",
                            "POWER", 81, 105));
    // The second wire starts at a branch vertex on the first wire's run at x 105 and carries the
    // feedback to R3 at y 150.
    s2.nets.insert(203, net(203,
                            {wire({{sdVertex(95, 117), sdVertex(112, 117)}}),
                             wire({{sdVertex(105, 117, 1), sdVertex(105, 150), sdVertex(115, 150)}})},
                            "FB", "ANALOG", 100, 118.5));
    s2.nets.insert(204, net(204,
                            {wire({{sdVertex(129, 120), sdVertex(140, 120, 1), sdVertex(170, 120)}}),
                             wire({{sdVertex(125, 150), sdVertex(140, 150), sdVertex(140, 120, 1)}})},
                            "VOUT", "ANALOG", 160, 121.5));
    s2.nets.insert(205,
                   net(205, {wire({{sdVertex(150, 135), sdVertex(150, 150)}})}, "+5V", "POWER", 151, 140));
    // An active-low enable, written with the negation marks of the drawing settings.
    s2.components.insert(7, component(7, "RES", "R5", "100k", "RES-0603", 200, 90, 90, cells["RES"], 1));
    s2.nets.insert(206, net(206, {wire({{sdVertex(200, 95), sdVertex(200, 110), sdVertex(230, 110)}})},
                            "%RESET%", "DIGITAL", 205, 111.5));
    // A second instance of the amplifier block.
    SDComponent block2 = component(8, "AMP", QString(), QString(), "AMP", 240, 165, 0, cells["AMP"]);
    block2.comptype = 16;
    block2.symbolblockflag = 1;
    block2.properties.remove("reference");
    block2.views.clear();
    s2.components.insert(8, block2);
    s2.texts.append(text({"Gain = 1 + R3/R4"}, 100, 170, 5, 0, 0));
    s2.texts.append(text({"rotated note"}, 40, 60, 2, 30, 4));
    design.sheets.insert(2, s2);

    // Sheet 3: notes only.
    SDSheet s3 = sheetFrame(3, "NOTES", QString());
    s3.texts.append(text({"NOTES", "1. All resistors 1%", "2. Capacitors X7R"}, 20, 180, 5, 0, 6));
    s3.texts.append(text({"zafont0 ABC abc 0123"}, 20, 120, 5));
    s3.texts.append(text({"sysfont ABC abc 0123"}, 20, 110, 2));
    s3.texts.append(text({"zvisula ABC abc 0123"}, 20, 100, 3));
    s3.texts.append(text({"zpafont0 ABC abc 0123"}, 20, 90, 4));
    s3.texts.append(text({"zafont ABC abc 0123"}, 20, 80, 1));
    // The shield tie: GND reaches this sheet as well.
    s3.components.insert(1, component(1, "GND", "GND", QString(), "GND", 150, 70, 0, cells["GND"]));
    s3.components[1].comptype = 32;
    s3.components[1].views.clear();
    s3.nets.insert(301, net(301, {wire({{sdVertex(150, 90), sdVertex(150, 70)}})}, "GND", "POWER", 151, 80));
    s3.circles.append(circle(200, 100, 20));
    s3.circles.append(circle(200, 100, 10));
    design.sheets.insert(3, s3);

    // Sheets are indexed only after all three are stored, reading each back from the design by
    // number.
    design.sheetNumbers = {1, 2, 3};
    // In sheet order, so that the file is the same on every run.
    for (int number : std::as_const(design.sheetNumbers))
        indexSheet(design, design.sheets.value(number));

    // Signal ids follow call order, from 1 for SIG_IN to 7 for %RESET%. GND gets type 2, +5V type
    // 1 and the rest 0. Net 103 gets no signal.
    netlist.connect("SIG_IN", 0, {{"R1", "2"}, {"D1", "2"}, {"C1", "2"}, {"TP1", "1"}});
    netlist.connect("GND", 2, {{"J1", "2"}, {"C1", "1"}, {"D1", "1"}, {"R4", "1"}});
    netlist.connect("AMP_OUT", 0, {{"R2", "1"}, {"U1", "1"}});
    netlist.connect("FB", 0, {{"R4", "2"}, {"U1", "2"}, {"R3", "1"}});
    netlist.connect("VOUT", 0, {{"U1", "3"}, {"R3", "2"}});
    netlist.connect("+5V", 1, {{"C2", "1"}});
    netlist.connect("%RESET%", 0, {{"R5", "2"}});

    // The keys match the netGroup values that net() writes: POWER, ANALOG and DIGITAL.
    design.netGroupColors.reset(new NetGroupColors(QHash<QString, QColor>{
        {"POWER", QColor(Qt::red)}, {"ANALOG", QColor(Qt::blue)}, {"DIGITAL", QColor(Qt::darkCyan)}}));

    // The blocks on sheet 1 (element id 6) and sheet 2 (element id 8) are drawn by AMP.xml; each instance
    // names its parts and nets its own way.
    addBlockInstance(design, 1, 6, "AMP_1", {"U10", "R10"}, {"SIG_IN", "AMP_OUT"});
    addBlockInstance(design, 2, 8, "AMP_2", {"U20", "R20"}, {"FB", "VOUT"});
    design.instance.designname = "sample";
}

// The block design holds only the OPAMP and RES cells and a single sheet. Its parts carry the
// references U? and R?, and net 12 between R? pin 2 and U? pin 1 has no label, so indexSheet
// records only IN and OUT.
void buildBlock(SDSchematic &design)
{
    const QHash<QString, SDLibCell> cells = libraryCells();
    design.cells.insert("OPAMP", cells["OPAMP"]);
    design.cells.insert("RES", cells["RES"]);
    design.name = "AMP";
    SDSheet s = sheetFrame(1, "AMPLIFIER BLOCK", "Block");
    s.name = "AMP";
    s.components.insert(1, component(1, "OPAMP", "U?", "TL071", "TL071", 140, 110, 0, cells["OPAMP"], 2));
    s.components.insert(2, component(2, "RES", "R?", "10k", "RES-0603", 100, 113, 0, cells["RES"], 1));
    s.nets.insert(11, net(11, {wire({{sdVertex(60, 113), sdVertex(95, 113)}})}, "IN", QString(), 62, 114.5));
    s.nets.insert(12, net(12, {wire({{sdVertex(105, 113), sdVertex(132, 113)}})}, QString()));
    s.nets.insert(13,
                  net(13, {wire({{sdVertex(149, 110), sdVertex(190, 110)}})}, "OUT", QString(), 170, 111.5));
    design.sheets.insert(1, s);
    design.sheetNumbers = {1};
    indexSheet(design, s);
}

// Marks every wire vertex that lies on a component pin "T", as the import marks the wire ends at pins.
void markPinVertices(SDSchematic &design)
{
    // Every vertex is compared with every pin on its own sheet, within 0.001 in x and y. A match
    // overwrites any earlier value, including the branch marks 1 and ripper marks 2. For example,
    // net 104's end at (185, 126) matches R2's mirrored pin 2.
    for (SDSheet &sheet : design.sheets) {
        for (SDNet &net : sheet.nets) {
            for (SDWire &wire : net.wires) {
                for (SDSignalPoint *vertex : wire.signalPointPtrs()) {
                    for (const SDComponent &component : std::as_const(sheet.components)) {
                        for (const SDCompPin &pin : component.pins) {
                            if (qAbs(pin.x - vertex->x) < 1e-3 && qAbs(pin.y - vertex->y) < 1e-3)
                                vertex->connectinfo = 3;
                        }
                    }
                }
            }
        }
    }
}

} // namespace

bool writeSampleDesign(const QString &dir)
{
    // The result of mkpath is not used; a directory that cannot be made shows up as a failed
    // writeXml.
    QDir().mkpath(dir);
    SDSchematic main;
    buildMain(main);
    SDSchematic block;
    buildBlock(block);
    // Pins are marked after both designs are built, so each design is scanned in its final shape.
    markPinVertices(main);
    markPinVertices(block);
    // && writes AMP.xml only if sample.xml was written.
    return main.writeXml(dir + "/sample.xml", "sample", true) &&
           block.writeXml(dir + "/AMP.xml", "AMP", true);
}
