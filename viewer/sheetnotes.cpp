#include "viewer/sheetnotes.h"

#include "model/sdschematic.h"
#include "viewer/pagemetrics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace sheetnote {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

QString notReached(int page, const SDSchematic &design)
{
    return noteOf({Gap::NotReached, page, design.readErrorLine, {}});
}

QString noteOf(const Gap &gap)
{
    switch (gap.kind) {
    case Gap::None:
        break;
    case Gap::NotReached:
        return tr("Sheet %1 is not loaded: the file could be read only up to line %2.")
            .arg(gap.page)
            .arg(gap.line);
    case Gap::PartlyRead:
        return tr("Sheet %1 is incomplete: the file could be read only up to line %2.")
            .arg(gap.page)
            .arg(gap.line);
    case Gap::PartlyReadFile:
        return tr("Sheet %1 is incomplete: its file could be read only up to line %2.")
            .arg(gap.page)
            .arg(gap.line);
    case Gap::UnreadableFile:
        return tr("Sheet %1 is not loaded: %2 cannot be read.")
            .arg(gap.page)
            .arg(QDir::toNativeSeparators(gap.file));
    }
    return QString();
}

namespace {

// The note of a run of at least two sheets with the same gap, from first to last.
QString noteOfRun(const Gap &first, const Gap &last)
{
    switch (first.kind) {
    case Gap::None:
        break;
    case Gap::NotReached:
        return tr("Sheets %1 to %2 are not loaded: the file could be read only up to line %3.")
            .arg(first.page)
            .arg(last.page)
            .arg(first.line);
    case Gap::PartlyRead:
        return tr("Sheets %1 to %2 are incomplete: the file could be read only up to line %3.")
            .arg(first.page)
            .arg(last.page)
            .arg(first.line);
    case Gap::PartlyReadFile:
        return tr("Sheets %1 to %2 are incomplete: their files could be read only up to line %3.")
            .arg(first.page)
            .arg(last.page)
            .arg(first.line);
    case Gap::UnreadableFile:
        return tr("Sheets %1 to %2 are not loaded: their files %3 to %4 cannot be read.")
            .arg(first.page)
            .arg(last.page)
            .arg(QDir::toNativeSeparators(first.file), QDir::toNativeSeparators(last.file));
    }
    return QString();
}

// Whether the next sheet's gap continues a run: the same kind and, where the note names it, the same line.
bool sameGap(const Gap &a, const Gap &b)
{
    return a.kind == b.kind && (a.kind == Gap::UnreadableFile || a.line == b.line);
}

} // namespace

QStringList notesOfRuns(const QList<Gap> &gaps)
{
    QStringList notes;
    for (qsizetype first = 0; first < gaps.size();) {
        qsizetype last = first;
        while (last + 1 < gaps.size() && sameGap(gaps.at(first), gaps.at(last + 1)))
            ++last;
        if (gaps.at(first).kind != Gap::None)
            notes << (last == first ? noteOf(gaps.at(first)) : noteOfRun(gaps.at(first), gaps.at(last)));
        first = last + 1;
    }
    return notes;
}

Gap gapInMemory(int page, const SDSchematic &design)
{
    if (design.readErrorMessage.isEmpty())
        return {Gap::None, page, 0, {}};
    if (!design.sheets.contains(page))
        return {Gap::NotReached, page, design.readErrorLine, {}};
    if (design.readErrorSheet == page)
        return {Gap::PartlyRead, page, design.readErrorLine, {}};
    return {Gap::None, page, 0, {}};
}

QString ofSheetInMemory(int page, const SDSchematic &design)
{
    return noteOf(gapInMemory(page, design));
}

bool beyondRead(int page, const SDSchematic &design, const QString &designFile)
{
    // A design file read only in part that holds no sheets lists sheets it never reached: these have no file
    // of their own.
    return !design.readErrorMessage.isEmpty() &&
           !QFileInfo::exists(SDSchematic::sheetFileName(designFile, page));
}

Gap gapOfSheetFile(int page, const SDSchematic &design, const QString &designFile,
                   const SDSchematic &sheetFile)
{
    if (!sheetFile.sheets.contains(page)) {
        if (beyondRead(page, design, designFile))
            return {Gap::NotReached, page, design.readErrorLine, {}};
        return {Gap::UnreadableFile, page, 0, SDSchematic::sheetFileName(designFile, page)};
    }
    if (sheetFile.readErrorMessage.isEmpty())
        return {Gap::None, page, 0, {}};
    return {Gap::PartlyReadFile, page, sheetFile.readErrorLine, {}};
}

QString ofSheetFile(int page, const SDSchematic &design, const QString &designFile,
                    const SDSchematic &sheetFile)
{
    return noteOf(gapOfSheetFile(page, design, designFile, sheetFile));
}

void drawOnPage(QPainter &painter, const QRectF &page, const QString &note, bool alone)
{
    if (note.isEmpty() || !page.isValid())
        return;
    // In the page's margin, at about the size the sheet view writes it; in the middle of an empty page at
    // twice that. Smaller where the page is too narrow for it.
    const double pixel = pagemetrics::devicePixel(painter);
    const double margin = pagemetrics::marginHeight(painter);
    const QRectF room = alone ? page.adjusted(margin, margin, -margin, -margin)
                              : QRectF(page.left() + margin, page.top(), page.width() - 2 * margin, margin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    QFont font;
    double size = (alone ? 24.0 : 12.0) * pixel;
    font.setPixelSize(std::max(1, int(size)));
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(note);
    if (width > room.width()) {
        size *= room.width() / width;
        font.setPixelSize(std::max(1, int(size)));
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(room, int(alone ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter)), note);
    painter.restore();
}

} // namespace sheetnote
