#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"

using namespace sdxml;

namespace {

constexpr char pointArcs[] = "NP";
constexpr char hatchArcs[] = "CNP";
constexpr char hatchFigures[] = "OSE";

// The attributes that CIRC, LINE and HAT share.
template <class Figure> void writeFigureAttributes(QXmlStreamWriter &xml, const Figure &figure)
{
    attrFlag(xml, QStringLiteral("display"), figure.display);
    attrInt(xml, QStringLiteral("linetype"), figure.linetype);
    attrInt(xml, QStringLiteral("color"), figure.color);
    attrInt(xml, QStringLiteral("linewidth"), figure.linewidth);
}

// Reads one of the shared attributes; false for any other name.
template <class Figure> bool readFigureAttribute(Figure &figure, QStringView n, QStringView v)
{
    if (is(n, u"display"))
        figure.display = toFlag(v);
    else if (is(n, u"linetype"))
        figure.linetype = toInt(v);
    else if (is(n, u"color"))
        figure.color = toInt(v);
    else if (is(n, u"linewidth"))
        figure.linewidth = toInt(v);
    else
        return false;
    return true;
}

template <class Figure> void clearFigureAttributes(Figure &figure)
{
    figure.display = false;
    figure.linetype = figure.color = figure.linewidth = 0;
}

// A flag of FRAME: true for any integer but 0.
bool nonZero(QStringView v)
{
    return toInt(v) != 0;
}

} // namespace

void SDXmlElements::writeCirc(QXmlStreamWriter &xml, const SDCircle &circle)
{
    startElement(xml, QStringLiteral("CIRC"));
    writeFigureAttributes(xml, circle);
    attrReal(xml, QStringLiteral("cx"), circle.cx);
    attrReal(xml, QStringLiteral("cy"), circle.cy);
    attrReal(xml, QStringLiteral("radius"), circle.radius);
    endElement(xml);
}

void SDXmlElements::readCirc(XmlReader &xml, SDCircle &circle)
{
    clearFigureAttributes(circle);
    circle.cx = circle.cy = circle.radius = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"linewidth")) // a real cut toward zero
            circle.linewidth = truncToInt(toReal(v));
        else if (readFigureAttribute(circle, n, v))
            return;
        else if (is(n, u"cx"))
            circle.cx = toReal(v);
        else if (is(n, u"cy"))
            circle.cy = toReal(v);
        else if (is(n, u"radius"))
            circle.radius = toReal(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeLine(QXmlStreamWriter &xml, const SDLine &line)
{
    startElement(xml, QStringLiteral("LINE"));
    writeFigureAttributes(xml, line);
    for (const SDLinePoint &point : line.points)
        writePoint(xml, point);
    endElement(xml);
}

void SDXmlElements::readLine(XmlReader &xml, SDLine &line)
{
    clearFigureAttributes(line);
    forEachAttribute(xml, [&](QStringView n, QStringView v) { readFigureAttribute(line, n, v); });
    readChildren(xml, [&](QStringView name) {
        if (!is(name, u"POINT"))
            return false;
        readPoint(xml, nextEntry(line.points));
        return true;
    });
}

void SDXmlElements::writePoint(QXmlStreamWriter &xml, const SDLinePoint &point)
{
    startElement(xml, QStringLiteral("POINT"));
    xml.writeAttribute(QStringLiteral("arc"), letterText(point.arc, pointArcs));
    attrReal(xml, QStringLiteral("x"), point.x);
    attrReal(xml, QStringLiteral("y"), point.y);
    endElement(xml);
}

void SDXmlElements::readPoint(XmlReader &xml, SDLinePoint &point)
{
    point = SDLinePoint();
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"x"))
            point.x = toReal(v);
        else if (is(n, u"y"))
            point.y = toReal(v);
        else if (is(n, u"arc"))
            point.arc = letterCode(v, pointArcs);
    });
    toEndTag(xml);
}

void SDXmlElements::writeHat(QXmlStreamWriter &xml, const SDHatch &hatch)
{
    startElement(xml, QStringLiteral("HAT"));
    writeFigureAttributes(xml, hatch);
    attrInt(xml, QStringLiteral("painttype"), hatch.painttype);
    for (const SDHatchPoint &point : hatch.points)
        writeHatp(xml, point);
    endElement(xml);
}

void SDXmlElements::readHat(XmlReader &xml, SDHatch &hatch)
{
    clearFigureAttributes(hatch);
    hatch.painttype = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (!readFigureAttribute(hatch, n, v) && is(n, u"painttype"))
            hatch.painttype = toInt(v);
    });
    readChildren(xml, [&](QStringView name) {
        if (!is(name, u"HATP"))
            return false;
        readHatp(xml, hatch.points.emplaceBack());
        return true;
    });
}

