/*
 * Writes and reads the NET, WIRE, NETPATH and SIGP elements, each through a field table that ties
 * an attribute name to a member of its record. A net holds its properties and then its wires. A
 * wire holds net paths, and each path holds properties, views and signal points. On reading, the
 * children are gathered into local buffers and moved into the record once the element has been
 * read, and the property tables are then shared. readWire ends by computing the wire's corners
 * from every path it read.
 */
#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlfields.h"

using namespace sdxml;

namespace {

// These letter sets parameterize the coded conversions of the signal point fields below.
constexpr char ripperTypes[] = "AS";
constexpr char ripperDirs[] = "RL";
constexpr char connectInfos[] = "SBT";

using NetField = Field<SDNet>;
constexpr NetField netFields[] = {
    NetField::of(u"id", &SDNet::id),
    NetField::of(u"busflag", &SDNet::busflag),
};

using WireField = Field<SDWire>;
constexpr WireField wireFields[] = {
    WireField::of(u"display", &SDWire::display),
    WireField::of(u"color", &SDWire::color),
    WireField::of(u"linetype", &SDWire::linetype),
    WireField::of(u"linewidth", &SDWire::linewidth),
};

using PointField = Field<SDSignalPoint>;
// The three coded fields go through letterValue and lettersText for their letter set instead of
// the plain conversion of their member.
constexpr PointField pointFields[] = {
    PointField::of(u"x", &SDSignalPoint::x),
    PointField::of(u"y", &SDSignalPoint::y),
    PointField::of(u"rippertype", &SDSignalPoint::rippertype)
        .coded(letterValue<ripperTypes>, lettersText<ripperTypes>),
    PointField::of(u"ripperdir", &SDSignalPoint::ripperdir)
        .coded(letterValue<ripperDirs>, lettersText<ripperDirs>),
    PointField::of(u"connectinfo", &SDSignalPoint::connectinfo)
        .coded(letterValue<connectInfos>, lettersText<connectInfos>),
    PointField::of(u"id", &SDSignalPoint::id),
};

} // namespace

void SDXmlElements::writeNet(QXmlStreamWriter &xml, const SDNet &net)
{
    writeElement(xml, QStringLiteral("NET"), net, netFields, [&] {
        writeProperties(xml, net.properties);
        for (const SDWire &wire : net.wires)
            writeWire(xml, wire);
    });
}

void SDXmlElements::readNet(XmlReader &xml, SDNet &net)
{
    // Wires are buffered and moved into net.wires only after the element's end.
    ListBuffer<SDWire, 4> wires;
    SDPropertyList properties;
    readElement(xml, net, netFields, [&](QStringView name) {
        // Any child other than WIRE or PROP is refused with false and left to readElement.
        if (is(name, u"WIRE"))
            readWire(xml, wires.next());
        else if (is(name, u"PROP"))
            readPropertyInto(xml, properties);
        else
            return false;
        return true;
    });
    wires.moveTo(net.wires);
    // Properties are added in one step, and the table is shared only afterwards, so the shared
    // table is complete.
    addProperties(net.properties, properties);
    shareTable(net.properties);
}

void SDXmlElements::writeWire(QXmlStreamWriter &xml, const SDWire &wire)
{
    writeElement(xml, QStringLiteral("WIRE"), wire, wireFields, [&] {
        for (const SDNetPath &path : wire.paths) {
            // NETPATH has no attributes of its own, so it is opened and closed directly. Its
            // properties, views and points are written in that order.
            startElement(xml, QStringLiteral("NETPATH"));
            writeProperties(xml, path.properties);
            writeViews(xml, path.views);
            for (const SDSignalPoint &point : path.signalPoints)
                writeSigp(xml, point);
            endElement(xml);
        }
    });
}

void SDXmlElements::readWire(XmlReader &xml, SDWire &wire)
{
    readElement(xml, wire, wireFields, [&](QStringView name) {
        if (!is(name, u"NETPATH"))
            return false;
        // Each NETPATH appends a new path to wire.paths, so the paths keep their file order.
        SDNetPath &path = nextEntry(wire.paths);
        ListBuffer<SDSignalPoint> points;
        SDPropertyList properties;
        ListBuffer<SDView, 4> views;
        // SIGP is read here. PROP, VIEW and any other name go to readPropOrView, whose false
        // refuses the child.
        readChildren(xml, [&](QStringView child) {
            if (!is(child, u"SIGP"))
                return readPropOrView(xml, child, properties, views);
            readSigp(xml, points.next());
            return true;
        });
        points.moveTo(path.signalPoints);
        addProperties(path.properties, properties);
        shareTable(path.properties);
        views.moveTo(path.views);
        return true;
    });
    // This runs after the callback has filled every path, so the corners see all signal points
    // read.
    wire.computeCorners();
}

void SDXmlElements::writeSigp(QXmlStreamWriter &xml, const SDSignalPoint &point)
{
    // A SIGP is written from its attributes alone and has no children.
    writeElement(xml, QStringLiteral("SIGP"), point, pointFields);
}

void SDXmlElements::readSigp(XmlReader &xml, SDSignalPoint &point)
{
    readElement(xml, point, pointFields);
}
