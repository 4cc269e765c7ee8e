// Draws every glyph of codes 33 to 126 of the ten built-in fonts, one PNG per font, for checking the type
// design by eye, followed by a few lines of sample text. Everything goes through the text renderer's outline
// path, as the sheet display draws texts; only code 92, which a text can never show (a backslash always takes
// the byte after it as an escape), is drawn from its plain strokes with round caps.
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
constexpr int backslash = 92;
// Pen width as a share of the character height.
constexpr double strokeShare = 1.0 / 14.0;

// Fills the outline of `bytes` in font `number`, cells of `cell` size starting at the image point `topLeft`.
void drawText(QPainter &painter, const bdTextRenderer &renderer, int number, const QByteArray &bytes,
              QPointF topLeft, QSizeF cell)
{
    bdText text;
    text.string = bytes;
    text.font = number;
    text.width = float(cell.width());
    text.height = float(cell.height());
    text.strokeWidth = float(cell.height() * strokeShare);
    // The renderer works with y upwards: place the lower left corner of the first cell, then flip.
    text.position = bdPoint(float(topLeft.x()), float(-(topLeft.y() + cell.height())));
    const QPainterPath path = renderer.textPath(text);
    painter.fillPath(QTransform::fromScale(1, -1).map(path), Qt::black);
}

// Strokes one glyph's centrelines into the image box `cell`.
void drawStrokes(QPainter &painter, const bdGlyph &glyph, const QRectF &cell)
{
    const double sx = cell.width() / glyph.width;
    const double sy = cell.height() / glyph.height;
    painter.setPen(QPen(Qt::black, cell.height() * strokeShare, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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

QImage contactSheet(const bdTextRenderer &renderer, const bdFont &font, int cellHeight)
{
    const bdGlyph *space = font.glyph(32);
    const QSizeF cell(cellHeight * space->width / space->height, cellHeight);
    const QSizeF headingCell = cell * 0.4;
    const QSizeF sampleCell = cell * 0.5;
    const double gap = cellHeight * 0.25;
    const int rows = (lastCode - firstCode + columns) / columns;
    const QList<QByteArray> samples = {"The quick brown fox jumps over the lazy dog.",
                                       "SPHINX OF BLACK QUARTZ, JUDGE MY VOW! 0123456789",
                                       "R12 C3 U5 10uF VCC GND_A <DATA[0..7]> {a|b} #$%&*+-=/?@^`~'\""};
    qsizetype longest = 0;
    for (const QByteArray &sample : samples)
        longest = std::max(longest, sample.size());
    const double width = std::max(columns * (cell.width() + gap), longest * sampleCell.width()) + 2 * gap;
    const double top = gap + headingCell.height() + gap;
    const double height = top + rows * (cellHeight + gap) + samples.size() * sampleCell.height() * 1.4 + gap;

    QImage image(int(width), int(height), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QByteArray heading = QByteArray::number(font.number) + ' ' + font.name.toLatin1();
    drawText(painter, renderer, font.number, heading, QPointF(gap, gap), headingCell);

    for (int code = firstCode; code <= lastCode; ++code) {
        const int index = code - firstCode;
        const QRectF box(gap + (index % columns) * (cell.width() + gap),
                         top + (index / columns) * (cellHeight + gap), cell.width(), cell.height());
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        painter.drawRect(box);
        if (code == backslash)
            drawStrokes(painter, *font.glyph(code), box);
        else
            drawText(painter, renderer, font.number, QByteArray(1, char(code)), box.topLeft(), cell);
    }

    double y = top + rows * (cellHeight + gap);
    for (const QByteArray &sample : samples) {
        drawText(painter, renderer, font.number, sample, QPointF(gap, y), sampleCell);
        y += sampleCell.height() * 1.4;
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
