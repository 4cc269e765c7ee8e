/*
 * Turns the model's progress reports into updates of a Qt bar and label, and hands such reports to
 * the schematic reader and writer. Widgets are held by QPointer, so one destroyed during a pass is
 * skipped.
 */
#include "viewer/progressadapter.h"

#include "model/sdschematic.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

SDProgress progressTo(QProgressBar *bar, QLabel *label, bool keepAlive)
{
    return [bar = QPointer<QProgressBar>(bar), label = QPointer<QLabel>(label),
            keepAlive](int done, int total, const QString &file) {
        if (bar) {
            // A negative total keeps the bar's range.
            if (total >= 0)
                bar->setRange(0, total);
            if (done < 0) {
                // reset() leaves the value at minimum() - 1, so a negative done resets the bar
                // only once.
                if (bar->value() != bar->minimum() - 1)
                    bar->reset();
            } else {
                bar->setValue(done);
            }
        }
        if (label && !file.isEmpty())
            label->setText(file);
        if (keepAlive)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

int readXml(SDSchematic &design, QString &path, QProgressBar *bar, int sheetNr, bool clear)
{
    // Without a bar, the reader gets an empty SDProgress.
    return design.readXml(path, bar ? progressTo(bar) : SDProgress(), sheetNr, clear);
}

bool writeXml(SDSchematic &design, const QString &path, const QString &name, bool inlineSheets,
              QProgressBar *bar, QLabel *label)
{
    return design.writeXml(path, name, inlineSheets, progressTo(bar, label, true));
}
