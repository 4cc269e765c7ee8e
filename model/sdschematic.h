#pragma once

#include "base/copyingptr.h"
#include "base/sddiagnostic.h"
#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"
#include "model/sdinstance.h"
#include "model/sdlibcell.h"
#include "model/sdpages.h"
#include "model/sdprogress.h"
#include "model/sdsheet.h"
#include "model/sdsignal.h"
#include "model/sdswitch.h"
#include "model/sdxmlelements.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <initializer_list>

class QXmlStreamReader;
class QXmlStreamWriter;
class rufDesignRules;

// One whole design in memory: sheets, library cells, netlist signals, page indexes, hierarchy-instance data,
// net groups, clearance tables and design rules.
class SDSchematic : public QObject, public SDXmlElements
{
    Q_OBJECT

public:
    static constexpr int VuvareDerizuva = 256; // file word "VuvareDerizuva"
    static constexpr int DesignGateway = 257;  // file word "DesignGateWay"

    // Reads the records of one open ".laf" file (opened from path) into the design. Problems are appended to
    // diagnostics; false when the file could not be read whole (what was read is kept).
    using LafReader = bool (*)(SDSchematic &design, FILE *file, const QString &path,
                               SDDiagnostics &diagnostics);

    SDSchematic();
    // Imports the ".laf" files of the work directory; a Design Gateway design when designGateway is true.
    SDSchematic(const QString &lafDirectory, bool designGateway);
    SDSchematic(const SDSchematic &other);
    SDSchematic &operator=(const SDSchematic &other);
    ~SDSchematic() override;

    // Installs the reader of ".laf" record files that parseLafDirectory runs on each file; without one the
    // files are opened and read no further. A concurrent reader only adds sheets and cells to the design it
    // is given and may run on several threads at once: each file is then read into a design of its own,
    // whose sheets and cells join this one in file order.
    static void setLafReader(LafReader reader, bool concurrent = false);
    // Reads the ".laf" files of lafDirectory (listing them into lafFiles when that is empty; a concurrent
    // reader on up to readThreads() files at once), then derives the net labels. Files that cannot be opened
    // are listed in failedLafFiles; every problem met is appended to lafDiagnostics. False when a file could
    // not be opened or read whole.
    bool parseLafDirectory();
    // Names nets after the label components whose pins sit on them.
    void deriveNetLabels();
    // Gives the design a net-group table from the design rules when it has none, then keeps only the groups
    // that some net names.
    void updateNetGroupTable();
    // Takes over the hierarchy-instance data of an "instnc" file, unless the file is missing or holds none.
    // What the reader met is kept in instanceDiagnostics.
    void loadInstanceFile(const QString &path);
    // Shows on this block design the references and net labels of the parent's block instance blockId.
    void applyInstanceData(const SDInstance &parent, int blockId);

    // Replaces the design rules by a copy of the given set (none for a null pointer).
    void setDesignRules(const rufDesignRules &rules);
    void setDesignRules(const rufDesignRules *rules);

    // Gives every component pin the id of the netlist signal that lists it, then every net without a signal
    // the id of a pin on one of its vertices.
    void assignPinSignals();
    void assignNetSignals();

