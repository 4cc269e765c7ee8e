#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlfields.h"
#include "model/sdxmlwrite.h"

using namespace sdxml;

namespace {

// The drawing elements that sheets and cells share, each in list order.
template <class Container> void writeFigures(QXmlStreamWriter &xml, const Container &c)
{
    for (const SDCircle &circle : c.circles) {
        SDXmlElements::writeCirc(xml, circle);
        passOnWritten();
    }
    for (const SDLine &line : c.polylines) {
        SDXmlElements::writeLine(xml, line);
        passOnWritten();
    }
    for (const SDHatch &hatch : c.hatches) {
        SDXmlElements::writeHat(xml, hatch);
        passOnWritten();
    }
}

template <class Container> void writeTexts(QXmlStreamWriter &xml, const Container &c)
{
    for (const SDText &text : c.texts) {
        SDXmlElements::writeText(xml, text);
        passOnWritten();
    }
}

// Reads a child that sheets and cells share into the container (its properties into those read for it,
// made its table once all are read); false for any other name.
template <class Container>
bool readCommonChild(XmlReader &xml, QStringView name, Container &c, SDPropertyList &properties)
{
    if (SDXmlElements::readPropOrView(xml, name, properties, c.views))
        return true;
    if (is(name, u"TEXT"))
        SDXmlElements::readText(xml, c.texts.emplaceBack());
    else if (is(name, u"LINE"))
        SDXmlElements::readLine(xml, c.polylines.emplaceBack());
    else if (is(name, u"CIRC"))
        SDXmlElements::readCirc(xml, c.circles.emplaceBack());
    else if (is(name, u"HAT"))
        SDXmlElements::readHat(xml, c.hatches.emplaceBack());
    else if (is(name, u"ZONE"))
        SDXmlElements::readZone(xml, c.zone);
    else if (is(name, u"GRID"))
        SDXmlElements::readGrid(xml, c.grid);
    else if (is(name, u"SHT"))
        SDXmlElements::readSht(xml, c.sht);
    else
        return false;
    return true;
}

// Reads the element of a sheet or cell: its attributes, then each child, offered first to readOwnChild (false
// for a name not its own) and then read as one that sheets and cells share. Children the writer never
// produces are skipped whole, so they cannot end the element early.
template <class Container, std::size_t N, class F>
void readContainer(XmlReader &xml, Container &c, const Field<Container> (&fields)[N], F readOwnChild)
{
    SDPropertyList properties;
    readElement(xml, c, fields, [&](QStringView name) {
        return readOwnChild(name) || readCommonChild(xml, name, c, properties);
    });
    addProperties(c.properties, properties);
}

using SheetField = Field<SDSheet>;
constexpr SheetField sheetFields[] = {
    SheetField::of(u"name", &SDSheet::name),
    SheetField::of(u"sheetnr", &SDSheet::sheetnr),
};

// The name is written in upper case.
using CellField = Field<SDLibCell>;
constexpr CellField cellFields[] = {
    CellField::of(u"name", &SDLibCell::name).writtenApart(),
};

} // namespace

void SDXmlElements::writeCir(QXmlStreamWriter &xml, const SDSheet &sheet)
{
    writeElement(xml, QStringLiteral("CIR"), sheet, sheetFields, [&] {
        writeLandata(xml, sheet.landata);
        writeZone(xml, sheet.zone);
        writeProperties(xml, sheet.properties);
        writeViews(xml, sheet.views);
        writeGrid(xml, sheet.grid);
        writeSht(xml, sheet.sht);
        forEachSorted(sheet.components, [&](const SDComponent &comp) {
            writeComp(xml, comp);
            passOnWritten();
        });
        writeFigures(xml, sheet);
        for (const SDFrame &frame : sheet.frames)
            writeFrame(xml, frame);
        writeTexts(xml, sheet);
        const auto writeOneNet = [&](const SDNet &net) {
            writeNet(xml, net);
            passOnWritten();
        };
        forEachSorted(sheet.nets, writeOneNet);
        forEachSorted(sheet.buses, writeOneNet);
    });
}

void SDXmlElements::readCir(XmlReader &xml, SDSheet &sheet)
{
    readContainer(xml, sheet, sheetFields, [&](QStringView name) {
        if (is(name, u"COMP")) {
            SDComponent comp;
            readComp(xml, comp);
            const int key = comp.id;
            sheet.components.emplace(key, std::move(comp));
        } else if (is(name, u"NET")) {
            SDNet net;
            readNet(xml, net);
            QHash<int, SDNet> &table = net.busflag ? sheet.buses : sheet.nets;
            const int key = net.id;
            table.emplace(key, std::move(net));
        } else if (is(name, u"FRAME")) {
            readFrame(xml, sheet.frames.emplaceBack());
        } else if (is(name, u"LANDATA")) {
            readLandata(xml, sheet.landata);
        } else {
            return false;
        }
        return true;
    });
    // The nets' bus entries have their corners now: the bus ends that meet them are joined to them.
    sheet.joinBusWireEnds();
}

void SDXmlElements::writeLib(QXmlStreamWriter &xml, const SDLibCell &cell)
{
    writeElement(xml, QStringLiteral("LIB"), cell, cellFields, [&] {
        attrText(xml, QStringLiteral("name"), cell.name.toUpper());
        writeSht(xml, cell.sht);
        writeZone(xml, cell.zone);
        writeGrid(xml, cell.grid);
        writeProperties(xml, cell.properties);
        writeViews(xml, cell.views);
        writeFigures(xml, cell);
        writeTexts(xml, cell);
        forEachSorted(cell.pins, [&](const SDLibPin &pin) { writePin(xml, pin); });
    });
}

void SDXmlElements::readLib(XmlReader &xml, SDLibCell &cell)
{
    readContainer(xml, cell, cellFields, [&](QStringView name) {
        if (!is(name, u"PIN"))
            return false;
        SDLibPin pin;
        readPin(xml, pin);
        const int key = pin.id;
        cell.pins[key] = std::move(pin);
        return true;
    });
}
