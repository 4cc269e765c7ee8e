#pragma once

#include <QString>

class QPainter;
class QRectF;
class SDSchematic;

// The notes that go with a sheet that a read did not give whole, the same on screen, in the status line and
// on the printed page. Each is empty for a sheet read whole.
namespace sheetnote {

// The read of the design file stopped before the sheet: nothing of it is there.
QString notReached(int page, const SDSchematic &design);
// The read of the design file, or of the sheet's own file, stopped inside the sheet: what was read is shown.
QString partlyRead(int page, const SDSchematic &design);
QString partlyReadFile(int page, const SDSchematic &sheetFile);
// The sheet's own file gave no sheet.
QString unreadableFile(int page, const QString &file);

// The note of a sheet of a design that holds its sheets in memory.
QString ofSheetInMemory(int page, const SDSchematic &design);
// Whether a sheet of a design that keeps its sheets in sheet files was listed by a read of the design file
// that stopped early, and has no file of its own: the read never reached it.
bool beyondRead(int page, const SDSchematic &design, const QString &designFile);
// The note of a sheet that was read from its sheet file into sheetFile, for the design kept in designFile.
QString ofSheetFile(int page, const SDSchematic &design, const QString &designFile,
                    const SDSchematic &sheetFile);

// Writes a sheet's note on a printed page (painter coordinates): in the middle of a page that shows nothing
// of the sheet (alone), else in the page's top margin, above the sheet (pagemetrics); nothing for an empty
// note.
void drawOnPage(QPainter &painter, const QRectF &page, const QString &note, bool alone);

} // namespace sheetnote