    // XML schematic file (sdschematicxml.cpp).
    // Writes the master file at path and, unless inlineSheets, one sheet file per sheet beside it; name is
    // the design name to write (empty: the file's base name); sheet 0 stays in the master. A master reached
    // through links is written at their end (the links stay), with its sheet files beside it; each file
    // written keeps the permissions of the file it replaces. The files are written under temporary names and
    // replace the old ones only when all were written completely, the master last; a save stopped part way
    // leaves the old design or the new one, and the next read or write finishes it (a save that cannot finish
    // it writes nothing). True when every file was written; on false the old files are untouched and error,
    // when given, holds why (a sheet file's reason led by its name).
    // progress hears of the start (total: the entries of sheetNumbers), of each file begun (its name), of
    // every inline sheet written and of each file finished (done: 1, 2, ...).
    bool writeXml(const QString &path, const QString &name, bool inlineSheets,
                  const SDProgress &progress = {}, QString *error = nullptr);
    // Reads the master file at path (sheetNr 0) or only that sheet's file beside it; clear empties the
    // sheets and cells first. A sheet file opened directly rewrites path to its master's. Returns the sheet
    // to show first, 0 when nothing usable was read. The problems met are kept in readDiagnostics, the first
    // reading error also in readError* below. progress hears of the start, of the root's sheet count (as the
    // total, when the root lists its sheets) and of every sheet read (done: its number). A save whose switch
    // of the design's files was left part way is finished first (a read meanwhile waits while a save switches
    // the files); where it still cannot be, nothing on disk is changed, the design that save wrote is read
    // from where it left each file, and unfinishedSave says why. A sheet file opened directly, or given to
    // fetch a sheet beside it, is read with its master's switch in the same way. Where the switch's record
    // cannot be read, nothing is read (0, or no sheet fetched) and saveRecordUnreadable is set.
    int readXml(QString &path, const SDProgress &progress = {}, int sheetNr = 0, bool clear = true);
    // Reads the sheet file of sheetNr beside path into sheets (sheet 0 without a sheet file: from the
    // master).
    void readSheetFile(const QString &path, int sheetNr);
    // Threads a read of a design with inline sheets may use: 0 (the default) for as many as the machine has
    // cores, 1 to read every file in one pass.
    static void setReadThreads(int count);
    static int readThreads();
    // "%1/sht%2.xml": the directory of the master's path (of the file at the end of its links, when it is a
    // link) and the sheet number in at least three digits.
    static QString sheetFileName(const QString &masterPath, int sheetNr);
    void readDesignRules(sdxml::XmlReader &xml);
    void writeDesignRules(QXmlStreamWriter &xml) const;
    void writeSignalList(QXmlStreamWriter &xml) const;
    void writePageIndexes(QXmlStreamWriter &xml) const;
    void readSignalList(sdxml::XmlReader &xml);
    void readCompPages(sdxml::XmlReader &xml);
    void readNetPages(sdxml::XmlReader &xml);