void SDXmlElements::writeHatp(QXmlStreamWriter &xml, const SDHatchPoint &point)
{
    startElement(xml, QStringLiteral("HATP"));
    xml.writeAttribute(QStringLiteral("arc"), letterText(point.arc, hatchArcs));
    xml.writeAttribute(QStringLiteral("figure"), letterText(point.figure, hatchFigures));
    attrReal(xml, QStringLiteral("x"), point.x);
    attrReal(xml, QStringLiteral("y"), point.y);
    attrReal(xml, QStringLiteral("radius"), point.radius);
    endElement(xml);
}

void SDXmlElements::readHatp(XmlReader &xml, SDHatchPoint &point)
{
    point = SDHatchPoint();
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"x"))
            point.x = toReal(v);
        else if (is(n, u"y"))
            point.y = toReal(v);
        else if (is(n, u"radius"))
            point.radius = toReal(v);
        else if (is(n, u"arc"))
            point.arc = letterCode(v, hatchArcs);
        else if (is(n, u"figure"))
            point.figure = letterCode(v, hatchFigures);
    });
    toEndTag(xml);
}

void SDXmlElements::writeFrame(QXmlStreamWriter &xml, const SDFrame &frame)
{
    startElement(xml, QStringLiteral("FRAME"));
    attrFlag(xml, QStringLiteral("display"), frame.display);
    attrInt(xml, QStringLiteral("blocklinetype"), frame.blocklinetype);
    attrInt(xml, QStringLiteral("color"), frame.color);
    attrInt(xml, QStringLiteral("linewidth"), frame.linewidth);
    xml.writeAttribute(QStringLiteral("frametype"),
                       frame.frametype == 1 ? QStringLiteral("sheet") : QStringLiteral("text"));
    attrReal(xml, QStringLiteral("x"), frame.x);
    attrReal(xml, QStringLiteral("y"), frame.y);
    attrReal(xml, QStringLiteral("width"), frame.width);
    attrReal(xml, QStringLiteral("height"), frame.height);
    attrReal(xml, QStringLiteral("angle"), frame.angle);
    attrReal(xml, QStringLiteral("scale"), frame.scale);
    attrFlag(xml, QStringLiteral("mirror"), frame.mirror);
    xml.writeAttribute(QStringLiteral("filetype"),
                       frame.filetype == 0 ? QStringLiteral("circuit") : QStringLiteral("sjis"));
    attrFlag(xml, QStringLiteral("outputflag"), frame.outputflag);
    attrText(xml, QStringLiteral("filepath"), frame.filepath);
    // The properties, in the form the reader takes them, so that saving keeps them.
    writeProperties(xml, frame.properties, QStringLiteral("PROPERTY"));
    endElement(xml);
}

void SDXmlElements::readFrame(XmlReader &xml, SDFrame &frame)
{
    frame.display = frame.mirror = frame.outputflag = false;
    frame.blocklinetype = frame.color = frame.linewidth = frame.filetype = 0;
    frame.frametype = 2;
    frame.x = frame.y = frame.width = frame.height = frame.angle = frame.scale = 0;
    frame.filepath.clear();
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"display"))
            frame.display = nonZero(v);
        else if (is(n, u"blocklinetype"))
            frame.blocklinetype = toInt(v);
        else if (is(n, u"color"))
            frame.color = toInt(v);
        else if (is(n, u"linewidth"))
            frame.linewidth = toInt(v);
        else if (is(n, u"frametype"))
            frame.frametype = is(v, u"sheet") ? 1 : 2;
        else if (is(n, u"x"))
            frame.x = toReal(v);
        else if (is(n, u"y"))
            frame.y = toReal(v);
        else if (is(n, u"width"))
            frame.width = toReal(v);
        else if (is(n, u"height"))
            frame.height = toReal(v);
        else if (is(n, u"angle"))
            frame.angle = toReal(v);
        else if (is(n, u"scale"))
            frame.scale = toReal(v);
        else if (is(n, u"mirror"))
            frame.mirror = nonZero(v);
        else if (is(n, u"filetype"))
            frame.filetype = is(v, u"sjis") ? 1 : 0;
        else if (is(n, u"outputflag"))
            frame.outputflag = nonZero(v);
        else if (is(n, u"filepath"))
            frame.filepath = v.toString();
    });
    readChildren(xml, [&](QStringView name) {
        if (!is(name, u"PROPERTY"))
            return false;
        readPropertyInto(xml, frame.properties);
        return true;
    });
}
