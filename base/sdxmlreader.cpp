/*
 * Reads the plain form of the schematic file by itself, byte by byte, and holds a file's bytes
 * while they are read. FileBytes reads a small file into memory or maps a larger one, giving each
 * mapping a guard slot that a SIGBUS handler looks up, so that a file cut short reads as zeros;
 * changed() then compares the file's stamp. XmlReader::fastNext walks the bytes token by token
 * through skipText, startTag and endTag, which check every byte with the class tables and the
 * UTF-8 and reference checks, and any byte outside the form ends in giveUp(). Attribute values and
 * texts are kept as byte positions and turned into UTF-16 only when asked for.
 */
#include "base/sdxmlreader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdxml {

namespace {

// Byte classes of texts and attribute values.
enum : uchar
{
    // Plain is the class the scanning loops pass over with one lookup and no further test.
    Plain = 0, // taken as it is
    Open,      // "<"
    Ampersand, // a reference
    Blank,     // tab, LF or CR: converted in attribute values (CR also in texts)
    Close,     // ">"
    Quote,     // '"' or "'"
    Refused,   // a control character
    Multibyte, // the first byte of a UTF-8 sequence (or a stray byte)
};

// Four tables indexed by a byte and built at compile time: text and value give each byte's class
// in a text and in an attribute value, while nameStart and name tell which bytes may begin and
// continue a name.
struct Classes
{
    std::array<uchar, 256> text{};
    std::array<uchar, 256> value{};
    std::array<bool, 256> nameStart{};
    std::array<bool, 256> name{};
    constexpr Classes()
    {
        // Every byte first gets its default: control characters below space and DEL are refused,
        // bytes from 0x80 on are Multibyte, and the rest are Plain. The special ASCII bytes are
        // overwritten below.
        for (int c = 0; c < 256; ++c) {
            uchar k = Plain;
            if (c < 0x20 || c == 0x7f)
                k = Refused;
            else if (c >= 0x80)
                k = Multibyte;
            text[c] = value[c] = k;
            // Names are ASCII only. ':' is in neither set, so a prefixed name stops the name scan
            // and its caller then refuses the ':'.
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            nameStart[c] = letter;
            name[c] = letter || (c >= '0' && c <= '9') || c == '-' || c == '.';
        }
        // In a text, tab and LF pass as they are, and CR is marked so that appendText can turn
        // line ends into LF. '>' is marked only to catch "]]>".
        text['\t'] = text['\n'] = Plain;
        text['\r'] = Blank;
        text['<'] = Open;
        text['&'] = Ampersand;
        text['>'] = Close;
        // In a value all three blanks are turned into spaces, and both quotes stop the scan so
        // that the closing one can be found. '>' stays Plain there.
        value['\t'] = value['\n'] = value['\r'] = Blank;
        value['<'] = Open;
        value['&'] = Ampersand;
        value['"'] = value['\''] = Quote;
    }
};
constexpr Classes classes;

bool isBlank(uchar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character the plain form allows: XML's characters without the control characters DEL and C1 and
// without the noncharacters.
bool allowed(char32_t c)
{
    // Examples: U+0085, a C1 control, falls below 0xa0 and is refused; U+FFFE fails the BMP test;
    // U+1FFFF fails the last line, whose mask catches the last two code points of every plane.
    if (c < 0x80)
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0x7f);
    if (c < 0xa0)
        return false;
    if (c < 0xd800)
        return true;
    if (c < 0xe000)
        return false;
    if (c < 0x10000)
        return c <= 0xfffd && !(c >= 0xfdd0 && c <= 0xfdef);
    return c <= 0x10ffff && (c & 0xfffe) != 0xfffe;
}

// The UTF-8 sequence at p of a character beyond ASCII: its length, or 0 when it is not well-formed or the
// character is not allowed.
int multibyte(const uchar *p, const uchar *end, char32_t &c)
{
    // Decodes by the lead byte: 0xc2..0xdf take two bytes, 0xe0..0xef three and 0xf0..0xf4 four.
    // Other leads (continuation bytes, 0xc0, 0xc1, 0xf5 on) are refused. The lambda checks that
    // each continuation byte lies within the bytes and has the form 10xxxxxx.
    const uchar b0 = p[0];
    auto continuation = [&](int i) { return p + i < end && (p[i] & 0xc0) == 0x80; };
    int length = 0;
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        if (!continuation(1))
            return 0;
        c = char32_t(b0 & 0x1f) << 6 | (p[1] & 0x3f);
        length = 2;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        if (!continuation(1) || !continuation(2))
            return 0;
        c = char32_t(b0 & 0x0f) << 12 | char32_t(p[1] & 0x3f) << 6 | (p[2] & 0x3f);
        // A three-byte value below U+0800 is an overlong form: E0 80 80 decodes to 0.
        if (c < 0x800)
            return 0;
        length = 3;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        c = char32_t(b0 & 0x07) << 18 | char32_t(p[1] & 0x3f) << 12 | char32_t(p[2] & 0x3f) << 6 |
            (p[3] & 0x3f);
        if (c < 0x10000)
            return 0;
        length = 4;
    } else {
        return 0;
    }
    // Surrogates decoded from ED A0..BF, and values above U+10FFFF from F4 90 on, are refused here
    // by allowed().
    return allowed(c) ? length : 0;
}

