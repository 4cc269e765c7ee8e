#pragma once

#include "base/sdxmlreader.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>

class QThreadPool;

// Reading the sheets of a schematic file apart: a fast scan finds the byte ranges of the sheet elements
// ("CIR"), each range is read on its own by a worker, and the rest of the file is read as before with an
// empty stand-in for every sheet. Used only for files in the plain form the writer produces; anything else is
// read in one pass.
namespace sdxml {

// Finds the sheet elements of the file: each span runs from a start tag "<CIR " to the first "</CIR>" after
// it (or is the empty tag alone). The spans are what the writer's form makes of the sheets; in any other form
// they may be no whole elements, which the readers of the spans find out. False (and no spans) when the root
// is not "SDSCM" (after the writer's XML declaration or none), the file is not UTF-8 or a sheet is not
// closed, and, with
// checkMarkup, when the file holds comments, CDATA, processing instructions or a DTD. found, when given, is
// told of each span as soon as it is found, before the file is known to be plain. With a pool, the file is
// searched in that many parts at once, through the descriptor of the file when one is given.
bool findSheetSpans(const uchar *data, qint64 size, QList<SheetSpan> &spans,
                    const std::function<void(const SheetSpan &)> &found = {}, bool checkMarkup = true,
                    QThreadPool *pool = nullptr, int parts = 1, int descriptor = -1);

// The span of the element of that name that the file holds once outside its sheets, from its start tag to
// the first end tag of the name after it; empty when the file holds it otherwise (not at all, more than once,
// as an empty tag, or not closed). As with the sheets, its reader finds out whether the span is one whole
// element, a direct child of the root.
SheetSpan findRootPart(const uchar *data, qint64 size, const QList<SheetSpan> &sheets, const char *name);

// The stand-in for sheet number index: an empty "CIR" element naming the span it stands for.
QByteArray sheetStandIn(qsizetype index);
// The span a stand-in names; -1 for any other text.
qsizetype standInIndex(QStringView value);

// The steps of a read at which a test may change the file being read or look at what it reported: its
// bytes just taken, and in a read of the sheets apart, the sheets just found (their readers at work) and the
// rest of the file just read (on its own thread, the sheets' readers perhaps still at work).
enum class ReadStep
{
    BytesTaken,
    SheetsFound,
    RestRead,
};
using ReadStepHook = void (*)(const QString &path, ReadStep step);
// For tests only; null (the default) for none.
void setReadStepHook(ReadStepHook hook);
void readStep(const QString &path, ReadStep step);

// The devices read an open file through its descriptor at their own positions, so that every reader of one
// file sees the same file, also when another is put in its place meanwhile, and several threads can read it.

// A read-only device over an open file's descriptor, read front to back.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int fileDescriptor) : descriptor(fileDescriptor) {}
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char *, qint64) override { return -1; }

    const int descriptor;
};

// The root of a file as the stream reader finds it within the file's first rootSearchSize bytes. The root
// of a schematic file stands at its start (after a declaration, comments or a DTD at most); a file that is
// no schematic file is known by its first bytes, whatever its size.
struct FileRoot
{
    QString name;    // empty when no root was found there
    qint64 line = 0; // the line of the root's start tag or of the error
    QString error;   // why no root was found: the stream reader's error, or its being too far in
};
constexpr qint64 rootSearchSize = qint64(1) << 20;
FileRoot findRoot(int fileDescriptor);

// A read-only window of a file: the bytes from `from` up to `to`.
class FileWindowDevice : public DescriptorDevice
{
public:
    FileWindowDevice(int fileDescriptor, qint64 from, qint64 to);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    qint64 position;
    qint64 left;
};

// The file with every span replaced by its stand-in.
class SheetlessDevice : public DescriptorDevice
{
public:
    SheetlessDevice(int fileDescriptor, const QList<SheetSpan> &sheetSpans);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    QList<SheetSpan> spans;
    qsizetype next = 0;  // the next span
    qint64 position = 0; // in the file
    QByteArray standIn;  // the rest of the stand-in being read
};

} // namespace sdxml
