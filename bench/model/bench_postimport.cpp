// Times the net-label pass and the "instnc" reader on large generated inputs and prints the figures.
#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Per sheet: nets with one "T" vertex each, and one label component with one pin on every other net.
void buildDesign(SDSchematic &design, int sheetCount, int netsPerSheet)
{
    for (int s = 1; s <= sheetCount; ++s) {
        SDSheet sheet;
        sheet.sheetnr = s;
        for (int n = 1; n <= netsPerSheet; ++n) {
            SDSignalPoint tee;
            // Nets sit 5 units apart in x, while y cycles through 0 to 30 in steps of 5 as n % 7
            // goes round.
            tee.x = n * 5.0;
            tee.y = (n % 7) * 5.0;
            tee.connectinfo = 3;
            SDNetPath path;
            path.signalPoints = {tee};
            SDWire wire;
            wire.paths = {path};
            SDNet net;
            net.id = n;
            net.wires = {wire};
            sheet.nets.insert(n, net);
            // Each even net gets a label component, comptype 32, named SIG followed by n, whose
            // one pin lies exactly on the net's vertex. So 5000 nets give 2500 labels per sheet.
            if (n % 2 == 0) {
                SDComponent label;
                label.id = n;
                label.comptype = 32;
                label.properties.insert("partName", sdProperty("partName", QStringLiteral("SIG%1").arg(n)));
                SDCompPin pin;
                pin.pinid = 1;
                pin.x = tee.x;
                pin.y = tee.y;
                label.pins.insert(1, pin);
                sheet.components.insert(n, label);
            }
        }
        design.sheets.insert(s, sheet);
    }
}

// An "instnc" file with one instance sheet per block, each with its components and nets.
QByteArray instanceFile(int sheets, int componentsPerSheet)
{
    QByteArray text = "$Version 1.0 a b c\n";
    for (int s = 1; s <= sheets; ++s) {
        // Each instance sheet opens with its Inst line and a component list prefixed by its count.
        text += "Inst S" + QByteArray::number(s) + " x\n$Sheet {\n$ComponentList 1 {\n" +
                QByteArray::number(componentsPerSheet) + "\n";
        for (int c = 1; c <= componentsPerSheet; ++c) {
            text += "1 $Component { " + QByteArray::number(c) + " 1 4 RES 2 /top/b/R" +
                    QByteArray::number(c) + " \n$PropertyList 1 {\n$Property { a b c d reference 1\nR" +
                    QByteArray::number(c) + "\n}\n}\n}\n";
        }
        // The net list holds as many nets as there are components, numbered from 1 and named TOP
        // followed by the number.
        text += "}\n$NetList 1 {\n" + QByteArray::number(componentsPerSheet) + "\n";
        for (int n = 1; n <= componentsPerSheet; ++n)
            text += "1 $Net { " + QByteArray::number(n) + " 0 TOP" + QByteArray::number(n) + " LOC\n}\n";
        text += "}\n}\n";
    }
    return text;
}

} // namespace

int main()
{
    const int sheets = 40;
    const int nets = 5000;
    SDSchematic design;
    buildDesign(design, sheets, nets);
    QElapsedTimer timer;
    timer.start();
    design.deriveNetLabels();
    // The label count is computed as half the nets, 40 x 5000 / 2 = 100000, matching the even-net
    // rule in buildDesign.
    std::printf("deriveNetLabels: %d sheets, %d nets, %d label components: %lld ms\n", sheets, sheets * nets,
                sheets * nets / 2, static_cast<long long>(timer.elapsed()));

    QTemporaryDir dir;
    const QString path = dir.filePath("instnc");
    // 200 sheets, each with 500 components and 500 nets.
    const QByteArray text = instanceFile(200, 500);
    QFile file(path);
    // A failed open or a short write ends the run with status 1 before any timing.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return 1;
    file.close();
    // The timer restarts here, so only the SDInstance construction from the path is measured.
    timer.restart();
    const SDInstance instance(path);
    std::printf("instnc reader: %lld bytes, %lld instance sheets: %lld ms\n",
                static_cast<long long>(text.size()), static_cast<long long>(instance.instanceSheets.size()),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
