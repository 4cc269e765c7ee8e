// Readers of the structure records: properties, views, the sheet outline, components and their pins,
// library pins, nets, wires and wire vertices.
#include "dgimport/sdlafreader.h"

#include "dgimport/sdparse.h"
#include "model/sdxmlcodec.h"

namespace {

// The PROP and VIEW records of a component pin or a library pin, up to the pin's end word.
template <class Pin>
void readPinRecords(SDLafReader &reader, SDParse &parser, Pin &pin, QLatin1String endWord)
{
    // Views and properties are gathered in locals and moved into the pin only once the loop stops,
    // at the end word or when nextWord gives no more, so a pin cut short still keeps what was
    // read.
    QVarLengthArray<SDView, 2> views;
    SDPropertyList properties;
    while (reader.nextWord(parser)) {
        const QString &word = parser.text;
        // Any word other than PROP, VIEW or the end word is passed over, and the loop goes on to
        // the next word.
        if (word == QLatin1String("PROP")) {
            reader.readProp(parser, properties);
        } else if (word == QLatin1String("VIEW")) {
            views.append(reader.parseView(parser));
        } else if (word == endWord) {
            break;
        }
    }
    pin.views.assignMoved(views);
    views.clear();
    addProperties(pin.properties, properties);
    sdxml::shareTable(pin.properties);
}

} // namespace

void SDLafReader::readProp(SDParse &parser, SDPropertyList &properties)
{
    // The name is copied into key before the property is moved into the list, so the key does not
    // depend on a member of an object being moved in the same call; a repeated name is appended
    // again as a second entry.
    SDProperty property = parseProp(parser);
    const QString key = property.name;
    properties.emplace_back(key, std::move(property));
}

SDProperty SDLafReader::parseProp(SDParse &parser)
{
    SDProperty property;
    // The fields come in a fixed order: the autocreate flag, the name, then the number of value
    // lines announced.
    property.autocreate = flag(parser);
    property.name = text(parser);
    property.linecount = integer(parser);
    // A count of zero or less reads no value lines; a count of 3 with only 2 lines before the
    // file's end leaves linecount 2, matching the lines held.
    if (property.linecount > 0) {
        const int read = readValueLines(parser, property.linecount, property.lines);
        if (read < property.linecount)
            property.linecount = read; // the file ended before the lines it announced
    }
    // The closing word is consumed without being checked.
    parser.nextToken(); // the record's closing word
    return property;
}

SDView SDLafReader::parseView(SDParse &parser)
{
    SDView view;
    view.id = integer(parser);
    view.display = flag(parser);
    // Only the code "0" gives display mode 0; every other code gives 1.
    view.displaymode = code(parser) == "0" ? 0 : 1;
    view.font = integer(parser);
    view.color = integer(parser);
    view.x = number(parser);
    view.y = number(parser);
    view.angle = number(parser);
    // Only one turn is taken off: 370 becomes 10, but 725 becomes 365, and negative angles stay as
    // read.
    if (view.angle >= 360)
        view.angle -= 360;
    view.scale = number(parser);
    view.originpos = integer(parser);
    view.name = text(parser);
    return view;
}

SDSheetFormat SDLafReader::parseSht(SDParse &parser)
{
    SDSheetFormat sht;
    sht.type = integer(parser);
    sht.display = flag(parser);
    sht.color = integer(parser);
    sht.x = number(parser);
    sht.y = number(parser);
    sht.width = number(parser);
    sht.height = number(parser);
    SDPropertyList properties;
    // After the fixed fields, PROP and VIEW records follow until ENDSHT; other words are passed
    // over.
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("PROP")) {
            readProp(parser, properties);
        } else if (word == QLatin1String("VIEW")) {
            sht.views.append(parseView(parser));
        } else if (word == QLatin1String("ENDSHT")) {
            break;
        }
    }
    addProperties(sht.properties, properties);
    return sht;
}

SDComponent SDLafReader::parseComp(SDParse &parser)
{
    SDComponent component;
    // Only the code "S" gives 0; every other code gives 1.
    component.symbolblockflag = code(parser) == "S" ? 0 : 1;
    component.outputflag = flag(parser);
    component.color = integer(parser);
    component.id = integer(parser);
    component.bitcount = integer(parser);
    component.functiontype = integer(parser);
    component.comptype = integer(parser);
    component.x = number(parser);
    component.y = number(parser);
    component.angle = number(parser);
    component.scale = number(parser);
    component.mirror = flag(parser);
    component.contentflag = flag(parser);
    component.pathnr = integer(parser);
    component.filename = upperText(parser);
    QVarLengthArray<SDView, 4> views;
    SDPropertyList properties;
    // Each pin is paired with its pinid in the order read, so two pins with the same id are both
    // kept here.
    QVarLengthArray<std::pair<int, SDCompPin>, 8> pins;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("PROP")) {
            readProp(parser, properties);
        } else if (word == QLatin1String("VIEW")) {
            views.append(parseView(parser));
        } else if (word == QLatin1String("COMPPIN")) {
            SDCompPin pin = parseCompPin(parser);
            const int key = pin.pinid;
            pins.emplace_back(key, std::move(pin));
        } else if (word == QLatin1String("ENDCOMP")) {
            break;
        }
    }
    component.views.assignMoved(views);
    addProperties(component.properties, properties);
    component.pins.assign(pins);
    return component;
}

