#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class SDSchematic;

// The settings of one import, as the user confirmed them.
struct DgImportSettings
{
    QString zndgaout;     // full path of zndgaout.exe
    QString dgDir;        // the project directory (".cir")
    QString symbolLibDir; // the symbol library
    QString xmlName;      // the design name and the base name of the XML file
    QString cacheDir;     // the program's cache folder; the work directories are made below it
};

// Converts a Design Gateway project directory, and every sibling design directory beside it, into XML
// schematic files in the directory that holds the project. The window gives the settings and shows what
// the import reports through the callbacks; nothing here opens a window.
class DgImport
{
public:
    // A modal message: title ("WARNING", "ERROR") and text.
    std::function<void(const QString &title, const QString &text)> warn;
    // The status-line text; an empty text clears it.
    std::function<void(const QString &text)> status;
    // True while zndgaout.exe runs, false when it has ended.
    std::function<void(bool running)> busy;

    // Milliseconds a run of zndgaout.exe may take before it is ended and reported.
    int runTimeoutMs = 30 * 60 * 1000;

    // True when name can name an XML file and a work folder: not empty, no "/", "\", "..", and no
    // leading ".".
    static bool isValidXmlName(const QString &name);
    // zndgaout.exe in the absolute directories of the PATH (empty and relative entries are passed over, so
    // a program in the working directory never runs); empty when there is none.
    static QString findConverter();
    // The absolute, clean form of a path.
    static QString cleanAbsolutePath(const QString &path);

    // Takes the settings and derives the files of the import; false with the reason in errorText when
    // they cannot be used (nothing has been converted or written then).
    bool prepare(const DgImportSettings &settings, QString *errorText);
    // Converts the main design and, when it converted, its siblings. The result is !importError; false with
    // stopped set when the symbol library holds no symbol files (nothing was converted).
    bool run();

    // Steps of the import, usable on their own.
    bool checkSymbolDirectory();
    bool convertSchematic(const QString &dir, bool withProjectData);
    bool convertSiblingDesigns();
    void cleanWorkDirectory(const QString &dir);
    bool runZndgaout(const QString &outDir, const QString &inDir);
    void collectUsedSymbols();
    // Adds the symbols that the "COMP" lines of one converted sheet name (words ending in ".smb"); a file
    // whose first line does not start with "CIR" names none.
    void collectUsedSymbols(QByteArrayView content);
    void copyUsedSymbols();
    void readNdf(SDSchematic *design);
    // Adds the nets of a netlist (".ndf") text to design: records '"net":kind:"part"::"reference":"pin":::
    // "pin name"' separated by ";". A net not yet known gets the next signal id; the first record of a net
    // gives its kind (POWER, GROUND or signal) and the first of a reference its part.
    static void readNetlist(const QByteArray &content, SDSchematic *design);
    // The same from a device, read in blocks. A file that is plainly no netlist is read no further (false,
    // with the reason in errorText; what was read before stays in design): a NUL byte, a record longer than
    // any netlist has, or no net named within the first megabyte.
    static bool readNetlist(QIODevice *device, SDSchematic *design, QString *errorText);
    void buildPageIndex(SDSchematic *design);
    void readRuf(SDSchematic *design);
    void readNetGroupsAndClearances(SDSchematic *design);
    // Frees the design's sheets, which hold most of its memory, on several threads.
    static void releaseSheets(SDSchematic &design);

    // Import state.
    QString zndgaoutPath;
    QString dgDir;
    QString symbolLibDir;
    QString xmlName;
    QString instncFile;
    QString dgParentDir;
    QString xmlFile;
    QString resultXmlFile;
    QString workDir;
    QString cacheDir;
    QStringList sheetFiles;
    QStringList workFiles;
    QSet<QString> usedSymbols;
    bool importError = false;
    bool stopped = false; // the import ended before converting anything
    QString lastError;
    // What went wrong or was passed over, one entry per event, for the report window.
    QStringList report;

private:
    void fail(const QString &text);
    void note(const QString &text);
    void showStatus(const QString &text);
    // Makes the work directory and removes what an earlier import left in it; false when it cannot be
    // used.
    bool prepareWorkDirectory(const QString &dir, const QString &designDir);
    // True when dir is a direct child of the cache folder (canonical paths).
    bool isOwnWorkDirectory(const QString &dir) const;
};
