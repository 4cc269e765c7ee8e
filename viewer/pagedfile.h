#pragma once

#include <QList>
#include <QString>

#include <functional>

class QPageLayout;
class QPageRanges;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QWidget;

// Paged output written into a file: the PDF export of the sheets and of the report window, and the print
// dialog's printing into a file, for whatever draws the pages (the sheet printer, the sheet view, the report
// window).

// Writes a PDF document at path through a temporary file in the same folder: an existing file is replaced
// only once the whole document was written, and stays as it was on any failure. The writer gets the page
// layout and resolution; draw paints the pages on it and returns false when it could not. On failure the
// reason is put into *error when given.
bool writePdfFile(const QString &path, const QPageLayout &layout, int resolution, const QString &title,
                  const std::function<bool(QPdfWriter &writer)> &draw, QString *error = nullptr);

// What the user is told of a PDF file that writePdfFile could not write: its name and the reason.
QString pdfWriteFailure(const QString &path, const QString &reason);

// Writes a PDF document as writePdfFile does; a failure is shown to the user (parent) with the file's name
// and the reason. False when it failed.
bool exportPdfFile(QWidget *parent, const QString &path, const QPageLayout &layout, int resolution,
                   const QString &title, const std::function<bool(QPdfWriter &writer)> &draw);

// The name a PDF file chosen under that name is written under: ".pdf" is appended to a name without any
// suffix.
QString pdfFileName(const QString &chosen);

// Whether the printer puts its pages into a PDF file (the print dialog's printing to a file).
bool printsToFile(const QPrinter &printer);

// Puts the pages that draw paints into the printer's file as exportPdfFile writes a PDF, with the printer's
// page layout and resolution, under the title: a file of that name is replaced only when the whole document
// was written, and a failure is shown to the user (parent). draw chooses the pages itself (see
// pagesIntoFile). False when it failed.
bool printIntoFile(QWidget *parent, const QPrinter &printer, const QString &title,
                   const std::function<bool(QPagedPaintDevice &device)> &draw);

// Whether page ranges (empty: all pages) lie wholly beyond the count pages of a document, numbered from 1.
bool rangesBeyond(const QPageRanges &ranges, int count);

// The pages of a document of count pages (numbered from 1) that lie in the page ranges (all where there are
// none), in order.
QList<int> pagesInRanges(const QPageRanges &ranges, int count);

// The pages of a document of count pages (numbered from 1) that a print into the printer's file puts out, in
// the order they go out: those in its page ranges, the last first where it prints in reverse, and as many
// times as its copies: the whole run again for each copy where they are collated, else each page repeated.
// Where the print goes to a printer, the printer makes the copies and the order itself.
QList<int> pagesIntoFile(const QPrinter &printer, int count);

// Tells the user (parent) that nothing was printed because the page ranges lie beyond the pages there are:
// what says what is printed and how many pages it has ("The design has 3 sheets"); single, that it is one
// page.
void warnRangesBeyond(QWidget *parent, const QString &what, bool single, const QPageRanges &ranges);

// What a print of landscape pages puts out: how many pages there are, what the user is told of them where the
// print dialog's range lies beyond them (as warnRangesBeyond takes it), and the title of a file they are
// printed into.
struct LandscapePages
{
    int count = 0;
    QString what;
    QString title;
};

// Prints landscape pages in screen resolution where the user chooses in the print dialog (parent); the sheet
// printing and the sheet view print so. A range of the dialog that lies beyond the pages prints nothing and
// is told. A print into a file (the dialog's printing to a file) is written as printIntoFile writes it, with
// the pages of pagesIntoFile, which intoFile draws onto the device in that order (numbered from 1; false when
// it could not); any other print is left to onPrinter with the printer the dialog set up.
void printLandscape(QWidget *parent, const LandscapePages &pages,
                    const std::function<bool(QPagedPaintDevice &device, const QList<int> &pages)> &intoFile,
                    const std::function<void(QPrinter &printer)> &onPrinter);
