#pragma once

// The schematic file's invariant: a design read without error writes a file that reads back without error
// and writes the same bytes again.

#include "fuzz/fuzzcommon.h"
#include "model/sdschematic.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fuzz {

// Reads of more than one sheet go through the parallel reader with two threads for every fourth input size
// and in one pass otherwise: both paths are fuzzed, the choice repeats with the input, and the run does not
// start threads for each of its thousands of reads a second (starting and ending them took a third of the
// time).
inline void chooseReadThreads(size_t inputSize)
{
    SDSchematic::setReadThreads(inputSize % 4 == 0 ? 2 : 1);
}

// The names of the entries of dir (without "." and ".."), in ascending byte order. Read with readdir: the
// harnesses list their scratch directories several times per input.
inline std::vector<std::string> entryNames(const QString &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(QFile::encodeName(dir).constData())) {
        while (const dirent *entry = readdir(d)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of every file in dir, by name in ascending order.
inline QByteArray directoryBytes(const QString &dir)
{
    QByteArray all;
    const QByteArray base = QFile::encodeName(dir) + '/';
    for (const std::string &name : entryNames(dir)) {
        const QByteArray path = base + QByteArray::fromStdString(name);
        struct stat info
        {
        };
        if (stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        all += QByteArray::fromStdString(name) + ":\n";
        if (FILE *file = std::fopen(path.constData(), "rb")) {
            char block[16384];
            size_t got = 0;
            while ((got = std::fread(block, 1, sizeof block, file)) > 0)
                all.append(block, qsizetype(got));
            std::fclose(file);
        }
        all += '\n';
    }
    return all;
}

// Empties dir (made when missing); what is no plain file goes the general way.
inline void freshDirectory(const QString &dir)
{
    const QByteArray base = QFile::encodeName(dir) + '/';
    for (const std::string &name : entryNames(dir)) {
        if (unlink((base + QByteArray::fromStdString(name)).constData()) != 0) {
            QDir(dir).removeRecursively();
            break;
        }
    }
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

// Writes design (sheets inline or in files), reads the files back and writes them again: they read back
// without error, and the second write holds the bytes of the first.
inline void checkSchematicRoundTripExact(SDSchematic &design, bool inlineSheets)
{
    const QByteArray first = writeDesign(design, scratchPath(QStringLiteral("write0")), inlineSheets);
    SDSchematic reread;
    readWholeDesign(reread, scratchPath(QStringLiteral("write0/design.xml")));
    if (!reread.readErrorMessage.isEmpty())
        fail(qPrintable(QStringLiteral("the written design reads back with an error: %1 (%2 line %3)")
                            .arg(reread.readErrorMessage, reread.readErrorFile)
                            .arg(reread.readErrorLine)),
             first);
    const QByteArray second = writeDesign(reread, scratchPath(QStringLiteral("write1")), inlineSheets);
    if (second != first)
        fail("the design read back writes other files", first, second);
}

} // namespace fuzz
