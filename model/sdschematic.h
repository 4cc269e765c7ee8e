#pragma once

#include "model/clearancematrix.h"
#include "model/netgroupcolors.h"
#include "model/sdinstance.h"
#include "model/sdlibcell.h"
#include "model/sdpages.h"
#include "model/sdsheet.h"
#include "model/sdsignal.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdio>

class rufDesignRules;

// One whole design in memory: sheets, library cells, netlist signals, page indexes, hierarchy-instance data,
// net groups, clearance tables and design rules.
class SDSchematic : public QObject
{
    Q_OBJECT

public:
    static constexpr int VuvareDerizuva = 256; // file word "VuvareDerizuva"
    static constexpr int DesignGateway = 257;  // file word "DesignGateWay"

    // Reads the records of one open ".laf" file into the design.
    using LafReader = void (*)(SDSchematic &design, FILE *file);

    SDSchematic();
    // Imports the ".laf" files of the work directory; a Design Gateway design when designGateway is true.
    SDSchematic(const QString &lafDirectory, bool designGateway);
    SDSchematic(const SDSchematic &other);
    SDSchematic &operator=(const SDSchematic &other);
    ~SDSchematic() override;

    // Installs the reader of ".laf" record files that parseLafDirectory runs on each file; without one the
    // files are opened and read no further.
    static void setLafReader(LafReader reader);
    // Reads the ".laf" files of lafDirectory (listing them into lafFiles when that is empty), then derives
    // the net labels. Files that cannot be opened are listed in failedLafFiles.
    void parseLafDirectory();
    // Names nets after the label components whose pins sit on them.
    void deriveNetLabels();
    // Gives the design a net-group table from the design rules when it has none, then keeps only the groups
    // that some net names.
    void updateNetGroupTable();
    // Takes over the hierarchy-instance data of an "instnc" file, unless the file is missing or holds none.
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

    QHash<int, SDSheet> sheets;                 // by sheet number
    QHash<QString, SDLibCell> cells;            // by cell name
    QMultiHash<QString, SDCompPage> compPages;  // by reference
    QHash<QString, SDNetPage> netPages;         // by net name
    ClearanceMatrix *clearanceMatrix = nullptr; // owned
    NetGroupColors *netGroupColors = nullptr;   // owned
    QMap<QString, SDSignal *> signalsByName;    // the objects signalsById owns
    QMap<int, SDSignal *> signalsById;          // ids 1, 2, ... in load order; owns the signals
    QList<int> sheetNumbers;                    // also of sheets not in memory
    SDInstance instance;
    QString lafDirectory;
    QStringList lafFiles; // sorted by name
    int sheetCount = 0;
    QString name;
    bool loaded = true;                    // every sheet of the design is in memory
    rufDesignRules *designRules = nullptr; // owned
    int schematicType = VuvareDerizuva;
    QStringList failedLafFiles; // paths of ".laf" files that could not be opened

signals:
    // The path of each ".laf" file just before it is read.
    void message(const QString &text);

private:
    void deleteSignals();
    void deleteOwnedTables();
};
