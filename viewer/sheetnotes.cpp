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

// The file a note names: that of a block's design, where the read stopped; none for the design opened.
QString namedFile(const SDSchematic &design, bool ofBlock)
{
    return ofBlock ? design.readErrorFile : QString();
}

QString stoppedIn(qint64 line, const QString &file)
{
    if (file.isEmpty())
        return tr("the file could be read only up to line %1").arg(line);
    return tr("the file %1 could be read only up to line %2")
        .arg(QDir::toNativeSeparators(file), QString::number(line));
}

} // namespace

QString readStopped(const SDSchematic &design, bool ofBlock)
{
    return stoppedIn(design.readErrorLine, namedFile(design, ofBlock));
}

QString stoppedAfterEverySheet(const SDSchematic &design, bool ofBlock)
{
    const QString file = namedFile(design, ofBlock);
    if (file.isEmpty())
        return tr("The file could be read only up to line %1; every sheet it lists was read.")
            .arg(design.readErrorLine);
    return tr("The file %1 could be read only up to line %2; every sheet it lists was read.")
        .arg(QDir::toNativeSeparators(file), QString::number(design.readErrorLine));
}

QString notReached(int page, const SDSchematic &design, bool ofBlock)
{
    return noteOf({Gap::NotReached, page, design.readErrorLine, namedFile(design, ofBlock)});
}

QString noteOf(const Gap &gap)
{
    const QString page = QString::number(gap.page);
    switch (gap.kind) {
    case Gap::None:
        break;
    case Gap::NotReached:
        return tr("Sheet %1 is not loaded: %2.").arg(page, stoppedIn(gap.line, gap.file));
    case Gap::PartlyRead:
        return tr("Sheet %1 is incomplete: %2.").arg(page, stoppedIn(gap.line, gap.file));
    case Gap::PartlyReadFile:
        return tr("Sheet %1 is incomplete: its file could be read only up to line %2.")
            .arg(gap.page)
            .arg(gap.line);
    case Gap::UnreadableFile:
        return tr("Sheet %1 is not loaded: %2 cannot be read.").arg(page, QDir::toNativeSeparators(gap.file));
    }
    return QString();
}

namespace {

// The note of a run of at least two sheets with the same gap, from first to last.
QString noteOfRun(const Gap &first, const Gap &last)
{
    const QString from = QString::number(first.page);
    const QString to = QString::number(last.page);
    switch (first.kind) {
    case Gap::None:
        break;
    case Gap::NotReached:
        return tr("Sheets %1 to %2 are not loaded: %3.").arg(from, to, stoppedIn(first.line, first.file));
    case Gap::PartlyRead:
        return tr("Sheets %1 to %2 are incomplete: %3.").arg(from, to, stoppedIn(first.line, first.file));
    case Gap::PartlyReadFile:
        return tr("Sheets %1 to %2 are incomplete: their files could be read only up to line %3.")
            .arg(first.page)
            .arg(last.page)
            .arg(first.line);
    case Gap::UnreadableFile:
        return tr("Sheets %1 to %2 are not loaded: their files %3 to %4 cannot be read.")
            .arg(from, to, QDir::toNativeSeparators(first.file), QDir::toNativeSeparators(last.file));
    }
    return QString();
}

// Whether the next sheet's gap continues a run ending in last: the same sheet given again, or the one
// numbered next, with the same kind of gap and, where the note names them, the same line and file.
bool continuesRun(const Gap &last, const Gap &next)
{
    if (next.page != last.page && next.page != last.page + 1)
        return false;
    return next.kind == last.kind &&
           (next.kind == Gap::UnreadableFile || (next.line == last.line && next.file == last.file));
}

} // namespace

QStringList notesOfRuns(const QList<Gap> &gaps)
{
    QStringList notes;
    for (qsizetype first = 0; first < gaps.size();) {
        qsizetype last = first;
        while (last + 1 < gaps.size() && continuesRun(gaps.at(last), gaps.at(last + 1)))
            ++last;
        const Gap &gap = gaps.at(first);
        if (gap.kind != Gap::None)
            notes << (gaps.at(last).page == gap.page ? noteOf(gap) : noteOfRun(gap, gaps.at(last)));
        first = last + 1;
    }
    return notes;
}

Gap gapInMemory(int page, const SDSchematic &design, bool ofBlock)
{
    if (design.readErrorMessage.isEmpty())
        return {Gap::None, page, 0, {}};
    if (!design.sheets.contains(page))
        return {Gap::NotReached, page, design.readErrorLine, namedFile(design, ofBlock)};
    if (design.readErrorSheet == page)
        return {Gap::PartlyRead, page, design.readErrorLine, namedFile(design, ofBlock)};
    return {Gap::None, page, 0, {}};
}

QString ofSheetInMemory(int page, const SDSchematic &design, bool ofBlock)
{
    return noteOf(gapInMemory(page, design, ofBlock));
}

bool beyondRead(int page, const SDSchematic &design, const QString &designFile)
{
    // A design file read only in part that holds no sheets lists sheets it never reached: these have no file
    // of their own.
    return !design.readErrorMessage.isEmpty() &&
           !QFileInfo::exists(SDSchematic::sheetFileName(designFile, page));
}

Gap gapOfSheetFile(int page, const SDSchematic &design, const QString &designFile,
                   const SDSchematic &sheetFile, bool ofBlock)
{
    if (!sheetFile.sheets.contains(page)) {
        if (beyondRead(page, design, designFile))
            return {Gap::NotReached, page, design.readErrorLine, namedFile(design, ofBlock)};
        return {Gap::UnreadableFile, page, 0, SDSchematic::sheetFileName(designFile, page)};
    }
    if (sheetFile.readErrorMessage.isEmpty())
        return {Gap::None, page, 0, {}};
    return {Gap::PartlyReadFile, page, sheetFile.readErrorLine, {}};
}

QString ofSheetFile(int page, const SDSchematic &design, const QString &designFile,
                    const SDSchematic &sheetFile, bool ofBlock)
{
    return noteOf(gapOfSheetFile(page, design, designFile, sheetFile, ofBlock));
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
