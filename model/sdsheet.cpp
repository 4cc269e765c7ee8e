#include "model/sdsheet.h"

#include "model/sdsortedkeys.h"

#include <algorithm>
#include <cstring>

namespace {

// Exact equality of the members of a drawing-settings row.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool same(const QString &a, const QString &b)
{
    return sameText(a, b);
}
bool sameRow(const SDPathEntry &a, const SDPathEntry &b)
{
    return a.identflag == b.identflag && a.pathnr == b.pathnr && same(a.aliasname, b.aliasname) &&
           same(a.path, b.path);
}
bool sameRow(const SDFontEntry &a, const SDFontEntry &b)
{
    return a.fontnr == b.fontnr && same(a.charwidth, b.charwidth) && same(a.charheight, b.charheight) &&
           same(a.charspace, b.charspace) && same(a.linespace, b.linespace) &&
           same(a.charlinewidth, b.charlinewidth) && same(a.asciifontfile, b.asciifontfile) &&
           same(a.kanjifontfile, b.kanjifontfile) && same(a.displayname, b.displayname);
}
bool sameRow(const SDLineWidthEntry &a, const SDLineWidthEntry &b)
{
    return a.tablenr == b.tablenr && same(a.width, b.width);
}
bool sameRow(const SDLineTypeEntry &a, const SDLineTypeEntry &b)
{
    return a.type == b.type && same(a.longline, b.longline) && same(a.spaceline, b.spaceline) &&
           same(a.shortline, b.shortline) && same(a.displayname, b.displayname);
}
bool sameRow(const SDFillEntry &a, const SDFillEntry &b)
{
    return a.number == b.number && a.hatchtype == b.hatchtype && same(a.pitch1, b.pitch1) &&
           same(a.pitch2, b.pitch2) && same(a.angle1, b.angle1) && same(a.angle2, b.angle2) &&
           same(a.displayname, b.displayname);
}

template <class Row> void shareEqual(QHash<int, Row> &table, const QHash<int, Row> &other)
{
    if (table.isSharedWith(other) || table.size() != other.size())
        return;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const auto found = other.constFind(it.key());
        if (found == other.cend() || !sameRow(it.value(), found.value()))
            return;
    }
    table = other;
}

// The first and the last vertex of a wire's vertex sequence (its paths' vertices in path order); null when
// the wire has no vertex.
template <class Wire> auto firstVertex(Wire &wire) -> decltype(&wire.paths.first().signalPoints.first())
{
    for (auto &path : wire.paths) {
        if (!path.signalPoints.isEmpty())
            return &path.signalPoints.first();
    }
    return nullptr;
}

template <class Wire> auto lastVertex(Wire &wire) -> decltype(&wire.paths.last().signalPoints.last())
{
    for (auto path = wire.paths.rbegin(); path != wire.paths.rend(); ++path) {
        if (!path->signalPoints.isEmpty())
            return &path->signalPoints.last();
    }
    return nullptr;
}

// A stub from the bus end towards its neighbour vertex, length 2 (0 when the two coincide).
QLineF stubFrom(const SDSignalPoint &end, const SDSignalPoint &neighbour)
{
    QLineF stub(end.pos(), neighbour.pos());
    stub.setLength(2); // a line of zero length keeps it
    return stub;
}

bool intersects(const QLineF &a, const QLineF &b, QLineF::IntersectionType type)
{
    return a.intersects(b, nullptr) == type;
}

// A bus entry of a net (a vertex with connectinfo 2 and corner points): its position, the position of the
// vertex before it on its wire, and its corners.
struct BusEntry
{
    int netId;
    QPointF prev;
    QPointF cur;
    const QList<QPointF> *corners;
};

// The bus entries of the nets in the order a bus end looks for them: nets by ascending id, then wires,
// paths and vertices in their order. The previous vertex of a wire's first vertex is that vertex itself;
// the walk runs on across the wire's paths.
QList<BusEntry> busEntries(const QHash<int, SDNet> &nets)
{
    QList<BusEntry> entries;
    for (auto net = nets.cbegin(); net != nets.cend(); ++net) {
        for (const SDWire &wire : net->wires) {
            const SDSignalPoint *previous = firstVertex(wire);
            for (const SDNetPath &path : wire.paths) {
                for (const SDSignalPoint &vertex : path.signalPoints) {
                    const SDSignalPoint *prevVertex = previous;
                    previous = &vertex;
                    if (vertex.connectinfo == 2 && vertex.corners && !vertex.corners->isEmpty())
                        entries.append({net.key(), prevVertex->pos(), vertex.pos(), vertex.corners.get()});
                }
            }
        }
    }
    // One net's entries stay in their walk order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BusEntry &a, const BusEntry &b) { return a.netId < b.netId; });
    return entries;
}