// The reference at p ("&"): its length, or 0 when it is not one of the predefined entities or a character
// reference to an allowed character.
int reference(const uchar *p, const uchar *end, char32_t &c)
{
    // left counts the bytes from '&' to the end. is() compares one predefined entity in full and
    // sets c only on a match.
    const qsizetype left = end - p;
    auto is = [&](const char *word, char32_t value) {
        const qsizetype n = qsizetype(std::strlen(word));
        if (left < n || std::memcmp(p, word, size_t(n)) != 0)
            return 0;
        c = value;
        return int(n);
    };
    // This makes p[1] and p[2] readable below.
    if (left < 3)
        return 0;
    if (p[1] != '#') {
        if (int n = is("&lt;", '<'))
            return n;
        if (int n = is("&gt;", '>'))
            return n;
        if (int n = is("&amp;", '&'))
            return n;
        if (int n = is("&quot;", '"'))
            return n;
        return is("&apos;", '\'');
    }
    // A character reference is '#' followed by decimal digits, or by 'x' and hex digits; an 'X'
    // reads as no digits. Example: "&#x41;" runs i from 3 to 5 with value 0x41, p[5] is ';', so c
    // is 'A' and the length is 6.
    const bool hex = p[2] == 'x';
    qsizetype i = hex ? 3 : 2;
    const qsizetype first = i;
    char32_t value = 0;
    for (; i < left && i - first < 8; ++i) {
        const uchar d = p[i];
        if (d >= '0' && d <= '9')
            value = value * (hex ? 16 : 10) + (d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            value = value * 16 + (d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            value = value * 16 + (d - 'A' + 10);
        else
            break;
    }
    // Refused cases: no digits, more than seven digits, no ';' after the digits, or a character
    // XML does not allow.
    if (i == first || i - first > 7 || i >= left || p[i] != ';' || !allowed(value))
        return 0;
    c = value;
    return int(i + 1);
}

// The length of the well-formed UTF-8 sequence at p beginning with a byte beyond ASCII; 0 when it is not.
int sequenceLength(const uchar *p, const uchar *end)
{
    // Unlike multibyte() it checks only the encoding, by narrowing the second byte's range instead
    // of decoding. After E0 the second byte must be A0..BF, after ED 80..9F, after F0 90..BF and
    // after F4 80..8F, so E0 9F BF (an overlong U+07FF) and ED A0 80 (a surrogate) give 0.
    const uchar b0 = p[0];
    auto continuation = [&](int i, uchar low = 0x80, uchar high = 0xbf) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    if (b0 >= 0xc2 && b0 <= 0xdf)
        return continuation(1) ? 2 : 0;
    if (b0 >= 0xe0 && b0 <= 0xef) {
        const uchar low = b0 == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
        const uchar high = b0 == 0xed ? 0x9f : 0xbf; // no surrogates
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (b0 >= 0xf0 && b0 <= 0xf4) {
        const uchar low = b0 == 0xf0 ? 0x90 : 0x80;
        const uchar high = b0 == 0xf4 ? 0x8f : 0xbf; // up to U+10FFFF
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// A character above U+FFFF becomes a surrogate pair: U+1F600 gives D83D DE00.
void appendChar(QVarLengthArray<char16_t, 512> &out, char32_t c)
{
    if (c < 0x10000) {
        out.append(char16_t(c));
    } else {
        out.append(QChar::highSurrogate(c));
        out.append(QChar::lowSurrogate(c));
    }
}

} // namespace

namespace {
// Atomic, so the switch may be set on one thread and asked on another without a data race.
std::atomic<bool> ownReadingOn{true};
} // namespace

void setOwnReading(bool on)
{
    ownReadingOn = on;
}

bool ownReading()
{
    return ownReadingOn;
}

// A sequence that begins before to is checked as far as end, even past to. When data[from] is a
// continuation byte, the code looks back at most three bytes for its lead. With lead E2 at from -
// 1 the length is 3, and checking resumes at from + 2, past the rest of that sequence.
bool isUtf8(const uchar *data, qint64 size, qint64 from, qint64 to)
{
    const uchar *const end = data + size;
    qint64 i = from;
    if (i < to && (data[i] & 0xc0) == 0x80) {
        // Continuation bytes at the start: the sequence they belong to is checked where it begins.
        qint64 lead = i - 1;
        while (lead >= 0 && lead > i - 4 && (data[lead] & 0xc0) == 0x80)
            --lead;
        // No lead within three bytes, or a byte before them that cannot lead (ASCII or
        // 0x80..0xBF): the continuation bytes are stray.
        if (lead < 0 || data[lead] < 0xc0)
            return false;
        const int length = data[lead] >= 0xf0 ? 4 : data[lead] >= 0xe0 ? 3 : 2;
        // The lead's sequence ends before from, so the byte at from is one too many.
        if (lead + length <= i)
            return false;
        i = lead + length;
    }
    while (i < to) {
        // ASCII eight bytes at a time.
        while (i + 8 <= to) {
            // memcpy reads the eight bytes with no alignment requirement. A set top bit in any of
            // them stops the fast loop, and the byte loop below finds that byte.
            quint64 word;
            std::memcpy(&word, data + i, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        while (i < to && data[i] < 0x80)
            ++i;
        if (i >= to)
            break;
        // It is given end rather than data + to, so a sequence may run past to.
        const int length = sequenceLength(data + i, end);
        if (!length)
            return false;
        i += length;
    }
    return true;
}

XmlReader::XmlReader(const char *data, qsizetype byteCount)
    : bytes(reinterpret_cast<const uchar *>(data)), size(byteCount)
{
}

// Starts again from the first span. fastNext compares each '<' with leftOut[nextLeftOut].
void XmlReader::leaveOut(const QList<SheetSpan> &spans)
{
    leftOut = spans;
    nextLeftOut = 0;
}

// A negative descriptor or a failed fstat gives the default stamp with size -1, which differs from
// the stamp of any file fstat could read. modified joins seconds and nanoseconds: 5 s and 250 ns
// give 5000000250.
FileStamp FileStamp::of(int descriptor)
{
    FileStamp stamp;
    struct stat status
    {
    };
    if (descriptor < 0 || fstat(descriptor, &status) != 0)
        return stamp;
    stamp.size = qint64(status.st_size);
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

QString fileChangedMessage()
{
    return QStringLiteral("the file changed or shrank while it was read");
}

namespace {

// The mappings of files being read. A page of a mapped file that another program cut short raises SIGBUS
// when it is looked at; within a guarded mapping the handler puts zeros in place of the rest of the mapping,
// marks the guard, and the reader goes on to find bytes it does not take. Slots are taken and given back
// by the readers' threads, looked up by the handler without locks.
struct FaultGuard
{
    // These bound the mapping's addresses. from is 0 while the slot holds no mapping, and the
    // handler skips such a slot.
    std::atomic<quintptr> from{0};
    std::atomic<quintptr> to{0};
    // Set by the handler once it has put zeros in the mapping; changed() reads it.
    std::atomic<bool> hit{false};
    // Claimed by compare-exchange, so two readers cannot take the same slot.
    std::atomic<bool> taken{false};
};
// At most 64 mappings are guarded at once. FileBytes reads any further file into memory instead.
constexpr int faultGuardCount = 64;
FaultGuard faultGuards[faultGuardCount];
// The SIGBUS action in place before the handler was installed; it is used for faults outside every
// guard.
struct sigaction busBefore
{
};

// It takes no locks and looks through the slots with atomic loads. A fault inside a guard is
// answered by mapping anonymous zero pages with MAP_FIXED, from the faulting page to the mapping's
// end. Example with 4096-byte pages: a fault at from + 10000 maps zeros from from + 8192 up to to.
void onBusError(int signal, siginfo_t *info, void *context)
{
    const quintptr at = quintptr(info->si_addr);
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    for (FaultGuard &guard : faultGuards) {
        const quintptr from = guard.from.load();
        const quintptr to = guard.to.load();
        if (from == 0 || at < from || at >= to)
            continue;
        // Rounded down to its page, because MAP_FIXED needs a page-aligned address.
        const quintptr first = at & ~(page - 1);
        void *zeros = mmap(reinterpret_cast<void *>(first), size_t(to - first), PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            guard.hit = true;
            return; // the faulting read runs again, on zeros
        }
    }
    // Not a file being read: whatever was there before. Left as it was, the fault comes again and ends the
    // process as it would have without this handler.
    if ((busBefore.sa_flags & SA_SIGINFO) && busBefore.sa_sigaction) {
        busBefore.sa_sigaction(signal, info, context);
        return;
    }
    if (busBefore.sa_handler != SIG_DFL && busBefore.sa_handler != SIG_IGN && busBefore.sa_handler) {
        busBefore.sa_handler(signal);
        return;
    }
    struct sigaction standard
    {
    };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGBUS, &standard, nullptr);
}

// On the first call it installs the handler for the whole process and keeps the action that was
// there before in busBefore. It then claims the first free slot and returns its index, or -1 when
// all slots are taken.
int guardMapping(const uchar *bytes, qint64 size)
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action
        {
        };
        action.sa_sigaction = onBusError;
        // SA_ONSTACK runs the handler on the thread's alternate signal stack where there is one.
        // SA_RESTART resumes interrupted system calls.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &busBefore);
    });
    for (int i = 0; i < faultGuardCount; ++i) {
        FaultGuard &guard = faultGuards[i];
        bool free = false;
        if (!guard.taken.compare_exchange_strong(free, true))
            continue;
        guard.hit = false;
        // to is stored before from. The handler treats a slot whose from is 0 as free, so once it
        // sees from set, to is already in place.
        guard.to = quintptr(bytes + size);
        guard.from = quintptr(bytes);
        return i;
    }
    return -1;
}

// from is cleared first, so the handler stops matching the slot before the slot's bounds, and then
// the slot itself, are given up.
void unguardMapping(int index)
{
    FaultGuard &guard = faultGuards[index];
    guard.from = 0;
    guard.to = 0;
    guard.taken = false;
}

} // namespace

// The stamp is taken from the descriptor before any byte is read, so a later change shows in
// changed(). An empty file, or one whose size cannot be read, leaves data() null and size() 0.
FileBytes::FileBytes(QFile &source) : file(source), stamp(FileStamp::of(source.handle()))
{
    const qint64 size = stamp.size;
    if (size <= 0)
        return;
    if (size > smallFileSize) {
        // If the mapping fails, the file falls through to being read into memory below.
        bytes = file.map(0, size);
        mapped = bytes != nullptr;
        if (mapped) {
            guard = guardMapping(bytes, size);
            if (guard < 0) {
                // More files at once than there are guards: read without one, from memory.
                file.unmap(const_cast<uchar *>(bytes));
                bytes = nullptr;
                mapped = false;
            }
        }
    }
    // A short read leaves data() null and size() 0. The stamp is taken again after the read, and
    // any difference is kept for changed().
    if (!mapped) {
        copy.resize(qsizetype(size));
        if (file.seek(0) && file.read(copy.data(), size) == size)
            bytes = reinterpret_cast<const uchar *>(copy.constData());
        changedWhileRead = FileStamp::of(file.handle()) != stamp;
    }
    if (bytes)
        length = size;
}

// A mapped file can change at any time while it is read, so its stamp is compared when asked. A
// hit guard means the handler put zeros in place of pages the file no longer had.
bool FileBytes::changed() const
{
    if (!mapped)
        return changedWhileRead;
    return (guard >= 0 && faultGuards[guard].hit) || FileStamp::of(file.handle()) != stamp;
}

// After a first call mapped is false, so a later call, such as the destructor's, only clears the
// fields again.
void FileBytes::release()
{
    if (mapped) {
        // Unguarded first: the mapping's addresses may be taken again as soon as it is gone.
        unguardMapping(guard);
        guard = -1;
        file.unmap(const_cast<uchar *>(bytes));
    }
    copy = QByteArray();
    bytes = nullptr;
    length = 0;
    mapped = false;
}

// Leaves the reader at Invalid for good: fastNext returns at once while gaveUp is set, and atEnd()
// is true. The attributes are cleared so that nothing reads the positions of a refused tag.
XmlReader::TokenType XmlReader::giveUp()
{
    gaveUp = true;
    emptyElement = false;
    attributes.clear();
    attributesDecoded = true;
    type = QXmlStreamReader::Invalid;
    return type;
}

// Hands back the whole pages between the last release and position: from rounds up and to rounds
// down, so the page the reader is in stays. Example with 4096-byte pages, page-aligned bytes,
// released 0 and position 10000: from is bytes and to is bytes + 8192, so two pages go.
void XmlReader::releaseBehind()
{
    static const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr from = (quintptr(bytes + released) + page - 1) & ~(page - 1);
    const quintptr to = quintptr(bytes + position) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_DONTNEED);
    released = position;
}

XmlReader::TokenType XmlReader::fastNext()
{
    if (gaveUp)
        return type;
    // Pages are handed back every 4 MiB read rather than at each token, which keeps the madvise
    // calls few.
    constexpr qsizetype releaseStep = 4 << 20;
    if (releasing && position - released >= releaseStep)
        releaseBehind();
    if (type == QXmlStreamReader::NoToken) {
        // No byte order mark; the writer's own declaration or none.
        static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        constexpr qsizetype declarationSize = sizeof declaration - 1;
        // A declaration other than the writer's exact one is not skipped. Its "<?" is then refused
        // below.
        if (size >= declarationSize && std::memcmp(bytes, declaration, declarationSize) == 0)
            position = declarationSize;
        type = QXmlStreamReader::StartDocument;
        return type;
    }
    if (type == QXmlStreamReader::EndDocument)
        return giveUp(); // as the stream reader, which reports reading past the end as an error
    // This is the end of an empty element such as "<a/>". startTag gave StartElement and left
    // emptyElement set, so the EndElement comes here without reading a byte, and the name stays
    // the start tag's.
    if (emptyElement) {
        emptyElement = false;
        attributes.clear();
        attributesDecoded = true;
        type = QXmlStreamReader::EndElement;
        return type;
    }
    for (;;) {
        // At the end of the bytes, the document ends well only if a root was read and all its
        // elements were closed.
        if (position >= size) {
            if (!rootSeen || !open.isEmpty())
                return giveUp(); // cut off
            attributes.clear();
            attributesDecoded = true;
            // The last pages are handed back at the end too, not only every releaseStep.
            if (releasing)
                releaseBehind();
            type = QXmlStreamReader::EndDocument;
            return type;
        }
        // Inside the root, text becomes a Characters token. Outside it only blanks may stand, and
        // skipText passes over them without a token while the loop goes on.
        if (bytes[position] != '<') {
            if (skipText(open.isEmpty()))
                return type = QXmlStreamReader::Characters;
            if (gaveUp)
                return type;
            continue;
        }
        tokenStart = position;
        // Spans are met in file order. A '<' past the next span's start means that span did not
        // begin at a tag the reader stopped on.
        if (nextLeftOut < leftOut.size()) {
            const SheetSpan &span = leftOut.at(nextLeftOut);
            if (position > span.from)
                return giveUp();
            if (position == span.from) {
                // The stand-in for a sheet read apart: an empty "CIR" naming its span.
                if (open.size() != 1 || span.to > size || span.to <= span.from)
                    return giveUp();
                static const char16_t cir[] = u"CIR";
                nameText.clear();
                nameText.append(cir, 3);
                attributes.clear();
                attributeText.clear();
                // attributeText holds "span" and then the number, already decoded: the name is at
                // 0 with four units, and the value is at 4. The third span reads span="2".
                attributeText.append(u's');
                attributeText.append(u'p');
                attributeText.append(u'a');
                attributeText.append(u'n');
                const QString number = QString::number(nextLeftOut);
                attributeText.append(reinterpret_cast<const char16_t *>(number.utf16()), number.size());
                attributes.append({0, 4, 4, number.size(), true});
                attributesDecoded = true;
                emptyElement = true;
                // The span's bytes are skipped unread. The next token is this element's
                // EndElement, given through emptyElement.
                position = span.to;
                ++nextLeftOut;
                return type = QXmlStreamReader::StartElement;
            }
        }
        // A '<' as the last byte cannot begin a tag.
        if (position + 1 >= size)
            return giveUp();
        const uchar next = bytes[position + 1];
        if (next == '/')
            return endTag();
        if (next == '!' || next == '?' || (rootSeen && open.isEmpty()))
            return giveUp(); // comments, CDATA, DTD, processing instructions; a second root
        return startTag();
    }
}

// Returns true, with textFrom and textTo set, when it read a text inside the root. It returns
// false when it only passed blanks outside the root or gave up, and the caller tells these apart
// by gaveUp. Every byte is checked here, so appendText later converts without checking again.
bool XmlReader::skipText(bool outsideRoot)
{
    const uchar *const begin = bytes + position;
    const uchar *const end = bytes + size;
    const uchar *p = begin;
    if (outsideRoot) {
        while (p < end && isBlank(*p))
            ++p;
        position = p - bytes;
        if (p < end && *p != '<')
            giveUp();
        return false;
    }
    for (;;) {
        // Plain bytes, the bulk of a text, cost one table lookup each.
        while (p < end && classes.text[*p] == Plain)
            ++p;
        if (p >= end || *p == '<')
            break;
        switch (classes.text[*p]) {
        case Blank:
            ++p;
            break;
        case Ampersand: {
            char32_t c;
            const int n = reference(p, end, c);
            if (!n) {
                giveUp();
                return false;
            }
            p += n;
            break;
        }
        case Close:
            // "]]>" may not stand in a text.
            if (p - begin >= 2 && p[-1] == ']' && p[-2] == ']') {
                giveUp();
                return false;
            }
            ++p;
            break;
        case Multibyte: {
            char32_t c;
            const int n = multibyte(p, end, c);
            if (!n) {
                giveUp();
                return false;
            }
            p += n;
            break;
        }
        // A control character other than tab, LF and CR.
        default:
            giveUp();
            return false;
        }
    }
    textFrom = position;
    textTo = p - bytes;
    position = textTo;
    return true;
}

// The name table has made sure names are ASCII, so each byte widens to one UTF-16 unit.
void XmlReader::setName(qsizetype at, qsizetype count)
{
    nameText.resize(count);
    char16_t *out = nameText.data();
    const uchar *in = bytes + at;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = in[i];
}

// position is at '<', and fastNext made sure a byte follows it. Attributes are checked in full
// here but recorded only as byte positions, to be decoded when asked for.
XmlReader::TokenType XmlReader::startTag()
{
    const uchar *const end = bytes + size;
    const uchar *p = bytes + position + 1;
    if (!classes.nameStart[*p])
        return giveUp();
    const uchar *const nameBegin = p;
    while (p < end && classes.name[*p])
        ++p;
    const qsizetype nameSize = p - nameBegin;
    // A ':' right after the name is a prefix, which the plain form does not have.
    if (p < end && *p == ':')
        return giveUp();
    attributes.clear();
    bool empty = false;
    for (;;) {
        const uchar *const blanksFrom = p;
        while (p < end && isBlank(*p))
            ++p;
        if (p >= end)
            return giveUp();
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 >= end || p[1] != '>')
                return giveUp();
            p += 2;
            empty = true;
            break;
        }
        // An attribute must be set off by blanks from the name or from the attribute before it:
        // "<a b='1'c='2'>" is refused at c.
        if (p == blanksFrom || !classes.nameStart[*p])
            return giveUp();
        // The attribute's name: no prefix, no namespace declaration.
        const uchar *const attributeName = p;
        while (p < end && classes.name[*p])
            ++p;
        const qsizetype attributeNameSize = p - attributeName;
        if (attributeNameSize >= 5 && std::memcmp(attributeName, "xmlns", 5) == 0)
            return giveUp();
        while (p < end && isBlank(*p))
            ++p;
        if (p >= end || *p != '=')
            return giveUp();
        ++p;
        while (p < end && isBlank(*p))
            ++p;
        if (p >= end || (*p != '"' && *p != '\''))
            return giveUp();
        const uchar quote = *p++;
        const uchar *const value = p;
        bool plain = true;
        // Scans the value to its closing quote. plain stays true only when no byte needs
        // converting, so decodeAttributes can copy the value byte by byte.
        for (;;) {
            while (p < end && classes.value[*p] == Plain)
                ++p;
            if (p >= end)
                return giveUp();
            const uchar k = classes.value[*p];
            // The other quote stands in the value as itself: in "it's" between double quotes, the
            // apostrophe is taken as it is.
            if (k == Quote) {
                if (*p == quote)
                    break;
                ++p;
                continue;
            }
            plain = false;
            if (k == Blank) {
                ++p;
            } else if (k == Ampersand) {
                char32_t c;
                const int n = reference(p, end, c);
                if (!n)
                    return giveUp();
                p += n;
            } else if (k == Multibyte) {
                char32_t c;
                const int n = multibyte(p, end, c);
                if (!n)
                    return giveUp();
                p += n;
            } else {
                return giveUp(); // "<" or a control character
            }
        }
        const qsizetype valueSize = p - value;
        ++p; // the closing quote
        // Each name once.
        for (const Attribute &a : std::as_const(attributes)) {
            if (a.nameSize == attributeNameSize &&
                std::memcmp(bytes + a.name, attributeName, size_t(attributeNameSize)) == 0)
                return giveUp();
        }
        // The positions are offsets into the bytes. decodeAttributes turns them into offsets into
        // attributeText.
        attributes.append({attributeName - bytes, attributeNameSize, value - bytes, valueSize, plain});
    }
    // With sheets left out, every sheet element is one of them.
    if (!leftOut.isEmpty() && nameSize == 3 && std::memcmp(nameBegin, "CIR", 3) == 0)
        return giveUp();
    const qsizetype nameAt = nameBegin - bytes;
    setName(nameAt, nameSize);
    // An empty element is not pushed, since fastNext gives its EndElement next through
    // emptyElement.
    if (!empty)
        open.append({nameAt, nameSize});
    emptyElement = empty;
    rootSeen = true;
    // A tag without attributes has nothing to decode.
    attributesDecoded = attributes.isEmpty();
    position = p - bytes;
    return type = QXmlStreamReader::StartElement;
}

