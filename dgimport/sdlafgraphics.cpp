// Readers of the graphic records: circles, polylines, filled figures, free texts, frames, the grid and the
// zone lettering.
#include "dgimport/sdlafreader.h"

#include "dgimport/sdparse.h"

// Seven values are taken by position with no end keyword: the display flag, three integers, then
// the centre and the radius.
SDCircle SDLafReader::parseCirc(SDParse &parser)
{
    SDCircle circle;
    circle.display = flag(parser);
    circle.linetype = integer(parser);
    circle.color = integer(parser);
    circle.linewidth = integer(parser);
    circle.cx = number(parser);
    circle.cy = number(parser);
    circle.radius = number(parser);
    return circle;
}

// After the four leading values, POINT entries are gathered until ENDLIN or the end of the file;
// other words in between are passed over.
SDLine SDLafReader::parseLine(SDParse &parser)
{
    SDLine line;
    line.display = flag(parser);
    line.linetype = integer(parser);
    line.color = integer(parser);
    line.linewidth = integer(parser);
    // Up to sixteen points stay in inline storage, so most polylines make only the final list
    // allocation.
    QVarLengthArray<SDLinePoint, 16> points;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("POINT")) {
            SDLinePoint point;
            const std::string &arc = code(parser);
            // The code is compared at once, because it refers to the parser's buffer, which the
            // next number overwrites. N gives 1, P gives 2, and any other code gives 0.
            point.arc = arc == "N" ? 1 : arc == "P" ? 2 : 0;
            point.x = number(parser);
            point.y = number(parser);
            points.append(point);
        } else if (word == QLatin1String("ENDLIN")) {
            break;
        }
    }
    // A polyline with no POINT entry gets an empty list and no allocation.
    line.points = exactList(points);
    return line;
}

// Same lead as a polyline, plus a paint type; HATP entries run until ENDHAT.
SDHatch SDLafReader::parseHat(SDParse &parser)
{
    SDHatch hatch;
    hatch.display = flag(parser);
    hatch.linetype = integer(parser);
    hatch.color = integer(parser);
    hatch.linewidth = integer(parser);
    hatch.painttype = integer(parser);
    QVarLengthArray<SDHatchPoint, 16> points;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("HATP"))
            points.append(parseHatPoint(parser));
        else if (word == QLatin1String("ENDHAT"))
            break;
    }
    hatch.points = exactList(points);
    return hatch;
}

SDHatchPoint SDLafReader::parseHatPoint(SDParse &parser)
{
    SDHatchPoint point;
    const std::string &arc = code(parser);
    // Each code is mapped before the next is read, since both refer to the same buffer. C, N and P
    // give arc 1 to 3; any other code gives 0.
    point.arc = arc == "C" ? 1 : arc == "N" ? 2 : arc == "P" ? 3 : 0;
    const std::string &figure = code(parser);
    // O, S and E give figure 1 to 3; any other code gives 0.
    point.figure = figure == "O" ? 1 : figure == "S" ? 2 : figure == "E" ? 3 : 0;
    point.x = number(parser);
    point.y = number(parser);
    point.radius = number(parser);
    return point;
}

// After nine header values, the announced number of raw lines is read; the record ends at its
// ENDTEXT token.
SDText SDLafReader::parseText(SDParse &parser)
{
    SDText text;
    text.display = flag(parser);
    text.fontnr = integer(parser);
    text.color = integer(parser);
    text.x = number(parser);
    text.y = number(parser);
    text.angle = number(parser);
    text.originpos = integer(parser);
    text.scale = number(parser);
    text.numberoflines = integer(parser);
    // With a count of zero or less no line is read, and the next token is taken as the closing
    // ENDTEXT.
    if (text.numberoflines > 0) {
        const int read = readValueLines(parser, text.numberoflines, text.lines, true);
        if (metEndText)
            return text; // a line "ENDTEXT" closed the record early; the stated count stays
        // Example: a record announcing 3 lines in a file that ends after 2 keeps numberoflines 2
        // and looks for no ENDTEXT.
        if (read < text.numberoflines) {
            text.numberoflines = read; // the file ended before the lines it announced
            return text;
        }
    }
    // Consumes the closer so that the block loop resumes after the record.
    parser.nextToken(); // the closing "ENDTEXT"
    return text;
}

SDFrame SDLafReader::parseFrame(SDParse &parser)
{
    SDFrame frame;
    frame.display = flag(parser);
    frame.blocklinetype = integer(parser);
    frame.color = integer(parser);
    frame.linewidth = integer(parser);
    // Only the code "1" gives frame type 1; every other code, an empty one included, gives 2.
    frame.frametype = code(parser) == "1" ? 1 : 2;
    frame.x = number(parser);
    frame.y = number(parser);
    frame.width = number(parser);
    frame.height = number(parser);
    frame.angle = number(parser);
    frame.scale = number(parser);
    frame.mirror = flag(parser);
    // File type 0 only for the exact code "circuit"; anything else gives 1.
    frame.filetype = code(parser) == "circuit" ? 0 : 1;
    frame.outputflag = flag(parser);
    frame.filepath = text(parser);
    // PROP records are gathered here and added once ENDFRAME or the end of the file stops the
    // loop.
    SDPropertyList properties;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("PROP")) {
            readProp(parser, properties);
        } else if (word == QLatin1String("ENDFRAME")) {
            break;
        }
    }
    addProperties(frame.properties, properties);
    return frame;
}

SDGrid SDLafReader::parseGrid(SDParse &parser)
{
    SDGrid grid;
    grid.display = flag(parser);
    grid.snaptogrid = flag(parser);
    grid.color = integer(parser);
    grid.highlightgridcol = integer(parser);
    grid.hpitch = number(parser);
    grid.vpitch = number(parser);
    grid.displaygrid = integer(parser);
    grid.highlightgrid = integer(parser);
    return grid;
}

SDZone SDLafReader::parseZone(SDParse &parser)
{
    SDZone zone;
    zone.display = flag(parser);
    zone.originpos = integer(parser);
    zone.color = integer(parser);
    zone.hpitch = number(parser);
    zone.vpitch = number(parser);
    zone.hoffval = number(parser);
    zone.voffval = number(parser);
    zone.autooffsetmode = integer(parser);
    // Each start character is the first character of its token, or a null QChar when the token is
    // empty.
    zone.hstartchar = character(parser);
    zone.vstartchar = character(parser);
    return zone;
}
