#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"

using namespace sdxml;

namespace {

constexpr char ripperTypes[] = "AS";
constexpr char ripperDirs[] = "RL";
constexpr char connectInfos[] = "SBT";

} // namespace

void SDXmlElements::writeNet(QXmlStreamWriter &xml, const SDNet &net)
{
    startElement(xml, QStringLiteral("NET"));
    attrInt(xml, QStringLiteral("id"), net.id);
    attrFlag(xml, QStringLiteral("busflag"), net.busflag);
    writeProperties(xml, net.properties);
    for (const SDWire &wire : net.wires)
        writeWire(xml, wire);
    endElement(xml);
}

void SDXmlElements::readNet(XmlReader &xml, SDNet &net)
{
    net.id = 0;
    net.busflag = false;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"id"))
            net.id = toInt(v);
        else if (is(n, u"busflag"))
            net.busflag = toFlag(v);
    });
    ListBuffer<SDWire, 4> wires;
    SDPropertyList properties;
    readChildren(xml, [&](QStringView name) {
        if (is(name, u"WIRE"))
            readWire(xml, wires.next());
        else if (is(name, u"PROP"))
            readPropertyInto(xml, properties);
        else
            return false;
        return true;
    });
    wires.moveTo(net.wires);
    addProperties(net.properties, properties);
    shareTable(net.properties);
}

void SDXmlElements::writeWire(QXmlStreamWriter &xml, const SDWire &wire)
{
    startElement(xml, QStringLiteral("WIRE"));
    attrFlag(xml, QStringLiteral("display"), wire.display);
    attrInt(xml, QStringLiteral("color"), wire.color);
    attrInt(xml, QStringLiteral("linetype"), wire.linetype);
    attrInt(xml, QStringLiteral("linewidth"), wire.linewidth);
    for (const SDNetPath &path : wire.paths) {
        startElement(xml, QStringLiteral("NETPATH"));
        writeProperties(xml, path.properties);
        writeViews(xml, path.views);
        for (const SDSignalPoint &point : path.signalPoints)
            writeSigp(xml, point);
        endElement(xml);
    }
    endElement(xml);
}

void SDXmlElements::readWire(XmlReader &xml, SDWire &wire)
{
    wire.display = false;
    wire.color = wire.linetype = wire.linewidth = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"color"))
            wire.color = toInt(v);
        else if (is(n, u"display"))
            wire.display = toFlag(v);
        else if (is(n, u"linetype"))
            wire.linetype = toInt(v);
        else if (is(n, u"linewidth"))
            wire.linewidth = toInt(v);
    });
    readChildren(xml, [&](QStringView name) {
        if (!is(name, u"NETPATH"))
            return false;
        SDNetPath &path = nextEntry(wire.paths);
        ListBuffer<SDSignalPoint> points;
        SDPropertyList properties;
        ListBuffer<SDView, 4> views;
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
    wire.computeCorners();
}

void SDXmlElements::writeSigp(QXmlStreamWriter &xml, const SDSignalPoint &point)
{
    startElement(xml, QStringLiteral("SIGP"));
    attrReal(xml, QStringLiteral("x"), point.x);
    attrReal(xml, QStringLiteral("y"), point.y);
    xml.writeAttribute(QStringLiteral("rippertype"), letterText(point.rippertype, ripperTypes));
    xml.writeAttribute(QStringLiteral("ripperdir"), letterText(point.ripperdir, ripperDirs));
    xml.writeAttribute(QStringLiteral("connectinfo"), letterText(point.connectinfo, connectInfos));
    attrInt(xml, QStringLiteral("id"), point.id);
    endElement(xml);
}

void SDXmlElements::readSigp(XmlReader &xml, SDSignalPoint &point)
{
    point.x = point.y = 0;
    point.rippertype = point.ripperdir = point.connectinfo = point.id = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"x"))
            point.x = toReal(v);
        else if (is(n, u"y"))
            point.y = toReal(v);
        else if (is(n, u"id"))
            point.id = toInt(v);
        else if (is(n, u"connectinfo"))
            point.connectinfo = letterCode(v, connectInfos);
        else if (is(n, u"ripperdir"))
            point.ripperdir = letterCode(v, ripperDirs);
        else if (is(n, u"rippertype"))
            point.rippertype = letterCode(v, ripperTypes);
    });
    toEndTag(xml);
}
