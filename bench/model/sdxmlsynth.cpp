#include "bench/model/sdxmlsynth.h"

#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"

namespace {

// A small linear congruential generator: the same values on every run.
class Numbers
{
public:
    double coordinate() { return double(next() % 400000) / 100.0; } // 0 .. 4000, two decimals
    int below(int n) { return int(next() % unsigned(n)); }

private:
    unsigned next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    unsigned state = 12345u;
};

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
        SDLineWidthEntry width{i, 0.1 * i};
        lan.lineWidths.insert(i, width);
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
    c.angle = 90.0 * n.below(4);
    c.filename = QStringLiteral("CELL%1").arg(n.below(100));
    c.properties.insert("reference", sdProperty("reference", reference));
    c.properties.insert("partName", sdProperty("partName", QStringLiteral("PART-%1").arg(n.below(500))));
    c.views = {view(n, 1, "reference"), view(n, 2, "partName")};
    for (int p = 1; p <= 4; ++p) {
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

SDNet net(Numbers &n, int id, const QString &label)
{
    SDNet net;
    net.id = id;
    net.properties.insert("netLabel", sdProperty("netLabel", label));
    SDWire wire;
    SDNetPath path;
    double x = n.coordinate();
    double y = n.coordinate();
    for (int v = 0; v < 4; ++v) {
        SDSignalPoint point;
        point.x = x;
        point.y = y;
        point.connectinfo = v == 0 ? 1 : 0;
        point.id = v == 3 ? 1 : 0;
        path.signalPoints.append(point);
        (v % 2 ? y : x) += 10 + n.below(50);
    }
    wire.paths = {path};
    net.wires = {wire};
    return net;
}

} // namespace

void fillSyntheticDesign(SDSchematic &design, const SDSynthSize &size)
{
    Numbers n;
    const SDLanData lan = landata();
    for (int s = 1; s <= size.sheets; ++s) {
        SDSheet sheet;
        sheet.name = QStringLiteral("synth");
        sheet.sheetnr = s;
        sheet.landata = lan;
        sheet.sht.width = 841;
        sheet.sht.height = 594;
        for (int c = 1; c <= size.components; ++c) {
            const QString reference = QStringLiteral("U%1_%2").arg(s).arg(c);
            sheet.components.insert(c, component(n, c, reference));
            SDCompPage page;
            page.reference = reference;
            page.pagenr = s;
            page.scmid = c;
            page.x = sheet.components[c].x;
            page.y = sheet.components[c].y;
            page.pins = {{1, QStringLiteral("N%1").arg(n.below(10000))},
                         {2, QStringLiteral("N%1").arg(n.below(10000))}};
            design.compPages.insert(reference, page);
        }
        for (int k = 1; k <= size.nets; ++k) {
            const QString label = QStringLiteral("N%1").arg(n.below(10000));
            sheet.nets.insert(k, net(n, size.components + k, label));
            design.netPages[label].name = label;
            design.netPages[label].addPage(size.components + k, s);
        }
        for (int t = 0; t < size.texts; ++t) {
            SDText text;
            text.lines = {QStringLiteral("Text %1 on sheet %2").arg(t).arg(s)};
            text.numberoflines = 1;
            text.x = n.coordinate();
            text.y = n.coordinate();
            text.fontnr = 1 + n.below(10);
            sheet.texts.append(text);
        }
        SDLine line;
        line.points = {{0, 0, 0}, {0, 841, 0}, {0, 841, 594}};
        sheet.polylines.append(line);
        design.sheets.insert(s, sheet);
        design.sheetNumbers.append(s);
    }
    for (int c = 0; c < 100; ++c) {
        SDLibCell cell;
        cell.name = QStringLiteral("CELL%1").arg(c);
        SDLine line;
        line.points = {{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}};
        cell.polylines = {line};
        for (int p = 1; p <= 4; ++p) {
            SDLibPin pin;
            pin.id = p;
            pin.x = p;
            pin.properties.insert("pinNumber", sdProperty("pinNumber", QString::number(p)));
            pin.views = {view(n, 3, "pinNumber")};
            cell.pins.insert(p, pin);
        }
        design.cells.insert(cell.name, cell);
    }
    for (int i = 0; i < 10000; ++i) {
        auto *signal = new SDSignal;
        signal->name = QStringLiteral("N%1").arg(i);
        for (int c = 0; c < 2; ++c) {
            SDSignalComp comp;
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

bool writeSyntheticDesign(const QString &path, const SDSynthSize &size)
{
    SDSchematic design;
    fillSyntheticDesign(design, size);
    return design.writeXml(path, QStringLiteral("synth"), true);
}
