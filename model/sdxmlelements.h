#pragma once

#include "model/sdcomponent.h"
#include "model/sdfigures.h"
#include "model/sdlandata.h"
#include "model/sdlibcell.h"
#include "model/sdnet.h"
#include "model/sdproperty.h"
#include "model/sdsheet.h"
#include "model/sdsheetformat.h"
#include "model/sdtext.h"
#include "model/sdview.h"
#include "model/sdwire.h"

namespace sdxml {
class XmlReader;
template <class T, qsizetype Prealloc> class ListBuffer;
} // namespace sdxml
class QXmlStreamWriter;

// Readers and writers of the elements of the XML schematic file below the root. None of them touches a
// design object, so they are static; SDSchematic inherits them.
//
// Every reader is entered with the stream reader on its element's start tag and returns with it on that
// element's end tag (or at the end of the input or on a reading error, keeping what it read). It looks up
// every attribute of its element: an absent or unconvertible number reads as 0, an absent flag as false, an
// absent text as empty, so a value set in the record before does not survive. Child elements that the
// writer never produces are skipped whole. Every writer writes one complete element at the writer's
// current position; tables are written in ascending key order so that equal designs give equal files.
class SDXmlElements
{
public:
    // Sheets and library cells (elements CIR and LIB). A sheet read has its bus ends joined to the bus
    // entries they meet (SDSheet::joinBusWireEnds).
    static void writeCir(QXmlStreamWriter &xml, const SDSheet &sheet);
    static void readCir(sdxml::XmlReader &xml, SDSheet &sheet);
    static void writeLib(QXmlStreamWriter &xml, const SDLibCell &cell);
    static void readLib(sdxml::XmlReader &xml, SDLibCell &cell);

    // Drawing settings (element LANDATA) and its children; the children's field tables are in
    // sdxmllandata.cpp.
    static void writeLandata(QXmlStreamWriter &xml, const SDLanData &lan);
    static void readLandata(sdxml::XmlReader &xml, SDLanData &lan);
    static void writeFont(QXmlStreamWriter &xml, const SDFontEntry &font);
    static void writeNotation(QXmlStreamWriter &xml, const SDNotation &notation);
    static void readNotation(sdxml::XmlReader &xml, SDNotation &notation);
    static void readDispPar(sdxml::XmlReader &xml, SDDispPar &disppar);

    // Zone, grid, sheet outline, properties, views and texts.
    static void writeZone(QXmlStreamWriter &xml, const SDZone &zone);
    static void readZone(sdxml::XmlReader &xml, SDZone &zone);
    static void writeGrid(QXmlStreamWriter &xml, const SDGrid &grid);
    static void readGrid(sdxml::XmlReader &xml, SDGrid &grid);
    static void writeSht(QXmlStreamWriter &xml, const SDSheetFormat &sht);
    static void readSht(sdxml::XmlReader &xml, SDSheetFormat &sht);
    static void writeProp(QXmlStreamWriter &xml, const SDProperty &property,
                          const QString &element = QStringLiteral("PROP"));
    // Any element of the form of PROP, whatever its name.
    static void readProp(sdxml::XmlReader &xml, SDProperty &property);
    static void writeView(QXmlStreamWriter &xml, const SDView &view);
    static void readView(sdxml::XmlReader &xml, SDView &view);
    // Writes nothing for a text whose numberoflines is 0.
    static void writeText(QXmlStreamWriter &xml, const SDText &text);
    static void readText(sdxml::XmlReader &xml, SDText &text);
    // Every entry of a property table as PROP (or another element name of that form), by name; every view.
    static void writeProperties(QXmlStreamWriter &xml, const SDPropertyTable &properties,
                                const QString &element = QStringLiteral("PROP"));
    template <class Views> static void writeViews(QXmlStreamWriter &xml, const Views &views)
    {
        for (const SDView &view : views)
            writeView(xml, view);
    }
    // Reads one PROP into a fresh property, appended to the properties read for a record (addProperties
    // makes them its table, a later one of a name replacing an earlier one).
    static void readPropertyInto(sdxml::XmlReader &xml, SDPropertyList &properties);
    // Reads a PROP child into properties or a VIEW child onto views; false for a child of another name.
    static bool readPropOrView(sdxml::XmlReader &xml, QStringView name, SDPropertyList &properties,
                               QList<SDView> &views);
    static bool readPropOrView(sdxml::XmlReader &xml, QStringView name, SDPropertyList &properties,
                               sdxml::ListBuffer<SDView, 4> &views);

    // Components and pins.
    static void writeComp(QXmlStreamWriter &xml, const SDComponent &comp);
    static void readComp(sdxml::XmlReader &xml, SDComponent &comp);
    static void writeCompPin(QXmlStreamWriter &xml, const SDCompPin &pin);
    static void readCompPin(sdxml::XmlReader &xml, SDCompPin &pin);
    static void writePin(QXmlStreamWriter &xml, const SDLibPin &pin);
    static void readPin(sdxml::XmlReader &xml, SDLibPin &pin);

    // Nets, wires with their paths, and vertices. readWire computes the ripper corners.
    static void writeNet(QXmlStreamWriter &xml, const SDNet &net);
    static void readNet(sdxml::XmlReader &xml, SDNet &net);
    static void writeWire(QXmlStreamWriter &xml, const SDWire &wire);
    static void readWire(sdxml::XmlReader &xml, SDWire &wire);
    static void writeSigp(QXmlStreamWriter &xml, const SDSignalPoint &point);
    static void readSigp(sdxml::XmlReader &xml, SDSignalPoint &point);

    // Figures and frames.
    static void writeCirc(QXmlStreamWriter &xml, const SDCircle &circle);
    static void readCirc(sdxml::XmlReader &xml, SDCircle &circle);
    static void writeLine(QXmlStreamWriter &xml, const SDLine &line);
    static void readLine(sdxml::XmlReader &xml, SDLine &line);
    static void writePoint(QXmlStreamWriter &xml, const SDLinePoint &point);
    static void readPoint(sdxml::XmlReader &xml, SDLinePoint &point);
    static void writeHat(QXmlStreamWriter &xml, const SDHatch &hatch);
    static void readHat(sdxml::XmlReader &xml, SDHatch &hatch);
    static void writeHatp(QXmlStreamWriter &xml, const SDHatchPoint &point);
    static void readHatp(sdxml::XmlReader &xml, SDHatchPoint &point);
    // A frame's properties are written as PROPERTY children in the form of PROP.
    static void writeFrame(QXmlStreamWriter &xml, const SDFrame &frame);
    static void readFrame(sdxml::XmlReader &xml, SDFrame &frame);
};
