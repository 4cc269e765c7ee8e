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
    return tr("Sheet %1 is not loaded: the file could be read only up to line %2.")
        .arg(page)
        .arg(design.readErrorLine);
}

QString partlyRead(int page, const SDSchematic &design)
{
    return tr("Sheet %1 is incomplete: the file could be read only up to line %2.")
        .arg(page)
        .arg(design.readErrorLine);
}

QString partlyReadFile(int page, const SDSchematic &sheetFile)
{
    return tr("Sheet %1 is incomplete: its file could be read only up to line %2.")
        .arg(page)
        .arg(sheetFile.readErrorLine);
}

QString unreadableFile(int page, const QString &file)
{
    return tr("Sheet %1 is not loaded: %2 cannot be read.").arg(page).arg(QDir::toNativeSeparators(file));
}

QString ofSheetInMemory(int page, const SDSchematic &design)
{
    if (design.readErrorMessage.isEmpty())
        return QString();
    if (!design.sheets.contains(page))
        return notReached(page, design);
    return design.readErrorSheet == page ? partlyRead(page, design) : QString();
}

bool beyondRead(int page, const SDSchematic &design, const QString &designFile)
{
    // A design file read only in part that holds no sheets lists sheets it never reached: these have no file
    // of their own.
    return !design.readErrorMessage.isEmpty() &&
           !QFileInfo::exists(SDSchematic::sheetFileName(designFile, page));
}

QString ofSheetFile(int page, const SDSchematic &design, const QString &designFile,
                    const SDSchematic &sheetFile)
{
    if (!sheetFile.sheets.contains(page)) {
        return beyondRead(page, design, designFile)
                   ? notReached(page, design)
                   : unreadableFile(page, SDSchematic::sheetFileName(designFile, page));
    }
    return sheetFile.readErrorMessage.isEmpty() ? QString() : partlyReadFile(page, sheetFile);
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
