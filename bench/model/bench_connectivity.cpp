// Times the connectivity passes on a large generated design and prints the figures.
#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// sheets x components, each with four pins; one net per pin pair of neighbouring components.
void buildDesign(SDSchematic &design, int sheetCount, int componentsPerSheet)
{
    // Signal numbers run on across sheets, so the ids are 1 to sheets x components x 4, which is
    // 40000 for the sizes in main.
    int signalNumber = 0;
    for (int s = 1; s <= sheetCount; ++s) {
        SDSheet sheet;
        sheet.sheetnr = s;
        for (int c = 1; c <= componentsPerSheet; ++c) {
            SDComponent component;
            component.id = c;
            const QString reference = QStringLiteral("U%1_%2").arg(s).arg(c);
            component.properties.insert("reference", sdProperty("reference", reference));
            for (int p = 1; p <= 4; ++p) {
                SDCompPin pin;
                pin.pinid = p;
                pin.properties.insert("pinNumber", sdProperty("pinNumber", QString::number(p)));
                // Pins of component c lie at x = 20c + p, so pin 2 of component 3 sits at 62; each
                // sheet is a row 3 units further in y.
                pin.x = c * 20.0 + p;
                pin.y = s * 3.0;
                component.pins.insert(p, pin);

                // Both signal maps hold the same pointer. Each signal names one component and its
                // pin p.
                auto *signal = new SDSignal;
                signal->name = QStringLiteral("N%1").arg(++signalNumber);
                SDSignalComp comp;
                comp.reference = reference;
                comp.pins.insert(QString::number(p), QString::number(p));
                signal->comps.insert(reference, comp);
                design.signalsById.insert(signalNumber, signal);
                design.signalsByName.insert(signal->name, signal);

                SDNet net;
                // c * 10 + p stays unique within a sheet because p never exceeds 4.
                net.id = c * 10 + p;
                SDWire wire;
                SDNetPath path;
                // The path ends on the pin itself. It starts 100 right and 50 up, comes down to 10
                // up, then runs across and down to the pin.
                path.signalPoints = {sdVertex(pin.x + 100, pin.y + 50, 0),
                                     sdVertex(pin.x + 100, pin.y + 10, 1), sdVertex(pin.x, pin.y + 10, 0),
                                     sdVertex(pin.x, pin.y, 0)};
                wire.paths.append(path);
                net.wires.append(wire);
                sheet.nets.insert(net.id, net);
            }
            sheet.components.insert(c, component);
        }
        design.sheets.insert(s, sheet);
        design.sheetNumbers.append(s);
    }
}

} // namespace

int main()
{
    const int sheets = 40;
    const int components = 250;
    SDSchematic design;
    buildDesign(design, sheets, components);
    QElapsedTimer timer;
    timer.start();
    design.assignPinSignals();
    const qint64 ms = timer.elapsed();
    int named = 0;
    // Counts the nets that the pass gave a nonzero signal id.
    for (const SDSheet &sheet : std::as_const(design.sheets)) {
        for (const SDNet &net : sheet.nets)
            named += net.signalId != 0;
    }
    // The pin figure is computed as sheets x components x 4, not counted.
    std::printf("assignPinSignals: %d sheets, %d pins, %d nets with a signal: %lld ms\n", sheets,
                sheets * components * 4, named, static_cast<long long>(ms));
    return 0;
}
