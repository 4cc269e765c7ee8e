// The item builders of a sheet on screen: each one hands its sheet to the sheet builder and files the items
// under the page key.
#include "model/sdschematic.h"
#include "viewer/configuration.h"
#include "viewer/mainwindow.h"
#include "viewer/scmitem.h"
#include "viewer/scmsheetbuilder.h"

// Builds the on-screen items of one sheet. Each add method passes one ScmSheetBuilder call to
// buildInto, which makes a builder from the current design, text renderer, symbol cache and style,
// runs the call, and files the resulting items in sheetItems under the page key. The shared
// textOutlines cache is handed to every builder, so outlines made by one call are reused by later
// ones. collectAttributeNames separately gathers the component property names of all loaded
// designs into the configuration.
ScmSheetStyle MainWindow::sheetStyle() const
{
    ScmSheetStyle style = ScmSheetStyle::fromConfiguration(appConfig);
    // The configured style is overridden by the window's own flag, so toggling net group colours
    // takes effect on the next build without changing the configuration.
    style.useNetGroupColors = useNetGroupColorsFlag;
    return style;
}

void MainWindow::addItems(const QString &page, ScmItems items)
{
    // Ownership moves from the unique pointers to sheetItems as raw pointers; release empties each
    // entry, so destroying items afterwards deletes nothing.
    for (std::unique_ptr<ScmItem> &item : items)
        sheetItems.insert(page, item.release());
}

template <class Build> void MainWindow::buildInto(const QString &page, Build &&build)
{
    // A new builder is made on every call, so it always sees the current design and the style as
    // it is at that moment.
    ScmSheetBuilder builder(currentDesignObject(), textRenderer(), symbolCache(), sheetStyle(),
                            &textOutlines);
    ScmItems items;
    build(builder, items);
    addItems(page, std::move(items));
}

void MainWindow::addComponentItems(const SDSheet &sheet, const QString &page)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) { b.addComponentItems(sheet, items); });
}

void MainWindow::addSymbolTextItems(const SDText &text, const SDSheet &sheet, const QTransform &placement,
                                    const QString &page, bool mirror)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) {
        b.addSymbolTextItems(text, sheet, placement, items, mirror);
    });
}

void MainWindow::addPropertyTextItems(const SDView &propertyView, const SDSheet &sheet,
                                      const SDPropertyTable &properties, const QString &page, int kind)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) {
        b.addPropertyTextItems(propertyView, sheet, properties, items, kind);
    });
}

void MainWindow::addNetItems(const SDSheet &sheet, const QString &page)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) { b.addNetItems(sheet, items); });
}

void MainWindow::addBusItems(const SDSheet &sheet, const QString &page)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) { b.addBusItems(sheet, items); });
}

void MainWindow::addTextItems(const SDSheet &sheet, const QString &page)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) { b.addTextItems(sheet, items); });
}

void MainWindow::addCircleItems(const SDSheet &sheet, const QString &page)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) { b.addCircleItems(sheet, items); });
}

void MainWindow::addLineItems(const SDSheet &sheet, const QString &page)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) { b.addLineItems(sheet, items); });
}

void MainWindow::addHatchItems(const SDSheet &sheet, const QString &page)
{
    buildInto(page, [&](ScmSheetBuilder &b, ScmItems &items) { b.addHatchItems(sheet, items); });
}

void MainWindow::collectAttributeNames()
{
    for (const SDSchematic *design : designs()) {
        for (const SDSheet &sheet : design->sheets) {
            for (const SDComponent &comp : sheet.components) {
                // Every property key of every component on every sheet is inserted, so the known
                // names cover all loaded designs, not just the sheet on screen.
                for (auto it = comp.properties.cbegin(); it != comp.properties.cend(); ++it)
                    appConfig.knownCompAttribs.insert(it.key());
            }
        }
    }
}
