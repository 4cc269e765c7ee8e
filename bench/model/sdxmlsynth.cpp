/*
 * Builds a synthetic schematic in memory and writes it as XML. fillSyntheticDesign draws every
 * coordinate, count and label from one Numbers generator made per call, so a given size always
 * yields the same design. Sheets are filled in order, and within a sheet the components, nets,
 * buses, texts and figures are filled in that order, each drawing its own values. All sheets get a
 * copy of one land-data set. The library cells CELL0 to CELL99 and 10000 signals are added after
 * the sheets, with signal references drawn from the sheet and component ranges.
 * writeSyntheticDesign fills a fresh design and passes it to writeXml.
 */
#include "bench/model/sdxmlsynth.h"

#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"

namespace {

// A small linear congruential generator: the same values on every run.
class Numbers
{
public:
    // For example, next() = 1234567 leaves 34567 after % 400000, which gives 345.67.
    double coordinate() { return double(next() % 400000) / 100.0; } // 0 .. 4000, two decimals
    // n must be positive; the result lies in 0 to n - 1.
    int below(int n) { return int(next() % unsigned(n)); }

private:
    unsigned next()
    {
        // Unsigned arithmetic wraps, so the state stays modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, so values stay below 2^24.
        return state >> 8;
    }
    unsigned state = 12345u;
};

// Pins of library cell `cell`: mostly small parts, some mid-size, a few large ones (2 to 100).
int cellPinCount(int cell)
{
    static const int counts[] = {2, 2, 3, 2, 4,  2, 3, 8, 2,  6, 2, 3, 14, 2,  4, 16, 2,  3, 24,  2,
                                 5, 2, 8, 3, 32, 2, 4, 2, 48, 3, 2, 6, 2,  64, 3, 2,  10, 2, 100, 4};
    // The table has 40 entries and the index wraps, so cell 45 reads entry 5 and gets 2 pins;
    // cells 40 to 99 repeat the first 40.
    return counts[cell % int(sizeof counts / sizeof counts[0])];
}

// A text of 2 to 10 characters.
QString shortText(Numbers &n)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789_+-";
    // Lengths run from 2 to 10.
    const int length = 2 + n.below(9);
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QLatin1Char(alphabet[n.below(int(sizeof alphabet) - 1)]);
    return text;
}

// A view's position is drawn on its own, not taken from its owner.
SDView view(Numbers &n, int id, const QString &name)
{
    SDView v;
    v.id = id;
    v.x = n.coordinate();
    v.y = n.coordinate();
    v.font = 1;
    v.name = name;
    return v;
}

SDLanData landata()
{
    SDLanData lan;
    for (int i = 1; i <= 10; ++i) {
        SDFontEntry font;
        font.fontnr = i;
        font.asciifontfile = QStringLiteral("font%1.fnt").arg(i);
        lan.fonts.insert(i, font);
        // Widths run from 0.1 to 1.0.
        SDLineWidthEntry width{i, 0.1 * i};
        lan.lineWidths.insert(i, width);
        // The first field cycles 1, 2, 0 as i goes up.
        SDPathEntry path{i % 3, i, QStringLiteral("alias%1").arg(i), QStringLiteral("/lib/path%1").arg(i)};
        lan.addPath(path);
    }
    return lan;
}

SDComponent component(Numbers &n, int id, const QString &reference)
{
    SDComponent c;
    c.id = id;
    c.x = n.coordinate();
    c.y = n.coordinate();
    // Angles are 0, 90, 180 or 270.
    c.angle = 90.0 * n.below(4);
    const int cell = n.below(100);
    c.filename = QStringLiteral("CELL%1").arg(cell);
    c.properties.insert("reference", sdProperty("reference", reference));
    c.properties.insert("partName", sdProperty("partName", QStringLiteral("PART-%1").arg(n.below(500))));
    c.views = {view(n, 1, "reference"), view(n, 2, "partName")};
    // The pin count follows the cell, so each component's pins match the pins of its library cell
    // by number. The pins run along the component's y at x + 1, x + 2, and so on, and connect
    // alternates 1 and 0.
    const int pins = cellPinCount(cell);
    for (int p = 1; p <= pins; ++p) {
        SDCompPin pin;
        pin.pinid = p;
        pin.x = c.x + p;
        pin.y = c.y;
        pin.connect = p % 2;
        pin.properties.insert("pinNumber", sdProperty("pinNumber", QString::number(p)));
        pin.views = {view(n, 3, "pinNumber")};
        c.pins.insert(p, pin);
    }
    return c;
}