// The name after "</" must equal the innermost open element's name byte for byte, and blanks may
// stand before '>'. An end tag with no element open is refused.
XmlReader::TokenType XmlReader::endTag()
{
    const uchar *const end = bytes + size;
    const uchar *p = bytes + position + 2;
    const uchar *const nameBegin = p;
    while (p < end && classes.name[*p])
        ++p;
    const qsizetype nameSize = p - nameBegin;
    while (p < end && isBlank(*p))
        ++p;
    if (p >= end || *p != '>' || open.isEmpty())
        return giveUp();
    const OpenElement top = open.last();
    if (top.size != nameSize || std::memcmp(bytes + top.name, nameBegin, size_t(nameSize)) != 0)
        return giveUp();
    open.removeLast();
    // The name is taken from the start tag's bytes, which the comparison has shown to be equal.
    setName(top.name, nameSize);
    attributes.clear();
    attributesDecoded = true;
    position = p + 1 - bytes;
    return type = QXmlStreamReader::EndElement;
}

// This rewrites each Attribute's positions from the bytes to attributeText, so it may run only
// once per tag, which attributesDecoded ensures.
void XmlReader::decodeAttributes()
{
    attributesDecoded = true;
    // A byte never gives more than one UTF-16 unit: the room for all bytes is enough.
    qsizetype room = 0;
    for (const Attribute &a : std::as_const(attributes))
        room += a.nameSize + a.valueSize;
    attributeText.resize(room);
    char16_t *const text = attributeText.data();
    char16_t *out = text;
    const uchar *const end = bytes + size;
    for (Attribute &a : attributes) {
        const qsizetype nameAt = out - text;
        for (const uchar *c = bytes + a.name, *e = c + a.nameSize; c < e; ++c)
            *out++ = *c;
        const qsizetype valueAt = out - text;
        const uchar *p = bytes + a.value;
        const uchar *const e = p + a.valueSize;
        if (a.plain) {
            for (; p < e; ++p)
                *out++ = *p;
        } else {
            // Literal blanks (a CR LF pair as one) become spaces; references are taken as they stand.
            while (p < e) {
                const uchar c = *p;
                if (c < 0x80 && c != '&' && c != '\t' && c != '\n' && c != '\r') {
                    *out++ = c;
                    ++p;
                } else if (c == '\r') {
                    *out++ = u' ';
                    // Example: "a\r\nb" decodes to "a b" with one space, while "a\n\nb" gives two
                    // spaces.
                    p += (p + 1 < e && p[1] == '\n') ? 2 : 1;
                } else if (c == '\t' || c == '\n') {
                    *out++ = u' ';
                    ++p;
                } else {
                    char32_t u = 0;
                    // startTag checked these bytes against the same end, so reference() and
                    // multibyte() give the same lengths they gave then.
                    p += c == '&' ? reference(p, end, u) : multibyte(p, end, u);
                    if (u < 0x10000) {
                        *out++ = char16_t(u);
                    } else {
                        *out++ = QChar::highSurrogate(u);
                        *out++ = QChar::lowSurrogate(u);
                    }
                }
            }
        }
        a.name = nameAt;
        a.value = valueAt;
        a.valueSize = (out - text) - valueAt;
    }
    // Shrinks to the units written, since references and multibyte sequences give fewer units than
    // bytes.
    attributeText.resize(out - text);
}

