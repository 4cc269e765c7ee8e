#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <functional>
#include <memory>

class QIODevice;

namespace sdxml {

class BlockDevice;

// An XML document written to a device through a stream writer whose bytes gather in memory and go to the
// device in large blocks; the attributes the element writers give (attrInt, attrReal, attrText, ...) go
// into those bytes at once, without the texts and copies the stream writer makes for every value. The
// bytes are those of a stream writer on the device itself. The output is current on the thread that made
// it, from its making to its end, and writers of long lists call passOnWritten() between their entries so
// that the bytes held stay few.
class XmlFileOutput
{
public:
    explicit XmlFileOutput(QIODevice *target);
    ~XmlFileOutput();
    XmlFileOutput(const XmlFileOutput &) = delete;
    XmlFileOutput &operator=(const XmlFileOutput &) = delete;

    QXmlStreamWriter &writer() { return xml; }
    // Writes the bytes held to the device once they fill a block.
    void passOn();
    // Writes the rest; false when a write to the device failed (then the file must not be kept).
    bool finish();
    // The bytes meant for the device so far, those after a failed write included.
    qint64 bytesGiven() const { return given; }

    // Writes count elements of one name, element i written by write(writer, i) through the element
    // functions below, as the next children of the element depth levels down that the writer has open
    // (begun by the writer itself, not by startElement). Each element is formatted apart, on up to threads
    // threads at a time, while those before it go to the device in their order; the bytes are those of
    // writing the elements here one after another. written(i) is called on this thread once element i has
    // gone out.
    void writeApart(const QString &name, int depth, qsizetype count, int threads,
                    const std::function<void(QXmlStreamWriter &, qsizetype)> &write,
                    const std::function<void(qsizetype)> &written);

private:
    friend BlockDevice *directBytes(QXmlStreamWriter &xml);
    void writeBytes();
    // Writes bytes formatted apart after those held.
    void writeThrough(const char *data, qsizetype size);

    QIODevice *device;
    std::unique_ptr<BlockDevice> block;
    QXmlStreamWriter xml;
    bool failed = false;
    qint64 given = 0;
    XmlFileOutput *previous;
    // Without a device (an element formatted apart): takes each block filled, with the size filled, and
    // gives the output the memory of another.
    std::function<void(QByteArray &&bytes, qsizetype size)> keepBlock;
};

// Lets the output current on this thread, if any, write what it holds once it fills a block.
void passOnWritten();

// XmlFileOutput::writeApart on the current output when xml is its writer; otherwise the elements are
// written one after another through xml.
void writeApart(QXmlStreamWriter &xml, const QString &name, int depth, qsizetype count, int threads,
                const std::function<void(QXmlStreamWriter &, qsizetype)> &write,
                const std::function<void(qsizetype)> &written);

// Attributes of the current start tag, the same bytes as xml.writeAttribute(name, the value's text) writes.
void writeIntAttribute(QXmlStreamWriter &xml, const QString &name, int value);
// Reals in 'g' form with six significant digits, as QString::number(value, 'g', 6) gives them.
void writeRealAttribute(QXmlStreamWriter &xml, const QString &name, double value);
// Texts without the characters XML cannot carry.
void writeTextAttribute(QXmlStreamWriter &xml, const QString &name, const QString &value);

// The element structure, the same bytes as the stream writer's function of the same name writes. On the
// current output an element started outside any other started here is begun by the stream writer, and
// what lies inside it goes into the output's bytes at once; the stream writer learns of it at that
// element's end. Everything written inside such an element must therefore go through these functions
// (attributes may also go through xml.writeAttribute); writers that use the stream writer alone may
// follow it, at the level of that element or above.
void startElement(QXmlStreamWriter &xml, const QString &name);
void emptyElement(QXmlStreamWriter &xml, const QString &name);
void endElement(QXmlStreamWriter &xml);
void textElement(QXmlStreamWriter &xml, const QString &name, const QString &text);
void characters(QXmlStreamWriter &xml, const QString &text);
void entityReference(QXmlStreamWriter &xml, const QString &name);

} // namespace sdxml
