#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;
class SDSchematic;

// The notes that go with a sheet that a read did not give whole, the same on screen, in the status line and
// on the printed page. Each is empty for a sheet read whole.
namespace sheetnote {

// The read of the design file stopped before the sheet: nothing of it is there.
QString notReached(int page, const SDSchematic &design);

// What a read left out of one sheet, from which its note is written.
struct Gap
{
    enum Kind
    {
        None,           // read whole
        NotReached,     // the read of the design file stopped before it
        PartlyRead,     // the read of the design file stopped inside it
        PartlyReadFile, // the read of its own file stopped inside it
        UnreadableFile  // its own file gave no sheet
    };
    Kind kind = None;
    int page = 0;
    qint64 line = 0; // where the read stopped: in the design file, or in the sheet's own file
    QString file;    // the sheet's own file, of an unreadable one
};
// The note of the gap; empty for a sheet read whole.
QString noteOf(const Gap &gap);
// The notes of the gaps of a design's sheets given in their order (those read whole included): a run of
// neighbouring sheets with the same gap is told in one note ("Sheets 3 to 60 are not loaded: ...").
QStringList notesOfRuns(const QList<Gap> &gaps);

// The gap of a sheet of a design that holds its sheets in memory, and its note.
Gap gapInMemory(int page, const SDSchematic &design);
QString ofSheetInMemory(int page, const SDSchematic &design);
// Whether a sheet of a design that keeps its sheets in sheet files was listed by a read of the design file
// that stopped early, and has no file of its own: the read never reached it.
bool beyondRead(int page, const SDSchematic &design, const QString &designFile);
// The gap of a sheet that was read from its sheet file into sheetFile, for the design kept in designFile,
// and its note.
Gap gapOfSheetFile(int page, const SDSchematic &design, const QString &designFile,
                   const SDSchematic &sheetFile);
QString ofSheetFile(int page, const SDSchematic &design, const QString &designFile,
                    const SDSchematic &sheetFile);

// Writes a sheet's note on a printed page (painter coordinates): in the middle of a page that shows nothing
// of the sheet (alone), else in the page's top margin, above the sheet (pagemetrics); nothing for an empty
// note.
void drawOnPage(QPainter &painter, const QRectF &page, const QString &note, bool alone);

} // namespace sheetnote
