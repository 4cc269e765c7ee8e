#include "viewer/sheetnotes.h"

#include "model/sdschematic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

} // namespace sheetnote