// Decodes the tag's attributes on first use, then compares names one by one. The views point into
// attributeText, which the next decoded tag writes over.
QStringView XmlReader::attribute(QStringView attributeName)
{
    if (qt) {
        // The list shares its values with the stream reader's own, which stay while the tag is current.
        const QXmlStreamAttributes all = qt->attributes();
        for (const QXmlStreamAttribute &a : all) {
            if (a.name() == attributeName)
                return a.value();
        }
        return QStringView();
    }
    if (!attributesDecoded)
        decodeAttributes();
    for (const Attribute &a : std::as_const(attributes)) {
        const QStringView n(attributeText.constData() + a.name, a.nameSize);
        if (n == attributeName)
            return QStringView(attributeText.constData() + a.value, a.valueSize);
    }
    return QStringView();
}

void XmlReader::appendText(QString &out, qsizetype from, qsizetype to) const
{
    // Line ends (CR LF, CR) become LF; references are taken as they stand.
    const uchar *p = bytes + from;
    const uchar *const e = bytes + to;
    // The text is built in a 512-unit stack buffer first and appended to out in one step.
    QVarLengthArray<char16_t, 512> text;
    while (p < e) {
        const uchar c = *p;
        if (c < 0x80 && c != '&' && c != '\r') {
            text.append(char16_t(c));
            ++p;
        } else if (c == '\r') {
            text.append(u'\n');
            p += (p + 1 < e && p[1] == '\n') ? 2 : 1;
        } else {
            char32_t u = 0;
            p += c == '&' ? reference(p, e, u) : multibyte(p, e, u);
            appendChar(text, u);
        }
    }
    out.append(QStringView(text.constData(), text.size()));
}

