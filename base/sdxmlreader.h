#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QXmlStreamReader>

namespace sdxml {

// The bytes of one sheet element, its start tag's "<" up to and including its end tag's ">".
struct SheetSpan
{
    qint64 from = 0;
    qint64 to = 0;
};

// Whether the sequences of UTF-8 that begin in the bytes [from, to) of data are well-formed (they may end
// beyond to, within size), and any continuation bytes at from belong to a sequence that begins before it.
// The stream reader finds badly encoded bytes ahead of the token it reads: a file given to XmlReader is
// checked whole first, so that it gives up before it reports anything.
bool isUtf8(const uchar *data, qint64 size, qint64 from, qint64 to);

// What tells that another program wrote an open file: its size and its time of modification, as its
// descriptor sees them. A rewrite in place that keeps the size and sets the time of modification back is not
// seen, nor is one that keeps the size and comes so soon after the file's last change that the time of
// modification, kept only to the file system's resolution (a whole second on some, the kernel's clock tick on
// others), stays as it was. A change of the file's status alone is not counted, on purpose, as no byte read
// changes: a change of mode or owner and a hard link change neither, and a file renamed over the name is
// another file, which the descriptor does not see. The time of status change, which all of these set, is left
// out for that reason.
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds

    static FileStamp of(int descriptor);
    bool operator==(const FileStamp &other) const { return size == other.size && modified == other.modified; }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// The message of a read that found its file changed under it.
QString fileChangedMessage();

// The bytes of a file open for reading, held while the object lives: a file of up to smallFileSize bytes
// is read into memory, a larger one is mapped. (Mapping and unmapping a small file costs more than reading
// it, most of all in a process with threads, where every unmapping interrupts the other processors.) Null
// when the file is empty or cannot be read.
// Another program may cut the file short or write it while it is mapped: the pages it no longer has read as
// zeros (which no reader takes for the plain form) instead of ending the process, and changed() tells.
class FileBytes
{
public:
    static constexpr qint64 smallFileSize = 1 << 20;

    explicit FileBytes(QFile &file);
    ~FileBytes() { release(); }
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    const uchar *data() const { return bytes; }
    qint64 size() const { return length; }
    // Whether the bytes are the file's pages, which a reader may hand back to the system as it goes on
    // (see XmlReader::releaseReadPages).
    bool isMapped() const { return mapped; }
    // Whether the file changed since its bytes were taken (for a file read into memory: while it was read),
    // so that what was read from them may be anything. Asked before release().
    bool changed() const;
    // Gives the bytes up before the object ends; data() is null afterwards.
    void release();

private:
    QFile &file;
    QByteArray copy;
    const uchar *bytes = nullptr;
    qint64 length = 0;
    bool mapped = false;
    int guard = -1; // the fault guard of the mapping
    FileStamp stamp;
    bool changedWhileRead = false;
};

// Whether files in the plain form are read by XmlReader itself (the default), or every file through the
// stream reader, which gives the same results more slowly: a switch for comparing the two.
void setOwnReading(bool on);
bool ownReading();

// The reader the element readers of the schematic file take. It reads in one of two ways:
// - through a QXmlStreamReader it is given (any input; errors and line numbers are the stream reader's);
// - by itself, over the bytes of a file in memory, for the plain form the writer produces: UTF-8 with the
//   writer's XML declaration or none, names of ASCII name characters (no prefixes), attribute values and
//   texts without control characters other than tab, LF and CR, only the five predefined entities and
//   character references to characters XML allows, and nothing else: no byte order mark, DTD, comment,
//   CDATA section or processing instruction. There it gives exactly the tokens, names, values and texts
//   the stream reader would give. On meeting anything outside that form it gives up: refused() turns true,
//   the reader stands at the end, and the caller reads the input again through a QXmlStreamReader.
//   Giving up is its only way to fail: what it reads without giving up is well-formed.
class XmlReader
{
public:
    using TokenType = QXmlStreamReader::TokenType;

    explicit XmlReader(QXmlStreamReader &reader) : qt(&reader) {}
    // Reads the bytes; they must stay in place while the reader is used.
    XmlReader(const char *data, qsizetype size);
    XmlReader(const XmlReader &) = delete;
    XmlReader &operator=(const XmlReader &) = delete;

