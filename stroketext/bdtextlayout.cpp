// Text layout: a text's characters become outline figures, justified, placed and joined into one path.

#include "stroketext/bdline.h"
#include "stroketext/bdoutline.h"
#include "stroketext/bdtextrenderer.h"

#include <QTransform>
#include <QVarLengthArray>

#include <cmath>

namespace {

constexpr int fallbackFont = 5;
constexpr int endPointsPerCircle = 72;

bool isDrawable(const bdText &text)
{
    for (float size : {text.width, text.height, text.space, text.vSpace, text.strokeWidth}) {
        if (!bdIsSaneSize(size))
            return false;
    }
    return std::isfinite(text.textAngle) && bdIsSaneCoordinate(text.position.x()) &&
           bdIsSaneCoordinate(text.position.y());
}

// Fonts 1 to 10 come in twins drawn from one stroke table: each twin pair shares one set of entries.
int sharedFontKey(int font)
{
    return font >= 1 && font <= 10 ? -((font + 1) / 2) : font;
}

} // namespace

// Fills the cache without a lock: one thread at a time lays texts out with a renderer (see outlineCache).
const bdOutlineCache::Glyph &bdOutlineCache::outlined(int font, int code, const bdGlyph &glyph, float width,
                                                      float height, float strokeWidth)
{
    auto matches = [&glyph](const Entry &entry) {
        return entry.strokes == glyph.strokes && entry.cellWidth == glyph.width &&
               entry.cellHeight == glyph.height;
    };
    const Key shared{sharedFontKey(font), code, width, height, strokeWidth};
    auto it = entries.find(shared);
    if (it != entries.end() && matches(*it))
        return it->glyph;
    // A twin whose strokes differ from the shared entry's keeps an entry of its own.
    const bool sharedTaken = it != entries.end();
    const Key own{font, code, width, height, strokeWidth};
    if (sharedTaken && shared.font != font) {
        it = entries.find(own);
        if (it != entries.end() && matches(*it))
            return it->glyph;
    }

    if (entries.size() >= capacity)
        entries.clear();
    const double sx = double(width) / glyph.width;
    const double sy = double(height) / glyph.height;
    // A glyph without a usable size outlines to nothing.
    if (!bdIsSaneSize(sx) || !bdIsSaneSize(sy) || !bdIsSaneSize(strokeWidth)) {
        const Key &key = sharedTaken && entries.contains(shared) ? own : shared;
        return entries.insert(key, Entry{glyph.strokes, glyph.width, glyph.height, {}})->glyph;
    }
    QList<bdFigure> centrelines;
    for (const QList<bdPoint> &stroke : glyph.strokes) {
        bdLine line(stroke, strokeWidth, sx, sy);
        centrelines.append(line.pieces().values());
    }
    Entry entry{glyph.strokes, glyph.width, glyph.height, {}};
    outlineStrokes(entry.glyph.figures, strokeWidth, centrelines, endPointsPerCircle);
    entry.glyph.path.setFillRule(Qt::OddEvenFill);
    for (const bdFigure &figure : entry.glyph.figures) {
        QPainterPath figurePath;
        figure.toPainterPath(figurePath);
        entry.glyph.path.addPath(figurePath);
    }
    const Key &key = sharedTaken && entries.contains(shared) ? own : shared;
    return entries.insert(key, entry)->glyph;
}