// A net or bus of one to three wires, each a few short runs.
SDNet net(Numbers &n, int id, const QString &label, bool bus)
{
    SDNet net;
    net.id = id;
    net.busflag = bus;
    net.properties.insert("netLabel", sdProperty("netLabel", label));
    // One to three wires, each with a single path.
    const int wires = 1 + n.below(3);
    for (int w = 0; w < wires; ++w) {
        SDWire wire;
        SDNetPath path;
        double x = n.coordinate();
        double y = n.coordinate();
        const int points = 2 + n.below(3);
        // Each path has 2 to 4 vertices. After every vertex, even steps move x and odd steps move
        // y by 5 to 29, so the runs alternate between horizontal and vertical.
        for (int v = 0; v < points; ++v) {
            SDSignalPoint point;
            point.x = x;
            point.y = y;
            // Only the first vertex gets connectinfo 1. Only the last vertex of a non-bus net gets
            // id 1.
            point.connectinfo = v == 0 ? 1 : 0;
            point.id = v == points - 1 && !bus ? 1 : 0;
            path.signalPoints.append(point);
            (v % 2 ? y : x) += 5 + n.below(25);
        }
        wire.paths = {path};
        net.wires.append(wire);
    }
    return net;
}

} // namespace

void fillSyntheticDesign(SDSchematic &design, const SDSynthSize &size)
{
    Numbers n;
    // Built once and copied into every sheet.
    const SDLanData lan = landata();
    for (int s = 1; s <= size.sheets; ++s) {
        SDSheet sheet;
        sheet.name = QStringLiteral("synth");
        sheet.sheetnr = s;
        sheet.landata = lan;
        sheet.sht.width = 841;
        sheet.sht.height = 594;
        for (int c = 1; c <= size.components; ++c) {
            // References take the form U<sheet>_<component>, the form the signals below draw from.
            const QString reference = QStringLiteral("U%1_%2").arg(s).arg(c);
            sheet.components.insert(c, component(n, c, reference));
            SDCompPage page;
            page.reference = reference;
            page.pagenr = s;
            page.scmid = c;
            // The page takes the position of the component inserted just above.
            page.x = sheet.components[c].x;
            page.y = sheet.components[c].y;
            // The two pin entries carry random names N0 to N9999, unrelated to the nets of this
            // sheet.
            page.pins = {{1, QStringLiteral("N%1").arg(n.below(10000))},
                         {2, QStringLiteral("N%1").arg(n.below(10000))}};
            design.compPages.insert(reference, page);
        }
        for (int k = 1; k <= size.nets; ++k) {
            const QString label = QStringLiteral("N%1").arg(n.below(10000));
            // Net ids follow the component ids, and bus ids follow the net ids. With 100
            // components and 200 nets, the nets are 101 to 300 and the buses start at 301.
            sheet.nets.insert(k, net(n, size.components + k, label, false));
            // Labels can repeat within a sheet and across sheets. netPages creates an entry on
            // first use, and each occurrence adds a page.
            design.netPages[label].name = label;
            design.netPages[label].addPage(size.components + k, s);
        }
        // A bus for every twentieth net.
        for (int b = 1; b <= size.nets / 20; ++b) {
            const int id = size.components + size.nets + b;
            // Bus labels look like D<b>[0:k], with k from 1 to 31.
            const QString label = QStringLiteral("D%1[0:%2]").arg(b).arg(1 + n.below(31));
            sheet.buses.insert(id, net(n, id, label, true));
        }
        for (int t = 0; t < size.texts; ++t) {
            SDText text;
            text.lines = {shortText(n)};
            text.numberoflines = 1;
            text.x = n.coordinate();
            text.y = n.coordinate();
            text.fontnr = 1 + n.below(10);
            sheet.texts.append(text);
        }
        SDLine line;
        // One border polyline per sheet, with the same three points as the 841 by 594 extent set
        // above.
        line.points = {{0, 0, 0}, {0, 841, 0}, {0, 841, 594}};
        sheet.polylines.append(line);
        // Figures: a circle and a drawn line for every tenth text, a filled figure for every fiftieth.
        for (int f = 0; f < size.texts / 10; ++f) {
            // With 500 texts this loop gives 50 circles and 50 extra polylines, and the hatch loop
            // gives 10 hatches.
            SDCircle circle;
            circle.cx = n.coordinate();
            circle.cy = n.coordinate();
            circle.radius = 1 + n.below(20);
            sheet.circles.append(circle);
            SDLine figure;
            const double x = n.coordinate();
            const double y = n.coordinate();
            figure.points = {
                {0, x, y}, {0, x + 5 + n.below(40), y}, {0, x + 5 + n.below(40), y + 5 + n.below(40)}};
            sheet.polylines.append(figure);
        }
        for (int f = 0; f < size.texts / 50; ++f) {
            SDHatch hatch;
            const double x = n.coordinate();
            const double y = n.coordinate();
            // Four corners of a 10 by 6 rectangle anchored at x, y.
            for (const auto &corner : {std::pair{0, 0}, {10, 0}, {10, 6}, {0, 6}}) {
                SDHatchPoint point;
                point.x = x + corner.first;
                point.y = y + corner.second;
                hatch.points.append(point);
            }
            // Only the first corner gets figure 2; the others keep their default.
            hatch.points.first().figure = 2;
            sheet.hatches.append(hatch);
        }
        design.sheets.insert(s, sheet);
        // Sheet numbers are listed in insertion order, 1 to sheets.
        design.sheetNumbers.append(s);
    }
    // The 100 cells cover every CELL name a component can draw, since cell comes from below(100).
    for (int c = 0; c < 100; ++c) {
        SDLibCell cell;
        cell.name = QStringLiteral("CELL%1").arg(c);
        SDLine line;
        line.points = {{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}};
        cell.polylines = {line};
        for (int p = 1; p <= cellPinCount(c); ++p) {
            SDLibPin pin;
            pin.id = p;
            pin.x = p;
            pin.properties.insert("pinNumber", sdProperty("pinNumber", QString::number(p)));
            pin.views = {view(n, 3, "pinNumber")};
            cell.pins.insert(p, pin);
        }
        design.cells.insert(cell.name, cell);
    }
    // Signals N0 to N9999 get ids 1 to 10000, so N0 has id 1. Their names use the same range as
    // the net labels.
    for (int i = 0; i < 10000; ++i) {
        auto *signal = new SDSignal;
        signal->name = QStringLiteral("N%1").arg(i);
        for (int c = 0; c < 2; ++c) {
            SDSignalComp comp;
            // size.sheets and size.components must be positive for below. If both draws give the
            // same reference, comps keeps one entry.
            comp.reference =
                QStringLiteral("U%1_%2").arg(1 + n.below(size.sheets)).arg(1 + n.below(size.components));
            comp.partName = QStringLiteral("PART");
            comp.pins.insert(QString::number(1 + n.below(4)), QStringLiteral("IO"));
            signal->comps.insert(comp.reference, comp);
        }
        design.signalsById.insert(i + 1, signal);
        design.signalsByName.insert(signal->name, signal);
    }
}

bool writeSyntheticDesign(const QString &path, const SDSynthSize &size, bool inlineSheets)
{
    SDSchematic design;
    fillSyntheticDesign(design, size);
    return design.writeXml(path, QStringLiteral("synth"), inlineSheets);
}
