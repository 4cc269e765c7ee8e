#ifndef BDOBJECT_H
#define BDOBJECT_H

#include <QByteArray>
#include <QTextStream>

// Empty root of the stroke geometry family.
struct bd
{
};

// Base of every stroke geometry class: it names its class and writes itself as an indented, parenthesised
// diagnostic text. `depth` is the indentation level of that text.
class bdObject : public bd
{
public:
    virtual ~bdObject();
    virtual QByteArray className() const = 0;
    virtual void dump(QTextStream &stream) = 0;

    unsigned int depth = 0;

protected:
    bdObject() = default;
    // A copy starts at level 0; an assignment keeps the target's level.
    bdObject(const bdObject &) : bd() {}
    bdObject &operator=(const bdObject &) { return *this; }

    // Line break (which flushes the stream) followed by `level` blanks.
    static void newLine(QTextStream &stream, unsigned int level);
    // Asks `child` to dump itself at `level`.
    static void dumpChild(QTextStream &stream, bdObject &child, unsigned int level);
};

#endif // BDOBJECT_H