namespace {

// Lays the text's characters out in its own frame: calls `place` with each drawn character's outline and the
// pen position it starts at, and returns the justification point, rotated by the text's angle.
template <typename Place>
bdPoint layOut(const bdTextRenderer &renderer, bdOutlineCache &cache, const bdText &text, Place place)
{
    int fontNumber = text.font;
    const bdFont *font = renderer.font(fontNumber);
    if (!font) {
        fontNumber = fallbackFont;
        font = renderer.font(fontNumber);
    }
    const QByteArray &string = text.string;
    const qsizetype length = string.size();
    const bool draws = !qFuzzyCompare(double(text.strokeWidth) + 1.0, 1.0);

    bdPoint pen;
    int lineBreaks = 0;
    qsizetype lineStart = 0;
    qsizetype longestLine = 0;
    for (qsizetype i = 0; i < length;) {
        const uchar c = uchar(string.at(i));
        const bdGlyph *glyph = font ? font->glyph(c) : nullptr;
        if (!glyph && font)
            glyph = font->glyph(32);
        // A glyph without a cell width (codes 0 to 31 and 127 of fonts 7 and 8) cannot be scaled into the
        // character cell: it draws nothing and the pen moves on by one cell. Its height still scales the
        // baseline shift.
        const bool scalable = glyph && glyph->width > 0.0f && glyph->height > 0.0f;
        const double sx = scalable ? double(text.width) / glyph->width : 0.0;
        const double sy = glyph && glyph->height > 0.0f ? double(text.height) / glyph->height : 0.0;
        const float advance =
            scalable ? float(glyph->width * sx + text.space) : float(double(text.width) + text.space);

        if (i == 0 && font && font->baselineShift)
            pen.setY(float(pen.y() - font->descent * sy));

        if (c == '\\' && i + 1 < length && string.at(i + 1) == 'n') {
            longestLine = qMax(longestLine, i - lineStart);
            ++lineBreaks;
            pen.setY(float(double(pen.y()) - (double(text.vSpace) + text.height)));
            pen.setX(0.0f);
            i += 2;
            lineStart = i;
            continue;
        }
        if (c == '\\') {
            pen.setX(float(double(pen.x()) + advance));
            i += 2;
            continue;
        }
        if (scalable && draws && !glyph->strokes.isEmpty()) {
            place(cache.outlined(fontNumber, c, *glyph, text.width, text.height, text.strokeWidth), pen);
        }
        pen.setX(float(double(pen.x()) + advance));
        ++i;
    }
    longestLine = qMax(longestLine, length - lineStart);

    // The text block and its justification point.
    const float blockWidth = float(double(longestLine) * (double(text.width) + text.space) - text.space);
    float stackHeight = float(double(lineBreaks) * (double(text.vSpace) + text.height));
    if (lineBreaks > 0)
        stackHeight = float(double(stackHeight) - text.vSpace);
    float middle = text.height / 2.0f;
    float top = text.height;
    if (stackHeight > 0.0f) {
        if (text.flip == 1) {
            middle = stackHeight / 2.0f - text.height / 2.0f;
            top = stackHeight - text.height;
        } else {
            middle = text.height / 2.0f + stackHeight / 2.0f;
            top = text.height + stackHeight;
        }
    }
    float x = 0.0f;
    float y = 0.0f;
    if (text.justify >= 0 && text.justify <= 8) {
        const int column = text.justify % 3;
        const int row = text.justify / 3;
        x = column == 0 ? text.space : column == 1 ? blockWidth / 2.0f : blockWidth - text.space;
        y = row == 0 ? 0.0f : row == 1 ? middle : top;
    }
    bdPoint justification(text.flip == 1 ? -x : x, y);
    justification.rotate(text.textAngle);
    return justification;
}

} // namespace

bdPoint bdTextRenderer::layout(bdText &text) const
{
    return layOut(*this, outlineCache, text, [&text](const bdOutlineCache::Glyph &glyph, const bdPoint &pen) {
        for (const bdFigure &figure : glyph.figures) {
            text.figures.append(figure);
            text.figures.last().translate(pen);
        }
    });
}

QPainterPath bdTextRenderer::textPath(bdText &text, bool layoutFlag, bdPoint *offset, double angle,
                                      int mirror, bool apply) const
{
    Q_UNUSED(layoutFlag);
    Q_UNUSED(offset);
    Q_UNUSED(angle);
    Q_UNUSED(mirror);
    Q_UNUSED(apply);

    // Sizes that are no numbers or absurd (a scale that made the width infinite, a NaN stroke width) draw
    // nothing; they never reach the outlining.
    if (!isDrawable(text)) {
        text.figures.clear();
        return QPainterPath();
    }
    // The characters' outlines are kept with the pen position each starts at, then placed: the figures
    // point by point, the path by one transform per character made of the text's own.
    struct Placed
    {
        QList<bdFigure> figures;
        QPainterPath path;
        bdPoint pen;
    };
    QVarLengthArray<Placed, 16> placed;
    qsizetype figureCount = 0;
    const bdPoint justification =
        layOut(*this, outlineCache, text, [&](const bdOutlineCache::Glyph &glyph, const bdPoint &pen) {
            placed.append(Placed{glyph.figures, glyph.path, pen});
            figureCount += glyph.figures.size();
        });
    const bdPoint placement(text.position.x() - justification.x(), text.position.y() - justification.y());
    const double textAngle = text.textAngle;
    const int flip = text.flip;

    QList<bdFigure> figures;
    figures.reserve(figureCount);
    for (const Placed &glyph : placed) {
        for (const bdFigure &figure : glyph.figures) {
            figures.append(figure);
            figures.last().place(glyph.pen, placement, textAngle, flip);
        }
    }
    text.figures = figures; // a second call replaces the figures of the first

    // Mirror, rotate, translate: as the figures are placed.
    QTransform frame;
    if (std::fabs(placement.x()) > bdPoint::coincidence || std::fabs(placement.y()) > bdPoint::coincidence)
        frame.translate(placement.x(), placement.y());
    if (!qFuzzyCompare(textAngle + 1.0, 1.0))
        frame.rotate(textAngle);
    if (flip == 2)
        frame.scale(1.0, -1.0);
    else if (flip == 3)
        frame.scale(-1.0, -1.0);
    else if (flip != 0)
        frame.scale(-1.0, 1.0);

    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // Room for every character's elements at once: grown character by character, the path would keep up
    // to twice the room it needs, and a sheet keeps thousands of such paths.
    int elements = 0;
    for (const Placed &glyph : placed)
        elements += glyph.path.elementCount();
    path.reserve(elements + 1);
    for (const Placed &glyph : placed) {
        if (glyph.path.isEmpty())
            continue;
        QTransform own = QTransform::fromTranslate(glyph.pen.x(), glyph.pen.y()) * frame;
        path.addPath(own.map(glyph.path));
    }
    return path;
}
