/*
 * Gives a wire vertex value semantics over its heap-held corner list. Copies allocate a new list
 * with the same points. Moves hand the list over and leave the source with none. The destructor
 * and setCorners delete the list held before. The plain fields travel through copyValues in both
 * assignments.
 */
#include "model/sdsignalpoint.h"

#include <utility>

SDSignalPoint::SDSignalPoint(const SDSignalPoint &other)
    : corners(other.corners ? new QList<QPointF>(*other.corners) : nullptr), id(other.id), x(other.x),
      y(other.y), rippertype(other.rippertype), ripperdir(other.ripperdir), connectinfo(other.connectinfo)
{
}

SDSignalPoint::SDSignalPoint(SDSignalPoint &&other) noexcept
    : corners(std::exchange(other.corners, nullptr)), id(other.id), x(other.x), y(other.y),
      rippertype(other.rippertype), ripperdir(other.ripperdir), connectinfo(other.connectinfo)
{
}

SDSignalPoint &SDSignalPoint::operator=(const SDSignalPoint &other)
{
    // Returning early matters most for a move, where deleting the list first would free the list
    // it is about to take.
    if (this == &other)
        return *this;
    // The new list is made before the old one is deleted, so a failing allocation leaves this
    // vertex as it was.
    QList<QPointF> *copy = other.corners ? new QList<QPointF>(*other.corners) : nullptr;
    delete corners;
    corners = copy;
    copyValues(other);
    return *this;
}

SDSignalPoint &SDSignalPoint::operator=(SDSignalPoint &&other) noexcept
{
    if (this == &other)
        return *this;
    delete corners;
    corners = std::exchange(other.corners, nullptr);
    copyValues(other);
    return *this;
}

void SDSignalPoint::copyValues(const SDSignalPoint &other)
{
    id = other.id;
    x = other.x;
    y = other.y;
    rippertype = other.rippertype;
    ripperdir = other.ripperdir;
    connectinfo = other.connectinfo;
}

SDSignalPoint::~SDSignalPoint()
{
    delete corners;
}

void SDSignalPoint::setCorners(const QList<QPointF> &points)
{
    delete corners;
    corners = new QList<QPointF>(points);
}
