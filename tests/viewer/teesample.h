#pragma once

#include "model/sdschematic.h"
#include "tests/support/sdtestrecords.h"

#include <QDir>
#include <QString>

// The sample design (its wire ends on component pins are marked "T", as the import marks them), written into
// dir as "sample.xml" with its sheets inline or in sheet files of their own; empty when it could not be.
inline QString writeTeeSample(const QString &sampleDir, const QString &dir, bool inlineSheets)
{
    SDSchematic design;
    QString path = sampleDir + "/sample.xml";
    if (design.readXml(path) == 0)
        return QString();
    QDir().mkpath(dir);
    const QString out = dir + "/sample.xml";
    return design.writeXml(out, "sample", inlineSheets) ? out : QString();
}

// The sample design with copies of its last sheet added up to sheetCount sheets, written into dir as
// "sample.xml" with its sheets inline or in sheet files of their own; empty when it could not be.
inline QString writeManySheetSample(const QString &sampleDir, const QString &dir, int sheetCount,
                                    bool inlineSheets)
{
    SDSchematic design;
    QString path = sampleDir + "/sample.xml";
    if (design.readXml(path) == 0 || design.sheetNumbers.isEmpty())
        return QString();
    const SDSheet last = design.sheets.value(design.sheetNumbers.last());
    for (int n = last.sheetnr + 1; n <= sheetCount; ++n) {
        SDSheet copy = last;
        copy.sheetnr = n;
        design.sheets.insert(n, copy);
        design.sheetNumbers.append(n);
    }
    QDir().mkpath(dir);
    const QString out = dir + "/sample.xml";
    return design.writeXml(out, "sample", inlineSheets) ? out : QString();
}

// A wire vertex on a pin: connection kind "T".
inline SDSignalPoint tee(double x, double y)
{
    return sdVertex(x, y, 3);
}
