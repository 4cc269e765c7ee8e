// Times building the ten built-in fonts (every stroke string parsed once per renderer) and prints the
// figures.
//
// Usage: qb_bench_buildfonts [rounds]

#include "stroketext/bdtextrenderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // At least one round: an argument that is not a number gives 0 from toInt and so becomes 1;
    // 200 without an argument.
    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 200;
    QTextStream out(stdout);

    qint64 strokes = 0;
    qint64 points = 0;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round) {
        bdTextRenderer renderer;
        renderer.buildFonts();
        // Counted only in the first round, so the totals describe one renderer; the counting still
        // falls inside the timed loop.
        if (round == 0) {
            for (const bdFont &font : std::as_const(renderer.fonts)) {
                for (const bdGlyph &glyph : font.glyphs) {
                    strokes += glyph.strokes.size();
                    for (const QList<bdPoint> &stroke : glyph.strokes)
                        points += stroke.size();
                }
            }
        }
    }
    // Microseconds per round; for example 200 rounds in 50,000,000 ns give 250 us.
    const double perBuild = double(timer.nsecsElapsed()) / rounds / 1e3;
    out << "buildFonts: " << rounds << " rounds, " << perBuild << " us per renderer, " << strokes
        << " strokes, " << points << " points" << Qt::endl;
    return 0;
}
