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

QString ofSheetFile(int page, const SDSchematic &design, const QString &designFile,
                    const SDSchematic &sheetFile)
{
    if (!sheetFile.sheets.contains(page)) {
        const QString fileName = SDSchematic::sheetFileName(designFile, page);
        // A design file read only in part that holds no sheets lists sheets it never reached: these have no
        // file of their own.
        if (!design.readErrorMessage.isEmpty() && !QFileInfo::exists(fileName))
            return notReached(page, design);
        return unreadableFile(page, fileName);
    }
    return sheetFile.readErrorMessage.isEmpty() ? QString() : partlyReadFile(page, sheetFile);
}

} // namespace sheetnote
