#pragma once

#include "model/sdschematic.h"
#include "tests/model/sdxmlfixture.h"

// Designs for the save tests and for the child process that a test kills while it saves.

// A design of the given number of sheets (numbered from first), each named "<tag> <n>" and holding copies
// extra copies of a component; the design name is the tag.
inline SDSchematic bigDesign(const QString &tag, int sheetCount, int copies, int first = 1)
{
    SDSchematic d;
    for (int n = first; n < first + sheetCount; ++n) {
        SDSheet sheet = fullSheet(n, QStringLiteral("%1 %2").arg(tag).arg(n));
        const SDComponent comp = sheet.components.value(11);
        for (int i = 0; i < copies; ++i) {
            SDComponent copy = comp;
            copy.id = 100 + i;
            copy.x = i;
            sheet.components.insert(copy.id, copy);
        }
        d.sheets.insert(n, sheet);
        d.sheetNumbers.append(n);
    }
    d.name = tag;
    return d;
}

// Writes the design under the tag its sheets are named with (a copy does not carry the design's name); on
// false error, when given, holds why.
inline bool save(SDSchematic design, const QString &file, bool inlineSheets, QString *error = nullptr)
{
    const QString tag = design.sheets.isEmpty() ? QString() : design.sheets.cbegin()->name.section(' ', 0, 0);
    return design.writeXml(file, tag, inlineSheets, {}, error);
}

// The killed save: the child writes the "new" design over the "old" one, in sheet files.
constexpr int kOldSheets = 12;
constexpr int kNewSheets = 20;
constexpr int kNewCopies = 60;
