#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;
class SDSchematic;

// The notes that go with a sheet that a read did not give whole, the same on screen, in the status line and
// on the printed page. Each is empty for a sheet read whole.
// ofBlock, where given, tells that the design is a block's rather than the design opened: where the notes
// tell where the read of its file stopped, they name that file.
namespace sheetnote {

// Where the read of the design's file stopped: "the file could be read only up to line N", or "the file
// <name> could be read ..." for a block's design; how the notes and the docks' hints tell it.
QString readStopped(const SDSchematic &design, bool ofBlock);
// The same at the start of a sentence, for a read that stopped after every sheet the file lists.
QString stoppedAfterEverySheet(const SDSchematic &design, bool ofBlock);

// The read of the design file stopped before the sheet: nothing of it is there.
QString notReached(int page, const SDSchematic &design, bool ofBlock);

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
    // The sheet's own file, of an unreadable one; the file the read of the design stopped in, of a block's
    // design (empty for the design opened).
    QString file;
};
// The note of the gap; empty for a sheet read whole.
QString noteOf(const Gap &gap);
// The notes of the gaps of a design's sheets given in their order (those read whole included): a run of
// sheets numbered one after the other with the same gap is told in one note ("Sheets 3 to 60 are not
// loaded: ..."); a number given twice is told once.
QStringList notesOfRuns(const QList<Gap> &gaps);

// The gap of a sheet of a design that holds its sheets in memory, and its note.
Gap gapInMemory(int page, const SDSchematic &design, bool ofBlock);
QString ofSheetInMemory(int page, const SDSchematic &design, bool ofBlock);
// Whether a sheet of a design that keeps its sheets in sheet files was listed by a read of the design file
// that stopped early, and has no file of its own: the read never reached it.
bool beyondRead(int page, const SDSchematic &design, const QString &designFile);
// The gap of a sheet that was read from its sheet file into sheetFile, for the design kept in designFile,
// and its note.
Gap gapOfSheetFile(int page, const SDSchematic &design, const QString &designFile,
                   const SDSchematic &sheetFile, bool ofBlock);
QString ofSheetFile(int page, const SDSchematic &design, const QString &designFile,
                    const SDSchematic &sheetFile, bool ofBlock);

// Writes a sheet's note on a printed page (painter coordinates): in the middle of a page that shows nothing
// of the sheet (alone), else in the page's top margin, above the sheet (pagemetrics); nothing for an empty
// note.
void drawOnPage(QPainter &painter, const QRectF &page, const QString &note, bool alone);

} // namespace sheetnote
