/*
 * Builds model records for tests by filling only the fields named by the arguments on a
 * default-constructed record, which is then returned by value. Named properties go through
 * sdSetProperty, so each one lands in the record's property table under its own name. sdNet and
 * sdComponent skip that step when the label or reference is empty. sdNet turns each list of
 * vertices into its own wire through sdWire, each wire having a single path, and sdComponent files
 * its pins under their pinid.
 */
#include "tests/support/sdtestrecords.h"

SDProperty sdProperty(const QString &name, const QStringList &lines)
{
    SDProperty p;
    p.name = name;
    p.lines = lines;
    // The count comes from the list itself, so an empty list gives a property with a line count of
    // 0.
    p.linecount = int(lines.size());
    return p;
}

SDProperty sdProperty(const QString &name, const QString &value)
{
    return sdProperty(name, QStringList{value});
}

SDView sdView(int id, const QString &name, double x, double y, int font)
{
    SDView v;
    v.id = id;
    v.name = name;
    v.x = x;
    v.y = y;
    v.font = font;
    return v;
}

SDSignalPoint sdVertex(double x, double y, int connectinfo, int rippertype, int ripperdir)
{
    SDSignalPoint p;
    p.x = x;
    p.y = y;
    p.connectinfo = connectinfo;
    p.rippertype = rippertype;
    p.ripperdir = ripperdir;
    return p;
}

SDWire sdWire(const QList<QList<SDSignalPoint>> &paths)
{
    SDWire w;
    for (const QList<SDSignalPoint> &points : paths) {
        SDNetPath path;
        path.signalPoints = points;
        w.paths.append(path);
    }
    return w;
}

SDNet sdNet(int id, const QList<QList<SDSignalPoint>> &wires, const QString &label)
{
    SDNet n;
    n.id = id;
    for (const QList<SDSignalPoint> &points : wires)
        n.wires.append(sdWire({points}));
    if (!label.isEmpty())
        sdSetProperty(n, QStringLiteral("netLabel"), {label});
    return n;
}

SDCompPin sdPin(int id, const QString &number, double x, double y)
{
    SDCompPin p;
    p.pinid = id;
    sdSetProperty(p, QStringLiteral("pinNumber"), {number});
    p.x = x;
    p.y = y;
    return p;
}

SDComponent sdComponent(int id, const QString &reference, const QList<SDCompPin> &pins, const QString &symbol,
                        double x, double y)
{
    SDComponent c;
    c.id = id;
    c.filename = symbol;
    c.x = x;
    c.y = y;
    if (!reference.isEmpty())
        sdSetProperty(c, QStringLiteral("reference"), {reference});
    for (const SDCompPin &pin : pins)
        c.pins.insert(pin.pinid, pin);
    return c;
}

SDSheet sdSheet(int sheetnr)
{
    SDSheet s;
    s.sheetnr = sheetnr;
    return s;
}