SDCompPin SDLafReader::parseCompPin(SDParse &parser)
{
    SDCompPin pin;
    pin.pinid = integer(parser);
    pin.bitcount = integer(parser);
    pin.x = number(parser);
    pin.y = number(parser);
    pin.connect = flag(parser);
    // The pin's fixed fields are read first; readPinRecords then consumes its records up to
    // ENDCOMPPIN.
    readPinRecords(*this, parser, pin, QLatin1String("ENDCOMPPIN"));
    return pin;
}

SDLibPin SDLafReader::parsePin(SDParse &parser)
{
    SDLibPin pin;
    pin.id = integer(parser);
    pin.bitcount = integer(parser);
    pin.x = number(parser);
    pin.y = number(parser);
    // A library pin has no connect flag; its records run up to ENDPIN.
    readPinRecords(*this, parser, pin, QLatin1String("ENDPIN"));
    return pin;
}

SDNet SDLafReader::parseNet(SDParse &parser)
{
    SDNet net;
    net.id = integer(parser);
    net.busflag = flag(parser);
    QVarLengthArray<SDWire, 2> wires;
    SDPropertyList properties;
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("WIRE")) {
            wires.append(parseWire(parser));
        } else if (word == QLatin1String("PROP")) {
            readProp(parser, properties);
        } else if (word == QLatin1String("ENDNET")) {
            break;
        }
    }
    net.wires = exactList(wires);
    addProperties(net.properties, properties);
    sdxml::shareTable(net.properties);
    return net;
}

SDWire SDLafReader::parseWire(SDParse &parser)
{
    SDWire wire;
    wire.display = flag(parser);
    wire.color = integer(parser);
    wire.linetype = integer(parser);
    wire.linewidth = integer(parser);
    // A property closes the path before it and opens the next one, which it belongs to with the views and
    // vertices that follow.
    QVarLengthArray<SDNetPath, 4> paths;
    SDNetPath path;
    QVarLengthArray<SDSignalPoint, 8> points;
    QVarLengthArray<SDView, 2> views;
    SDPropertyList properties;
    // Moves the gathered points, views and properties into path, appends it and resets path, so
    // each path starts empty.
    const auto closePath = [&] {
        path.signalPoints.assignMoved(points);
        points.clear();
        path.views.assignMoved(views);
        views.clear();
        addProperties(path.properties, properties);
        sdxml::shareTable(path.properties);
        paths.append(std::move(path));
        path = SDNetPath();
    };
    while (nextWord(parser)) {
        const QString &word = parser.text;
        if (word == QLatin1String("SIGP")) {
            points.append(parseSigp(parser));
        } else if (word == QLatin1String("PROP")) {
            // Closing before the property is read puts it in the next path: SIGP, SIGP, PROP,
            // VIEW, SIGP, ENDWIRE gives a path with two points, then one with the property, the
            // view and one point. A PROP before any point closes an empty path first.
            closePath();
            readProp(parser, properties);
        } else if (word == QLatin1String("VIEW")) {
            views.append(parseView(parser));
        } else if (word == QLatin1String("ENDWIRE")) {
            // A last path is appended only if it has points, so properties or views after the last
            // point with no point following them are not kept.
            if (!points.isEmpty())
                closePath();
            break;
        }
    }
    wire.paths.assignMoved(paths);
    return wire;
}

SDSignalPoint SDLafReader::parseSigp(SDParse &parser)
{
    SDSignalPoint point;
    point.id = integer(parser);
    point.x = number(parser);
    point.y = number(parser);
    const std::string &ripperType = code(parser);
    // "A" gives 1, "S" gives 2, any other code 0.
    point.rippertype = ripperType == "A" ? 1 : ripperType == "S" ? 2 : 0;
    const std::string &ripperDir = code(parser);
    // "R" gives 1, "L" gives 2, any other code 0.
    point.ripperdir = ripperDir == "R" ? 1 : ripperDir == "L" ? 2 : 0;
    const std::string &connect = code(parser);
    // "S" gives 1, "B" gives 2, "T" gives 3, any other code 0.
    point.connectinfo = connect == "S" ? 1 : connect == "B" ? 2 : connect == "T" ? 3 : 0;
    return point;
}
