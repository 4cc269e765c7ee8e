// The scene of the densest sheet of a large generated design: reading, item building (text outlines
// separately) and the first full paint into an image, beside the XML read time of that sheet.
//
//   qb_bench_sheetscene [components nets texts [sheets]]   (per sheet; default 3000 4000 3000, three sheets)
#include "bench/model/sdxmlsynth.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "stroketext/bdtextrenderer.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"
#include "viewer/scmsheetbuilder.h"
#include "viewer/view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QTextStream out(stdout);

double ms(QElapsedTimer &timer)
{
    const double value = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return value;
}

void line(const QString &what, double value, const QString &unit = "ms")
{
    out << QStringLiteral("%1 %2 %3").arg(what, -44).arg(value, 10, 'f', 1).arg(unit) << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    SDSynthSize size;
    size.sheets = std::max(1, args.value(4, "3").toInt());
    size.components = args.value(1, "3000").toInt();
    size.nets = args.value(2, "4000").toInt();
    size.texts = args.value(3, "3000").toInt();

    QTemporaryDir dir;
    const QString master = dir.path() + "/synth.xml";
    {
        SDSchematic design;
        fillSyntheticDesign(design, size);
        if (!design.writeXml(master, "synth", false)) {
            out << "cannot write " << master << Qt::endl;
            return 1;
        }
    }
    qint64 designBytes = 0; // the master and its sheet files
    for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files))
        designBytes += file.size();
    const QString inlineMaster = dir.path() + "/inline/synth.xml";
    {
        SDSchematic design;
        fillSyntheticDesign(design, size);
        if (!QDir().mkpath(dir.path() + "/inline") || !design.writeXml(inlineMaster, "synth", true)) {
            out << "cannot write " << inlineMaster << Qt::endl;
            return 1;
        }
    }
    out << QStringLiteral("design: %1 sheets of %2 components, %3 nets, %4 texts (sheet files), %5 MB")
               .arg(size.sheets)
               .arg(size.components)
               .arg(size.nets)
               .arg(size.texts)
               .arg(double(designBytes) / 1e6, 0, 'f', 1)
        << Qt::endl;

    // Opening as the user does it: the program's window reads the design and shows its first sheet, painted
    // once. Medians of five openings, in sheet files and with the sheets inline.
    {
        QStandardPaths::setTestModeEnabled(true);
        appConfig = Configuration();
        ScmPcbSwitch pcbSwitch(nullptr, 50);
        auto open = [&](const QString &file) {
            QList<double> runs;
            for (int run = 0; run < 5; ++run) {
                MainWindow window(&pcbSwitch);
                window.resize(1200, 800);
                window.show();
                QCoreApplication::processEvents();
                QElapsedTimer clock;
                clock.start();
                QString path = file;
                window.readXml(path);
                window.sheetView()->viewport()->grab(); // the first paint of the sheet
                runs.append(ms(clock));
            }
            std::sort(runs.begin(), runs.end());
            return runs.at(2);
        };
        line("open: load design, show first sheet (sheet files)", open(master));
        line("open: load design, show first sheet (inline sheets)", open(inlineMaster));
    }

    // The generated sheets are alike, so the first is as dense as any.
    QElapsedTimer timer;
    timer.start();
    int densest = 0;
    {
        SDSchematic design;
        QString path = master;
        design.readXml(path);
        line("read master file", ms(timer));
        densest = design.sheetNumbers.value(0);
    }
    {
        SDSchematic sheetFile;
        QString path = master;
        sheetFile.readXml(path, nullptr, densest, true);
        line(QStringLiteral("XML read of sheet %1 alone").arg(densest), ms(timer));
    }

    // The design as the window holds it: loaded, with its fonts and prepared symbols.
    timer.restart();
    SDSchematic design;
    {
        QString path = master;
        if (design.readXml(path) == 0 || design.sheetNumbers.isEmpty()) {
            out << "the design did not load" << Qt::endl;
            return 1;
        }
    }
    design.assignPinSignals();
    bdTextRenderer fonts;
    fonts.buildFonts();
    ScmSymbolCache symbols;
    ScmSheetBuilder::cacheSymbols(design, symbols);
    const ScmSheetStyle style;
    line("load design, fonts and symbols", ms(timer));

    // The sheet's own items, builder by builder.
    SDSheet sheet;
    {
        SDSchematic sheetFile;
        QString path = master;
        sheetFile.readXml(path, nullptr, densest, true);
        sheet = sheetFile.sheets.value(densest);
    }
    ScmItems built;
    double comps = 0, nets = 0, texts = 0, figures = 0;
    {
        ScmSheetBuilder builder(&design, &fonts, symbols, style);
        timer.restart();
        builder.addComponentItems(sheet, built);
        comps = ms(timer);
        builder.addNetItems(sheet, built);
        builder.addBusItems(sheet, built);
        nets = ms(timer);
        builder.addTextItems(sheet, built);
        texts = ms(timer);
        builder.addCircleItems(sheet, built);
        builder.addLineItems(sheet, built);
        builder.addHatchItems(sheet, built);
        figures = ms(timer);
    }
    const qsizetype items = qsizetype(built.size());
    built.clear();

    // The same without fonts: no text outlines are made.
    SDSheet bare = sheet;
    bare.landata.fonts.clear();
    {
        ScmSheetBuilder builder(&design, &fonts, symbols, style);
        timer.restart();
        built = builder.buildSheet(bare);
    }
    const double withoutText = ms(timer);
    built.clear();
    const double all = comps + nets + texts + figures;

    line("build: components with their texts", comps);
    line("build: nets and buses with their labels", nets);
    line("build: free texts", texts);
    line("build: figures", figures);
    line("build: all items", all);
    line("  of which text outlines (first build)", all - withoutText);
    out << QStringLiteral("%1 %2 items").arg("  items built", -44).arg(items, 8) << Qt::endl;

    // The whole sheet display as the window does it: the sheet file read, the items built, the scene made.
    auto display = [&]() {
        SDSchematic sheetFile;
        QString path = master;
        sheetFile.readXml(path, nullptr, densest, true);
        SDSheet shown = sheetFile.sheets.value(densest);
        ScmSheetBuilder builder(&design, &fonts, symbols, style);
        auto made = std::make_unique<QGraphicsScene>();
        for (std::unique_ptr<ScmItem> &item : builder.buildSheet(shown))
            made->addItem(item.release());
        return std::make_pair(std::move(made), shown.sht.rect());
    };
    auto first = display();
    timer.restart();
    first.first.reset();
    auto shown = display();
    line(QStringLiteral("show sheet %1 (delete + read + build + scene)").arg(densest), ms(timer));

    QGraphicsScene *scene = shown.first.get();
    QRectF frame = shown.second;
    if (!frame.isValid())
        frame = scene->itemsBoundingRect();
    QImage image(2400, int(2400 * frame.height() / frame.width()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    timer.restart();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // y up, as the view draws it
        scene->render(&painter, QRectF(image.rect()), frame);
    }
    line(QStringLiteral("first full paint %1 x %2").arg(image.width()).arg(image.height()), ms(timer));
    if (args.contains("--save"))
        image.save("sheetscene.png");

    // Text outlines with a cold glyph cache: the sheet built by a fresh text renderer that has outlined
    // nothing yet, with its fonts and without them, alternately; the difference of the medians is what
    // outlining the sheet's texts costs the first time.
    QList<double> withFonts;
    QList<double> withoutFonts;
    for (int run = 0; run < 3; ++run) {
        for (const bool withText : {true, false}) {
            bdTextRenderer coldFonts;
            coldFonts.buildFonts();
            ScmSheetBuilder builder(&design, &coldFonts, symbols, style);
            timer.restart();
            const ScmItems made = builder.buildSheet(withText ? sheet : bare);
            (withText ? withFonts : withoutFonts).append(ms(timer));
        }
    }
    std::sort(withFonts.begin(), withFonts.end());
    std::sort(withoutFonts.begin(), withoutFonts.end());
    line("build with fonts, cold (median of 3)", withFonts.at(1));
    line("build without fonts, cold (median of 3)", withoutFonts.at(1));
    line("  text outlines (cold glyph cache)", withFonts.at(1) - withoutFonts.at(1));
    return 0;
}
