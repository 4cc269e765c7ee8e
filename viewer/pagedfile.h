#pragma once

#include <QString>

#include <functional>

class QPageLayout;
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
// page layout, resolution, page ranges and document name: a file of that name is replaced only when the
// whole document was written, and a failure is shown to the user (parent). False when it failed.
bool printIntoFile(QWidget *parent, const QPrinter &printer,
                   const std::function<bool(QPagedPaintDevice &device)> &draw);
