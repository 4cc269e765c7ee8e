// The scene of the densest sheet of a large generated design: reading, item building (text outlines
// separately) and the first full paint into an image, beside the XML read time of that sheet.
//
//   qb_bench_sheetscene [components nets texts [sheets]]   (per sheet; default 3000 4000 3000, three sheets)
#include "bench/model/sdxmlsynth.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"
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
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    SDSynthSize size;
    size.sheets = std::max(1, args.value(4, "3").toInt());
    size.components = args.value(1, "3000").toInt();
    size.nets = args.value(2, "4000").toInt();
    size.texts = args.value(3, "3000").toInt();

    QTemporaryDir dir;
    const QString master = dir.path() + "/synth.xml";
    // The same design without fonts: its texts are not outlined.
    const QString bareMaster = dir.path() + "/bare/synth.xml";
    QDir(dir.path()).mkdir("bare");
    {
        SDSchematic design;
        fillSyntheticDesign(design, size);
        if (!design.writeXml(master, "synth", false)) {
            out << "cannot write " << master << Qt::endl;
            return 1;
        }
        for (SDSheet &sheet : design.sheets)
            sheet.landata.fonts.clear();
        if (!design.writeXml(bareMaster, "synth", false)) {
            out << "cannot write " << bareMaster << Qt::endl;
            return 1;
        }
    }
    qint64 designBytes = 0; // the master and its sheet files
    for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files))
        designBytes += file.size();
    out << QStringLiteral("design: %1 sheets of %2 components, %3 nets, %4 texts (sheet files), %5 MB")
               .arg(size.sheets)
               .arg(size.components)
               .arg(size.nets)
               .arg(size.texts)
               .arg(double(designBytes) / 1e6, 0, 'f', 1)
        << Qt::endl;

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

    ScmPcbSwitch pcbSwitch;
    MainWindow window(&pcbSwitch);
    window.resize(1600, 1000);
    timer.restart();
    QString path = master;
    window.readXml(path);
    line("open: load design, show first sheet", ms(timer));
    QCoreApplication::processEvents();
    SDSchematic *design = window.currentDesignObject();
    if (!design || design->sheets.isEmpty()) {
        out << "the design did not load" << Qt::endl;
        return 1;
    }

    // The sheet's own items, builder by builder, on a page key of their own.
    SDSheet sheet = design->sheets.value(densest);
    QString key = "bench";
    timer.restart();
    window.addComponentItems(sheet, key);
    const double comps = ms(timer);
    window.addNetItems(sheet, key);
    sheet.joinBusWireEnds();
    window.addBusItems(sheet, key);
    const double nets = ms(timer);
    window.addTextItems(sheet, key);
    const double texts = ms(timer);
    window.addCircleItems(sheet, key);
    window.addLineItems(sheet, key);
    window.addHatchItems(sheet, key);
    const double figures = ms(timer);
    const qsizetype items = window.sheetItemTable().count(key);

    // The same without fonts: no text outlines are made.
    SDSheet bare = sheet;
    bare.landata.fonts.clear();
    key = "bench-bare";
    timer.restart();
    window.addComponentItems(bare, key);
    window.addNetItems(bare, key);
    window.addBusItems(bare, key);
    window.addTextItems(bare, key);
    window.addCircleItems(bare, key);
    window.addLineItems(bare, key);
    window.addHatchItems(bare, key);
    const double withoutText = ms(timer);
    const double all = comps + nets + texts + figures;

    line("build: components with their texts", comps);
    line("build: nets and buses with their labels", nets);
    line("build: free texts", texts);
    line("build: figures", figures);
    line("build: all items", all);
    line("  of which text outlines (warm glyph cache)", all - withoutText);
    out << QStringLiteral("%1 %2 items").arg("  items built", -44).arg(items, 8) << Qt::endl;

    // The whole sheet display as the user gets it: the shown sheet's items deleted, the sheet file read,
    // the items built, the scene made. The first display also drops the items built above.
    window.showPage(densest);
    QCoreApplication::processEvents(); // the event loop runs between two displays
    timer.restart();
    window.showPage(densest);
    line(QStringLiteral("show sheet %1 (delete + read + build + scene)").arg(densest), ms(timer));

    auto *view = window.findChild<View *>("view");
    QGraphicsScene *scene = view->scene();
    const QRectF frame = view->frame();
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

    // Text outlines with a cold glyph cache: the design opened afresh (a new text renderer that has outlined
    // nothing yet) with its fonts and without them, alternately; the difference of the medians is what
    // outlining the first sheet's texts costs.
    QList<double> withFonts;
    QList<double> withoutFonts;
    for (int run = 0; run < 3; ++run) {
        for (const QString &file : {master, bareMaster}) {
            window.clearScematic(false);
            QCoreApplication::processEvents();
            QString openPath = file;
            timer.restart();
            window.readXml(openPath);
            (file == master ? withFonts : withoutFonts).append(ms(timer));
        }
    }
    std::sort(withFonts.begin(), withFonts.end());
    std::sort(withoutFonts.begin(), withoutFonts.end());
    line("open with fonts (median of 3)", withFonts.at(1));
    line("open without fonts (median of 3)", withoutFonts.at(1));
    line("  text outlines (cold glyph cache)", withFonts.at(1) - withoutFonts.at(1));
    return 0;
}