// Reads on until a start tag. An end tag or the document's end gives false first, and so does
// giving up, which leaves the reader at Invalid.
bool XmlReader::readNextStartElement()
{
    if (qt)
        return qt->readNextStartElement();
    while (fastNext() != QXmlStreamReader::Invalid) {
        if (type == QXmlStreamReader::EndElement || type == QXmlStreamReader::EndDocument)
            return false;
        if (type == QXmlStreamReader::StartElement)
            return true;
    }
    return false;
}

// Called at a start tag, which depth counts as one. Reading stops at the matching end tag or on
// giving up. For "<a><b/></a>" at a, the tokens b start, b end and a end take depth to 2, 1 and 0.
void XmlReader::skipCurrentElement()
{
    if (qt) {
        qt->skipCurrentElement();
        return;
    }
    int depth = 1;
    while (depth && fastNext() != QXmlStreamReader::Invalid) {
        if (type == QXmlStreamReader::EndElement)
            --depth;
        else if (type == QXmlStreamReader::StartElement)
            ++depth;
    }
}

QString XmlReader::readElementText()
{
    if (qt)
        return qt->readElementText(QXmlStreamReader::SkipChildElements);
    // Reads only at a start tag; at any other token it returns an empty string and reads nothing.
    if (type != QXmlStreamReader::StartElement)
        return QString();
    QString result;
    for (;;) {
        switch (fastNext()) {
        case QXmlStreamReader::Characters:
            appendText(result, textFrom, textTo);
            break;
        case QXmlStreamReader::StartElement:
            skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
            return result;
        // Giving up returns the text read so far, and refused() tells the caller to drop it.
        default:
            if (gaveUp)
                return result;
            break;
        }
    }
}

qint64 XmlReader::lineNumber() const
{
    if (qt)
        return qt->lineNumber();
    // Lines end at LF, at CR LF and at a CR alone. Counted on from where the last call stopped, so that
    // asking at every token costs no more than one pass over the bytes.
    const qsizetype to = std::min(position, size);
    // When asked at a position before where counting stopped, counting starts again from the first
    // byte.
    if (to < linesCountedTo) {
        linesCountedTo = 0;
        linesBefore = 1;
    }
    for (qsizetype i = linesCountedTo; i < to; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= size || bytes[i + 1] != '\n')))
            ++linesBefore;
    }
    linesCountedTo = to;
    return linesBefore;
}

} // namespace sdxml
