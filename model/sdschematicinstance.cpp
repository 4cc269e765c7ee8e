// Taking over and applying hierarchy-instance data.

#include "model/sdschematic.h"
#include "model/sdsortedkeys.h"

#include <QFile>

void SDSchematic::loadInstanceFile(const QString &path)
{
    // Cleared even when the file is missing, so problems of an earlier load do not linger.
    instanceDiagnostics.clear();
    if (!QFile::exists(path))
        return;
    SDInstance read(path, &instanceDiagnostics);
    // A file that yields nothing leaves the earlier instance data in place.
    if (!read.isEmpty())
        instance = std::move(read);
}

void SDSchematic::applyInstanceData(const SDInstance &parent, int blockId)
{
    if (parent.isEmpty())
        return;
    // Ascending sheet numbers, so that where several entries reach one sheet the same one wins every run.
    for (const int parentSheetNr : sortedKeys(parent.sheetlist)) {
        // For each parent sheet holding block blockId, each sheet the block lists that is in
        // memory gets the instance sheet named by its entry's info; entries without one are
        // skipped.
        const SDInstSheetInfo &parentSheet = *parent.sheetlist.constFind(parentSheetNr);
        const auto block = parentSheet.blocklist.constFind(blockId);
        if (block == parentSheet.blocklist.constEnd())
            continue;
        for (const int sheetNr : sortedKeys(block->sheetlist)) {
            const auto sheet = sheets.find(sheetNr);
            if (sheet == sheets.end())
                continue;
            const auto instanceSheet =
                parent.instanceSheets.constFind(block->sheetlist.constFind(sheetNr)->info);
            if (instanceSheet != parent.instanceSheets.constEnd())
                sheet->applyInstanceSheet(*instanceSheet);
        }
    }
}