    // Bytes read by the reader itself: each span (file offsets from the start of the bytes) is left out
    // and stands as an empty element "CIR" whose attribute "span" holds the span's number. The spans must
    // be direct children of the root, in file order.
    void leaveOut(const QList<SheetSpan> &spans);

    // Bytes of a file mapped into memory: the pages read are handed back to the system as the reader goes
    // on, so that a file read does not stay in memory beside what is read from it. (A page looked at again
    // is read in again.)
    void releaseReadPages() { releasing = true; }

    TokenType readNext() { return qt ? qt->readNext() : fastNext(); }
    TokenType tokenType() const { return qt ? qt->tokenType() : type; }
    bool isStartElement() const { return tokenType() == QXmlStreamReader::StartElement; }
    bool isEndElement() const { return tokenType() == QXmlStreamReader::EndElement; }
    bool atEnd() const
    {
        return qt ? qt->atEnd() : type == QXmlStreamReader::EndDocument || type == QXmlStreamReader::Invalid;
    }
    QStringView name() const { return qt ? qt->name() : QStringView(nameText.constData(), nameText.size()); }

    // Calls f(name, value) for every attribute of the current start tag, in the order they stand.
    template <class F> void forEachAttribute(F f)
    {
        if (qt) {
            const QXmlStreamAttributes all = qt->attributes();
            for (const QXmlStreamAttribute &a : all)
                f(a.name(), a.value());
            return;
        }
        if (!attributesDecoded)
            decodeAttributes();
        for (const Attribute &a : std::as_const(attributes))
            f(QStringView(attributeText.constData() + a.name, a.nameSize),
              QStringView(attributeText.constData() + a.value, a.valueSize));
    }
    // The value of the attribute of that name; a null view when there is none.
    QStringView attribute(QStringView attributeName);
    qsizetype attributeCount() const { return qt ? qt->attributes().size() : attributes.size(); }

    // As QXmlStreamReader's functions of the same names (readElementText skipping child elements).
    bool readNextStartElement();
    void skipCurrentElement();
    QString readElementText();

    bool hasError() const { return qt && qt->hasError(); }
    QString errorString() const { return qt ? qt->errorString() : QString(); }
    qint64 lineNumber() const;

    // The bytes read by the reader itself left the plain form: what was read from them must be dropped.
    bool refused() const { return gaveUp; }
    // The stream reader read through; null when the reader reads bytes itself.
    QXmlStreamReader *streamReader() const { return qt; }

private:
    struct Attribute
    {
        // Positions in the bytes while the tag is read, in attributeText once decoded.
        qsizetype name = 0;
        qsizetype nameSize = 0;
        qsizetype value = 0;
        qsizetype valueSize = 0;
        bool plain = false; // the value's bytes are ASCII without references or blanks to convert
    };
    struct OpenElement
    {
        qsizetype name = 0; // position of the name in the bytes
        qsizetype size = 0;
    };

    TokenType fastNext();
    void releaseBehind();
    TokenType giveUp();
    TokenType startTag();
    TokenType endTag();
    bool skipText(bool outsideRoot);
    void decodeAttributes();
    void setName(qsizetype at, qsizetype size);
    void appendText(QString &out, qsizetype from, qsizetype to) const;

    QXmlStreamReader *qt = nullptr;

    // Reading the bytes itself.
    const uchar *bytes = nullptr;
    qsizetype size = 0;
    qsizetype position = 0;
    qsizetype tokenStart = 0; // where the current token's bytes begin
    qsizetype textFrom = 0;   // the bytes of the current text token
    qsizetype textTo = 0;
    TokenType type = QXmlStreamReader::NoToken;
    bool gaveUp = false;
    bool emptyElement = false; // the current start tag ends in "/>": its end tag comes next
    bool rootSeen = false;
    bool releasing = false;
    qsizetype released = 0; // the bytes before this were handed back
    // Lines counted so far: the bytes before linesCountedTo hold linesBefore - 1 line ends.
    mutable qsizetype linesCountedTo = 0;
    mutable qint64 linesBefore = 1;
    bool attributesDecoded = true;
    QVarLengthArray<OpenElement, 32> open;
    QVarLengthArray<char16_t, 64> nameText;
    QVarLengthArray<Attribute, 16> attributes;
    QVarLengthArray<char16_t, 512> attributeText;
    QList<SheetSpan> leftOut;
    qsizetype nextLeftOut = 0;
};

} // namespace sdxml
