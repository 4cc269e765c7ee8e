// Stroke-text layout: the input's first 24 bytes give the font number, the cell size, the stroke width, the
// spacing, the angle and the direction, justification and flip; the rest is the string. Any text is laid
// out without a crash, and a text in a finite frame gives a finite outline.

#include "fuzz/fuzzcommon.h"
#include "stroketext/bdtextrenderer.h"

#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

template <class T> T take(const uint8_t *&data, size_t &size)
{
    T value{};
    if (size >= sizeof(T)) {
        std::memcpy(&value, data, sizeof(T));
        data += sizeof(T);
        size -= sizeof(T);
    } else {
        size = 0;
    }
    return value;
}

bool finite(float value)
{
    return std::isfinite(value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bdTextRenderer built = [] {
        bdTextRenderer fonts;
        fonts.buildFonts();
        return fonts;
    }();
    // The outline cache is kept for a few hundred inputs and then started afresh (the fonts are shared):
    // mutations mostly keep the font, size and stroke width, and outlining the same characters again on every
    // input took nearly all of the run's time. Every outline still gets made on its first request. It is also
    // started afresh after some thousands of characters, so that the cache of earlier inputs stays small
    // against the memory bound when every input is new (a saved corpus run first, each text in a size of its
    // own).
    static std::optional<bdTextRenderer> kept;
    static int inputs = 0;
    static size_t characters = 0;
    characters += size;
    if (!kept || ++inputs % 256 == 0 || characters > 16384) {
        kept.emplace(built);
        characters = size;
    }
    const bdTextRenderer &renderer = *kept;
    bdText text;
    text.font = int(take<uint8_t>(data, size)) % 12;
    const uint8_t modes = take<uint8_t>(data, size);
    text.dir = modes & 3;
    text.flip = (modes >> 2) & 3;
    text.justify = (modes >> 4) % 9;
    text.width = float(take<int16_t>(data, size)) / 8.0f;
    text.height = float(take<int16_t>(data, size)) / 8.0f;
    text.strokeWidth = float(take<int16_t>(data, size)) / 16.0f;
    text.space = float(take<int16_t>(data, size)) / 16.0f;
    text.vSpace = float(take<int16_t>(data, size)) / 16.0f;
    text.textAngle = take<float>(data, size);
    text.position = bdPoint(take<int16_t>(data, size), take<int16_t>(data, size));
    text.string = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!finite(text.textAngle))
        text.textAngle = 0.0f;
    const QPainterPath path = renderer.textPath(text);
    const QRectF bounds = path.boundingRect();
    if (!std::isfinite(bounds.x()) || !std::isfinite(bounds.y()) || !std::isfinite(bounds.width()) ||
        !std::isfinite(bounds.height()))
        fuzz::fail("a text in a finite frame has an outline that is not finite");
    return 0;
}