    QHash<int, SDSheet> sheets;                  // by sheet number
    QHash<QString, SDLibCell> cells;             // by cell name
    QMultiHash<QString, SDCompPage> compPages;   // by reference
    QHash<QString, SDNetPage> netPages;          // by net name
    CopyingPtr<ClearanceMatrix> clearanceMatrix; // none until read or made
    CopyingPtr<NetGroupColors> netGroupColors;   // none until read or made
    QMap<QString, SDSignal *> signalsByName;     // the objects signalsById owns
    QMap<int, SDSignal *> signalsById;           // ids 1, 2, ... in load order; owns the signals
    QList<int> sheetNumbers;                     // also of sheets not in memory
    SDInstance instance;
    QString lafDirectory;
    QStringList lafFiles; // sorted by name
    int sheetCount = 0;
    QString name;
    bool loaded = true;                     // every sheet of the design is in memory
    CopyingPtr<rufDesignRules> designRules; // none when the design has no rules
    int schematicType = VuvareDerizuva;
    QStringList failedLafFiles;   // paths of ".laf" files that could not be opened
    SDDiagnostics lafDiagnostics; // problems met by the last parseLafDirectory
    // Problems met by the last readXml: files that could not be opened or are no schematic file, and the
    // stream reader's errors (an ill-formed or truncated file) with their file and line.
    SDDiagnostics readDiagnostics;
    // Why the last readXml found the design's files part way through a save's switch that it could not finish
    // (the file, led by its name, and the system's reason): the design was then read as that save wrote it.
    // Empty when the files stood whole.
    QString unfinishedSave;
    // The last readXml met a save's switch record it cannot read (unfinishedSave says why): which files hold
    // the design that save wrote is unknown, so nothing was read.
    bool saveRecordUnreadable = false;
    // Problems met by the last loadInstanceFile.
    SDDiagnostics instanceDiagnostics;
    // The first error of the last readXml (an ill-formed or truncated file): the file, its line and the
    // stream reader's message; what was read before it is kept. Empty message: no error.
    QString readErrorFile;
    qint64 readErrorLine = 0;
    QString readErrorMessage;
    // The sheet of a master that a reading error cut short (what was read of it is kept); -1: none.
    int readErrorSheet = -1;
    // The element under the root that a reading error cut short ("comppages", "netpages", "SDInstance", ...;
    // what was read of it is kept); empty when none was, or the error stood between two of them.
    QString readErrorElement;
    // Whether the last readXml of a master gave the design's instance data whole: it read the "SDInstance"
    // element to its end, or went on past where that stands (right after the sheets) into an element after it
    // or to the end of the file; a design without instance data then has none. False when a reading error
    // stopped it before them or inside them (readErrorElement is then "SDInstance").
    bool instanceReadWhole = true;

signals:
    // The path of each ".laf" file just before it is read.
    void message(const QString &text);

private:
    // How a way of reading a master ended: read, not taken (the next way reads it) or given up on a file
    // that changed under it (the design as it was).
    enum class ReadWay
    {
        Read,
        NotTaken,
        FileChanged,
    };
    void recordReadError(const QString &file, const QXmlStreamReader &xml);
    void recordReadError(const QString &file, qint64 line, const QString &message);
    // Records that the file changed while it was read; returns 0, the sheet to show.
    int fileChanged(const QString &file);
    // Whether the file's root, looked for at its start only, is one a schematic file may have; the problem
    // is recorded when not.
    bool rootAccepted(const QString &path, std::initializer_list<QStringView> roots);
    void addReadProblem(const QString &file, qint64 line, const QString &message,
                        SDDiagnostic::Severity severity = SDDiagnostic::Error);
    void readMasterSheetZero(const QString &path);
    // Finishes a switch of the design's files left part way by a save (master: the master's path); a master
    // read records one that cannot be finished among its problems. False, with the problem recorded, where
    // the switch's record cannot be read: the design is then not to be read.
    bool finishSwitch(const QString &master, bool masterRead);
    // The master of the set path belongs to: path itself, or the master a sheet file opened directly names.
    static QString masterOfSet(const QString &path);
    // The file that holds the content of file of the design read: itself, or where an unfinished switch left
    // it.
    QString readFrom(const QString &file) const { return switchLeft.fileOf(file); }
    // signalsSet: the pins and nets already have their signals (assignPinSignals).
    int finishRead(int sheetNr, bool signalsSet = false);
    // The root's attributes; returns the progress total.
    int readRootAttributes(sdxml::XmlReader &xml, const QString &path, const SDProgress &progress);
    // The elements below the root. standIn, when given, is told of each sheet element instead of its being
    // read: a stand-in naming, by its number, a sheet read apart; false from it ends the read, and
    // readRootElements returns false.
    bool readRootElements(sdxml::XmlReader &xml, int total, const SDProgress &progress,
                          const std::function<bool(qsizetype)> &standIn = {});
    // Notes element as the one a reading error cut short, when the reader met its first error in it.
    void noteCutShort(const sdxml::XmlReader &xml, QStringView element);
    // Reads the master's sheets in parallel; not taken, with the design as it was, when the file is not in
    // the plain form or anything in it does not read cleanly.
    // The progress steps it reported go to given, so that a read in one pass after it can leave them out.
    ReadWay readSheetsApart(const QString &path, const SDProgress &progress, QList<SDProgressStep> &given);
    // Reads a master in the plain form without the stream reader: not taken, with the design as it was, when
    // it is no master in that form. The progress steps reported go to given; shown is the sheet to show
    // first.
    ReadWay readPlainInOnePass(const QString &path, const SDProgress &progress, QList<SDProgressStep> &given,
                               int &shown);
    // Reads the sheet element that is the root of a sheet file, and the rest of the file; false when the
    // root is not a sheet or accept, asked once the root is known, refuses it.
    static bool readSheetElement(sdxml::XmlReader &xml, SDSheet &sheet,
                                 const std::function<bool()> &accept = {});
    // Whether the design holds nothing read from a file yet, and a return to that after a read given up.
    bool holdsNothing() const;
    void forgetRead(const QString &savedName, int savedSheetCount, const SDInstance &savedInstance);
    int finishMasterRead(const QString &path, bool signalsSet = false);
    int readInOnePass(QString &path, const SDProgress &progress);
    static SDProgress passOn(const SDProgress &progress, const QList<SDProgressStep> &given);
    // Passes reports on to reportTo and keeps them in given, for a read that may be given up; none without
    // reportTo.
    static SDProgress keepingReports(const SDProgress &reportTo, QList<SDProgressStep> &given);
    void deleteSignals();

    sdsave::SwitchState switchLeft; // what the last readXml found of a save's switch
};
