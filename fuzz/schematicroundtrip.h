#pragma once

// The schematic file's invariant: a design read without error writes a file that reads back without error
// and writes the same bytes again.

#include "fuzz/fuzzcommon.h"
#include "model/sdschematic.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace fuzz {

// The bytes of every file in dir, by name in ascending order.
inline QByteArray directoryBytes(const QString &dir)
{
    QByteArray all;
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names)
        all += name.toUtf8() + ":\n" + readBytes(dir + QLatin1Char('/') + name) + '\n';
    return all;
}

inline void freshDirectory(const QString &dir)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
}

// Reads the master file at path and every sheet file its root lists, as a design opened whole.
inline void readWholeDesign(SDSchematic &design, const QString &path)
{
    QString master = path;
    design.readXml(master);
    if (!design.readErrorMessage.isEmpty())
        return;
    const QList<int> numbers = design.sheetNumbers;
    for (const int number : numbers) {
        if (!design.sheets.contains(number))
            design.readSheetFile(master, number);
    }
}

inline QByteArray writeDesign(SDSchematic &design, const QString &dir, bool inlineSheets)
{
    freshDirectory(dir);
    if (!design.writeXml(dir + QStringLiteral("/design.xml"), QStringLiteral("design"), inlineSheets))
        fail("the design could not be written");
    return directoryBytes(dir);
}

// Writes design (sheets inline or in files) and reads it back, four times; every file written reads back
// without error, and the files settle: the fifth write holds the bytes of the third. (The first writes may
// still change, as the XML form drops what XML cannot carry and a few things the reader does not take back,
// such as the root's schematic type, and rule texts decoded as UTF-8 turn an invalid sequence into U+FFFD and
// that into "?"; a clearance table read back walks each group's entries in reverse, hence two rounds.)
inline void checkSchematicRoundTrip(SDSchematic &design, bool inlineSheets)
{
    QByteArray written[5];
    written[0] = writeDesign(design, scratchPath(QStringLiteral("write0")), inlineSheets);
    for (int round = 1; round < 5; ++round) {
        const QString from = scratchPath(QStringLiteral("write%1").arg(round - 1));
        SDSchematic reread;
        readWholeDesign(reread, from + QStringLiteral("/design.xml"));
        if (!reread.readErrorMessage.isEmpty())
            fail(qPrintable(QStringLiteral("the written design reads back with an error: %1 (%2 line %3)")
                                .arg(reread.readErrorMessage, reread.readErrorFile)
                                .arg(reread.readErrorLine)),
                 written[round - 1]);
        written[round] = writeDesign(reread, scratchPath(QStringLiteral("write%1").arg(round)), inlineSheets);
    }
    if (written[2] != written[4])
        fail("the design read back does not settle", written[2], written[4]);
}

} // namespace fuzz