// Joins one bus end (the start of the stub) to the first of the entries it meets.
bool joinEnd(const QList<BusEntry> &entries, const QLineF &stub, SDWire &busWire, bool atStart)
{
    const QPointF end = stub.p1();
    for (const BusEntry &entry : entries) {
        const QPointF &cur = entry.cur;
        const QPointF &prev = entry.prev;
        const QList<QPointF> &corners = *entry.corners;
        const QLineF chord(corners.first(), corners.last());
        QPointF join;
        bool joined = false;
        if (atStart) {
            if (end == cur) {
                join = prev == cur ? corners.first() : corners.last();
                joined = true;
            }
        } else if (end == cur && prev == cur) {
            join = corners.first();
            joined = true;
        } else if (end == cur && intersects(stub, chord, QLineF::BoundedIntersection)) {
            join = corners.last();
            joined = true;
        } else if (intersects(stub, QLineF(prev, cur), QLineF::BoundedIntersection) &&
                   intersects(stub, chord, QLineF::UnboundedIntersection)) {
            join = corners.last();
            joined = true;
        }
        if (joined) {
            SDSignalPoint *busEnd = atStart ? firstVertex(busWire) : lastVertex(busWire);
            if (busEnd)
                busEnd->setCorners({join});
            return true;
        }
    }
    return false;
}

} // namespace

void SDSheet::joinBusWireEnds()
{
    if (buses.isEmpty())
        return;
    const QList<BusEntry> entries = busEntries(nets);
    if (entries.isEmpty())
        return;
    for (const int busId : sortedKeys(buses)) {
        for (SDWire &wire : buses[busId].wires) {
            const QList<SDSignalPoint> vertices = wire.signalPoints();
            if (vertices.size() < 2)
                continue;
            const SDSignalPoint &first = vertices.first();
            if (first.connectinfo == 0 || first.connectinfo == 1)
                joinEnd(entries, stubFrom(first, vertices.at(1)), wire, true);
            const SDSignalPoint &last = vertices.last();
            if (last.connectinfo == 0 || last.connectinfo == 1)
                joinEnd(entries, stubFrom(last, vertices.at(vertices.size() - 2)), wire, false);
        }
    }
}

bool SDSheet::joinBusEnd(const QLineF &stub, SDWire &busWire, bool atStart)
{
    return joinEnd(busEntries(nets), stub, busWire, atStart);
}

QString SDSheet::busLabelAtWireEnd(const SDNet &bus) const
{
    if (bus.wires.isEmpty())
        return QString();
    const SDWire &firstWire = bus.wires.first();
    const SDSignalPoint *first = firstVertex(firstWire);
    const SDSignalPoint *last = lastVertex(firstWire);
    if (!first || !last)
        return QString();
    const QLineF line(first->pos(), last->pos());
    for (const int busId : sortedKeys(buses)) {
        const SDNet &other = *buses.constFind(busId);
        if (other.id == bus.id)
            continue;
        for (const SDWire &wire : other.wires) {
            const QList<SDSignalPoint> vertices = wire.signalPoints();
            bool touches = false;
            for (qsizetype j = 1; j < vertices.size() && !touches; ++j)
                touches = intersects(QLineF(vertices.first().pos(), vertices.at(j).pos()), line,
                                     QLineF::BoundedIntersection);
            if (!touches)
                continue;
            const QString label = getPropertyText(other, QStringLiteral("netLabel"));
            if (!label.isEmpty())
                return label;
            break; // the label is the bus's own, whichever of its wires touches
        }
    }
    return QString();
}

void shareEqualTables(SDLanData &landata, const SDLanData &other)
{
    shareEqual(landata.pathsL, other.pathsL);
    shareEqual(landata.pathsS, other.pathsS);
    shareEqual(landata.pathsB, other.pathsB);
    shareEqual(landata.fonts, other.fonts);
    shareEqual(landata.lineWidths, other.lineWidths);
    shareEqual(landata.lineTypes, other.lineTypes);
    shareEqual(landata.fills, other.fills);
}
