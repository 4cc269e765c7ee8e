// Text layout: a text's characters become outline figures, justified, placed and joined into one path.

#include "stroketext/bdline.h"
#include "stroketext/bdoutline.h"
#include "stroketext/bdtextrenderer.h"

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

} // namespace

const QList<bdFigure> &bdOutlineCache::outline(int font, int code, const bdGlyph &glyph, float width,
                                               float height, float strokeWidth)
{
    const Key key{font, code, width, height, strokeWidth};
    auto it = entries.find(key);
    if (it != entries.end() && it->strokes == glyph.strokes && it->cellWidth == glyph.width &&
        it->cellHeight == glyph.height)
        return it->figures;

    if (entries.size() >= capacity)
        entries.clear();
    const double sx = double(width) / glyph.width;
    const double sy = double(height) / glyph.height;
    if (!bdIsSaneSize(sx) || !bdIsSaneSize(sy) || !bdIsSaneSize(strokeWidth))
        return entries.insert(key, Entry{glyph.strokes, glyph.width, glyph.height, {}})->figures;
    QList<bdFigure> centrelines;
    for (const QList<bdPoint> &stroke : glyph.strokes) {
        bdLine line(stroke, strokeWidth, sx, sy);
        centrelines.append(line.pieces().values());
    }
    Entry entry{glyph.strokes, glyph.width, glyph.height, {}};
    outlineStrokes(entry.figures, strokeWidth, centrelines, endPointsPerCircle);
    return entries.insert(key, entry)->figures;
}

bdPoint bdTextRenderer::layout(bdText &text) const
{
    int fontNumber = text.font;
    const bdFont *font = this->font(fontNumber);
    if (!font) {
        fontNumber = fallbackFont;
        font = this->font(fontNumber);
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
            const QList<bdFigure> &outline =
                outlineCache.outline(fontNumber, c, *glyph, text.width, text.height, text.strokeWidth);
            for (const bdFigure &figure : outline) {
                text.figures.append(figure);
                text.figures.last().translate(pen);
            }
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
    bdText work(text);
    work.figures.clear(); // a second call replaces the figures of the first
    const bdPoint justification = layout(work);
    const bdPoint placement(work.position.x() - justification.x(), work.position.y() - justification.y());

    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (bdFigure &figure : work.figures) {
        figure.transform(placement, work.textAngle, work.flip);
        QPainterPath own;
        figure.toPainterPath(own);
        path.addPath(own);
    }
    text.figures = work.figures;
    return path;
}
