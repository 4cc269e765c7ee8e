/*
 * Writes the circle as "(circle RADIUS", then its centre one level deeper, then ")".
 */
#include "stroketext/bdcircle.h"

void bdCircle::dump(QTextStream &stream)
{
    newLine(stream, depth);
    stream << "(circle " << radius;
    newLine(stream, depth + 1);
    center.dump(stream);
    newLine(stream, depth);
    stream << ")";
}
