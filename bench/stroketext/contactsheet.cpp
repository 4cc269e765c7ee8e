// Draws every glyph of codes 33 to 126 of the ten built-in fonts, one PNG per font, for checking the type
// design by eye. Glyphs are stretched to a common cell as text layout does (a glyph's cell width only sets
// how far its strokes spread across the character cell) and drawn as plain round-capped strokes.
//
// Usage: qb_contact_sheet [output folder] [cell height in pixels]   (QT_QPA_PLATFORM=offscreen when headless)

#include "stroketext/bdtextrenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

namespace {

constexpr int columns = 16;
constexpr int firstCode = 33;
constexpr int lastCode = 126;

// Draws one glyph into the box `cell` (y downwards in the image, upwards in the glyph).
void drawGlyph(QPainter &painter, const bdGlyph &glyph, const QRectF &cell)
{
    if (glyph.width <= 0 || glyph.height <= 0)
        return;
    const double sx = cell.width() / glyph.width;
    const double sy = cell.height() / glyph.height;
    for (const QList<bdPoint> &stroke : glyph.strokes) {
        QPainterPath path;
        for (qsizetype i = 0; i < stroke.size(); ++i) {
            const QPointF p(cell.left() + stroke[i].x() * sx, cell.bottom() - stroke[i].y() * sy);
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        painter.drawPath(path);
    }
}

// Draws `text` in `font` from `origin` (top left), one cell of `cellSize` per byte.
void drawText(QPainter &painter, const bdFont &font, const QByteArray &text, QPointF origin, QSizeF cellSize)
{
    for (char c : text) {
        if (const bdGlyph *glyph = font.glyph(uchar(c)))
            drawGlyph(painter, *glyph, QRectF(origin, cellSize));
        origin.rx() += cellSize.width();
    }
}

QImage contactSheet(const bdTextRenderer &renderer, const bdFont &font, int cellHeight)
{
    const bdGlyph *space = font.glyph(32);
    const QSizeF cell(cellHeight * space->width / space->height, cellHeight);
    const double gap = cellHeight * 0.25;
    const int rows = (lastCode - firstCode + columns) / columns;
    const QStringList samples = {
        QStringLiteral("The quick brown fox jumps over the lazy dog."),
        QStringLiteral("SPHINX OF BLACK QUARTZ, JUDGE MY VOW! 0123456789"),
        QStringLiteral("R12 C3 U5 10uF VCC GND_A <DATA[0..7]> {a|b} #$%&*+-=/\\?@^`~'\"")};
    const QSizeF sampleCell = cell * 0.5;
    const double width =
        std::max(columns * (cell.width() + gap), samples[2].size() * sampleCell.width()) + gap;
    const double height = gap + cellHeight * 0.4 + gap + rows * (cellHeight + gap) +
                          samples.size() * sampleCell.height() * 1.3 + gap;

    QImage image(int(width), int(height), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Heading in font 5: the font's number and name.
    const bdFont *label = renderer.font(5);
    painter.setPen(QPen(Qt::black, cellHeight * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QByteArray heading = QByteArray::number(font.number) + " " + font.name.toLatin1();
    drawText(painter, *label, heading, QPointF(gap, gap),
             QSizeF(cellHeight * 0.4 * 100 / 121, cellHeight * 0.4));

    const QPen framePen(QColor(200, 200, 200), 1);
    const QPen baselinePen(QColor(225, 225, 225), 1);
    const QPen strokePen(Qt::black, cellHeight / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const double top = gap + cellHeight * 0.4 + gap;
    for (int code = firstCode; code <= lastCode; ++code) {
        const int index = code - firstCode;
        const QRectF box(gap + (index % columns) * (cell.width() + gap),
                         top + (index / columns) * (cellHeight + gap), cell.width(), cell.height());
        painter.setPen(framePen);
        painter.drawRect(box);
        const bdGlyph *glyph = font.glyph(code);
        if (!glyph)
            continue;
        painter.setPen(strokePen);
        drawGlyph(painter, *glyph, box);
    }

    painter.setPen(QPen(Qt::black, sampleCell.height() / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    double y = top + rows * (cellHeight + gap);
    for (const QString &sample : samples) {
        drawText(painter, font, sample.toLatin1(), QPointF(gap, y), sampleCell);
        y += sampleCell.height() * 1.3;
    }
    painter.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args[1] : QStringLiteral(".");
    const int cellHeight = args.size() > 2 ? std::max(16, args[2].toInt()) : 96;
    QTextStream out(stdout);

    bdTextRenderer renderer;
    renderer.buildFonts();
    if (!QDir().mkpath(folder)) {
        out << "cannot create " << folder << Qt::endl;
        return 1;
    }
    int failures = 0;
    for (const bdFont &font : std::as_const(renderer.fonts)) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("font%1-%2.png").arg(font.number, 2, 10, QLatin1Char('0')).arg(font.name));
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && contactSheet(renderer, font, cellHeight).save(&file, "PNG") &&
            file.commit()) {
            out << path << Qt::endl;
        } else {
            out << "cannot write " << path << Qt::endl;
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
