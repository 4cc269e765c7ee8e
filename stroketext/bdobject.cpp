/*
 * Shared dump plumbing: a line break with blank indentation, and child dumps at depths the parent
 * sets.
 */
#include "stroketext/bdobject.h"

bdObject::~bdObject() = default;

void bdObject::newLine(QTextStream &stream, unsigned int level)
{
    stream << Qt::endl << QByteArray(int(level), ' ');
}

void bdObject::dumpChild(QTextStream &stream, bdObject &child, unsigned int level)
{
    child.depth = level;
    child.dump(stream);
}
