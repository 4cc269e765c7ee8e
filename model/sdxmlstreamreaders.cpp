// The element readers over a QXmlStreamReader, for callers that read with one: each reads through an
// XmlReader in its stream-reader mode.

#include "model/sdxmlelements.h"
#include "model/sdxmlreader.h"

// Wraps the stream reader in a local XmlReader and hands the sheet to the XmlReader overload of
// the same name. The wrapper is built afresh on each call and destroyed on return, so nothing of
// it carries over from one call to the next.
void SDXmlElements::readCir(QXmlStreamReader &xml, SDSheet &sheet)
{
    sdxml::XmlReader reader(xml);
    // Passing reader rather than xml is what selects the XmlReader overload; passing xml here
    // would call this same function again without end.
    readCir(reader, sheet);
}

// Same pattern as readCir: a fresh XmlReader for this call only, and the cell is filled by the
// XmlReader overload.
void SDXmlElements::readLib(QXmlStreamReader &xml, SDLibCell &cell)
{
    sdxml::XmlReader reader(xml);
    readLib(reader, cell);
}

void SDXmlElements::readLandata(QXmlStreamReader &xml, SDLanData &lan)
{
    sdxml::XmlReader reader(xml);
    readLandata(reader, lan);
}

void SDXmlElements::readPath(QXmlStreamReader &xml, SDPathEntry &path)
{
    sdxml::XmlReader reader(xml);
    readPath(reader, path);
}

void SDXmlElements::readFont(QXmlStreamReader &xml, SDFontEntry &font)
{
    sdxml::XmlReader reader(xml);
    readFont(reader, font);
}

void SDXmlElements::readLineType(QXmlStreamReader &xml, SDLineTypeEntry &type)
{
    sdxml::XmlReader reader(xml);
    readLineType(reader, type);
}

void SDXmlElements::readFill(QXmlStreamReader &xml, SDFillEntry &fill)
{
    sdxml::XmlReader reader(xml);
    readFill(reader, fill);
}

void SDXmlElements::readDefColor(QXmlStreamReader &xml, SDDefColor &color)
{
    sdxml::XmlReader reader(xml);
    readDefColor(reader, color);
}

void SDXmlElements::readDefWide(QXmlStreamReader &xml, SDDefWide &wide)
{
    sdxml::XmlReader reader(xml);
    readDefWide(reader, wide);
}

void SDXmlElements::readNotation(QXmlStreamReader &xml, SDNotation &notation)
{
    sdxml::XmlReader reader(xml);
    readNotation(reader, notation);
}

void SDXmlElements::readDispPar(QXmlStreamReader &xml, SDDispPar &disppar)
{
    sdxml::XmlReader reader(xml);
    readDispPar(reader, disppar);
}

// The contents are read entirely by the XmlReader overload; this wrapper adds no checks of its own
// before or after.
void SDXmlElements::readContents(QXmlStreamReader &xml, SDContents &contents)
{
    sdxml::XmlReader reader(xml);
    readContents(reader, contents);
}

void SDXmlElements::readZone(QXmlStreamReader &xml, SDZone &zone)
{
    sdxml::XmlReader reader(xml);
    readZone(reader, zone);
}

void SDXmlElements::readGrid(QXmlStreamReader &xml, SDGrid &grid)
{
    sdxml::XmlReader reader(xml);
    readGrid(reader, grid);
}

void SDXmlElements::readSht(QXmlStreamReader &xml, SDSheetFormat &sht)
{
    sdxml::XmlReader reader(xml);
    readSht(reader, sht);
}

void SDXmlElements::readProp(QXmlStreamReader &xml, SDProperty &property)
{
    sdxml::XmlReader reader(xml);
    readProp(reader, property);
}

void SDXmlElements::readView(QXmlStreamReader &xml, SDView &view)
{
    sdxml::XmlReader reader(xml);
    readView(reader, view);
}

void SDXmlElements::readText(QXmlStreamReader &xml, SDText &text)
{
    sdxml::XmlReader reader(xml);
    readText(reader, text);
}

// properties is passed on as given, so whatever it already holds is left to the XmlReader overload
// to keep or replace.
void SDXmlElements::readPropertyInto(QXmlStreamReader &xml, SDPropertyTable &properties)
{
    sdxml::XmlReader reader(xml);
    readPropertyInto(reader, properties);
}

// The name is passed through untouched, and the bool comes straight from the XmlReader overload;
// this wrapper neither reads it nor changes it.
bool SDXmlElements::readPropOrView(QXmlStreamReader &xml, QStringView name, SDPropertyTable &properties,
                                   QList<SDView> &views)
{
    sdxml::XmlReader reader(xml);
    return readPropOrView(reader, name, properties, views);
}

// The component is read entirely by the XmlReader overload, as with the other wrappers.
void SDXmlElements::readComp(QXmlStreamReader &xml, SDComponent &comp)
{
    sdxml::XmlReader reader(xml);
    readComp(reader, comp);
}

void SDXmlElements::readCompPin(QXmlStreamReader &xml, SDCompPin &pin)
{
    sdxml::XmlReader reader(xml);
    readCompPin(reader, pin);
}

void SDXmlElements::readPin(QXmlStreamReader &xml, SDLibPin &pin)
{
    sdxml::XmlReader reader(xml);
    readPin(reader, pin);
}

// Each wrapper here, this one included, builds one XmlReader per call rather than sharing one
// across calls.
void SDXmlElements::readNet(QXmlStreamReader &xml, SDNet &net)
{
    sdxml::XmlReader reader(xml);
    readNet(reader, net);
}

void SDXmlElements::readWire(QXmlStreamReader &xml, SDWire &wire)
{
    sdxml::XmlReader reader(xml);
    readWire(reader, wire);
}

void SDXmlElements::readSigp(QXmlStreamReader &xml, SDSignalPoint &point)
{
    sdxml::XmlReader reader(xml);
    readSigp(reader, point);
}

void SDXmlElements::readCirc(QXmlStreamReader &xml, SDCircle &circle)
{
    sdxml::XmlReader reader(xml);
    readCirc(reader, circle);
}

void SDXmlElements::readLine(QXmlStreamReader &xml, SDLine &line)
{
    sdxml::XmlReader reader(xml);
    readLine(reader, line);
}

void SDXmlElements::readPoint(QXmlStreamReader &xml, SDLinePoint &point)
{
    sdxml::XmlReader reader(xml);
    readPoint(reader, point);
}

// The hatch and its points (readHatp below) are read through separate wrappers, each with its own
// short-lived XmlReader.
void SDXmlElements::readHat(QXmlStreamReader &xml, SDHatch &hatch)
{
    sdxml::XmlReader reader(xml);
    readHat(reader, hatch);
}

void SDXmlElements::readHatp(QXmlStreamReader &xml, SDHatchPoint &point)
{
    sdxml::XmlReader reader(xml);
    readHatp(reader, point);
}

// The last wrapper follows the same rule as every one above: build a local XmlReader, then forward
// the frame to the XmlReader overload, never back to this one.
void SDXmlElements::readFrame(QXmlStreamReader &xml, SDFrame &frame)
{
    sdxml::XmlReader reader(xml);
    readFrame(reader, frame);
}
