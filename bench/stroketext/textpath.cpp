// Times turning the texts of a realistic sheet into outline paths and prints texts per second beside Qt's
// own QPainterPath::addText for the same strings in a system font. The texts: component references, values,
// pin numbers and net labels, in the ten fonts, three sizes and both orientations.
//
// Usage: qb_bench_textpath [texts]   (QT_QPA_PLATFORM=offscreen when headless). The sheet is drawn in five
// rounds, each by a fresh renderer (a cold glyph cache) and again (warm), with Qt right after; the medians of
// the rounds are printed.

#include "stroketext/bdtextrenderer.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>

namespace {

QList<bdText> sheetTexts(int count)
{
    static const char *const prefixes[] = {"R", "C", "U", "L", "D", "Q", "J", "TP"};
    static const char *const values[] = {"10k", "4.7uF", "100nF", "0R",    "BAV99", "74HC595", "22pF",
                                         "1M",  "BC847", "3k3",   "LM358", "100R",  "10uF/16V"};
    static const char *const labels[] = {"CLK_100MHZ", "VCC_3V3",         "GND",    "DDR_DQ[12]",
                                         "RESET_N",    "SPI_MOSI",        "USB_D+", "I2C_SCL",
                                         "+5V",        "ADC_IN\\n(0..3V)"};
    static const float sizes[][3] = {{1.5f, 2.0f, 0.15f}, {2.0f, 2.5f, 0.2f}, {2.5f, 3.0f, 0.25f}};
    QRandomGenerator random(42);
    QList<bdText> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        bdText text;
        switch (i % 4) {
        case 0:
            text.string =
                QByteArray(prefixes[random.bounded(8)]) + QByteArray::number(random.bounded(1, 400));
            break;
        case 1:
            text.string = values[random.bounded(13)];
            break;
        case 2:
            text.string = QByteArray::number(random.bounded(1, 65));
            break;
        default:
            text.string = labels[random.bounded(10)];
        }
        const float *size = sizes[random.bounded(3)];
        text.font = 1 + random.bounded(10);
        text.width = size[0];
        text.height = size[1];
        text.strokeWidth = size[2];
        text.space = size[0] * 0.2f;
        text.vSpace = size[1] * 0.5f;
        text.position = bdPoint(float(random.bounded(420.0)), float(random.bounded(297.0)));
        text.textAngle = random.bounded(5) == 0 ? 90.0f : 0.0f;
        text.justify = random.bounded(9);
        texts.append(text);
    }
    return texts;
}

// Runs `pass` over every text and returns texts per second.
template <typename Pass> double textsPerSecond(const QList<bdText> &texts, qsizetype count, Pass pass)
{
    QElapsedTimer timer;
    timer.start();
    qint64 elements = 0;
    for (qsizetype i = 0; i < count; ++i)
        elements += pass(texts.at(i));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return elements >= 0 ? double(count) / seconds : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? std::max(1, args[1].toInt()) : 5000;
    QTextStream out(stdout);
    const QList<bdText> texts = sheetTexts(count);

    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(10.0);
    auto qtText = [&font](const bdText &text) {
        QPainterPath path;
        path.addText(QPointF(text.position.x(), text.position.y()), font, QString::fromLatin1(text.string));
        return qint64(path.elementCount());
    };
    textsPerSecond(texts, std::min(count, 200), qtText); // warms the font engine

    // Rounds of: a fresh renderer on the sheet (a cold glyph cache), the same sheet again (warm), and Qt on
    // the same strings right after; the ratios are taken within each round and their medians reported, so
    // that other work on the machine weighs on both sides alike.
    constexpr int rounds = 5;
    QList<double> firstRatios, againRatios, firstRates, againRates, qtRates;
    for (int round = 0; round < rounds; ++round) {
        bdTextRenderer renderer;
        renderer.buildFonts();
        auto stroke = [&renderer](const bdText &source) {
            bdText text(source);
            return qint64(renderer.textPath(text).elementCount());
        };
        const double firstSheet = textsPerSecond(texts, count, stroke);
        const double qtFirst = textsPerSecond(texts, count, qtText);
        const double again = textsPerSecond(texts, count, stroke);
        const double qtAgain = textsPerSecond(texts, count, qtText);
        firstRates.append(firstSheet);
        againRates.append(again);
        qtRates.append((qtFirst + qtAgain) / 2.0);
        firstRatios.append(firstSheet / qtFirst);
        againRatios.append(again / qtAgain);
    }
    auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };

    // Every text in a renderer of its own: no outline is reused between texts.
    bdTextRenderer renderer;
    renderer.buildFonts();
    const qsizetype fewer = std::min<qsizetype>(count, 1000);
    const double alone = textsPerSecond(texts, fewer, [&renderer](const bdText &source) {
        const bdTextRenderer own(renderer);
        bdText text(source);
        return qint64(own.textPath(text).elementCount());
    });
    const double qtAlone = textsPerSecond(texts, fewer, qtText);

    out << "textPath, " << count
        << " sheet texts, first sheet (cold glyph cache): " << qRound(median(firstRates))
        << " texts/s (median of " << rounds << ")" << Qt::endl;
    out << "textPath, same sheet again: " << qRound(median(againRates)) << " texts/s" << Qt::endl;
    out << "textPath, no outline reused between texts (" << fewer << " texts): " << qRound(alone)
        << " texts/s" << Qt::endl;
    out << "QPainterPath::addText, " << font.family() << ": " << qRound(median(qtRates)) << " texts/s"
        << Qt::endl;
    out << "first round alone (a fresh process): first sheet " << firstRatios.first() << " x addText"
        << Qt::endl;
    out << "ratio textPath / addText: first sheet " << median(firstRatios) << ", again "
        << median(againRatios) << ", no reuse " << alone / qtAlone
        << "   (medians of the rounds; goal: first sheet, a cold glyph cache, >= 2; again higher)"
        << Qt::endl;
    return 0;
}
