#pragma once

#include "model/sdprogress.h"

class QLabel;
class QProgressBar;
class QString;
class SDSchematic;

// Shows the progress of a model pass on a bar and a label (either may be null, or go away during the pass).
// With keepAlive, pending events run after each report, user input excluded, so the window repaints while a
// click cannot clear or reopen designs in the middle of the pass.
SDProgress progressTo(QProgressBar *bar, QLabel *label = nullptr, bool keepAlive = false);

// The schematic file's reader and writer with a bar and a label: the reader shows its sheets on the bar and
// runs no events; the writer shows its files and keeps the interface alive.
int readXml(SDSchematic &design, QString &path, QProgressBar *bar, int sheetNr = 0, bool clear = true);
bool writeXml(SDSchematic &design, const QString &path, const QString &name, bool inlineSheets,
              QProgressBar *bar = nullptr, QLabel *label = nullptr);
