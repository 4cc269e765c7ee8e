#include "model/sdschematic.h"

#include "rules/rufdesignrules.h"

#include <QDir>
#include <QFile>

namespace {

SDSchematic::LafReader lafReader = nullptr;

} // namespace

SDSchematic::SDSchematic() = default;

SDSchematic::SDSchematic(const QString &directory, bool designGateway)
    : lafDirectory(directory), schematicType(designGateway ? DesignGateway : VuvareDerizuva)
{
    parseLafDirectory();
}

SDSchematic::SDSchematic(const SDSchematic &other) : QObject()
{
    *this = other;
}

SDSchematic &SDSchematic::operator=(const SDSchematic &other)
{
    if (this == &other)
        return *this;
    deleteSignals();

    sheetCount = other.sheetCount;
    sheets = other.sheets;
    cells = other.cells;
    lafDirectory = other.lafDirectory;
    // The copy gets signal objects of its own; both of its maps point to them.
    QHash<const SDSignal *, SDSignal *> copies;
    for (auto it = other.signalsById.cbegin(); it != other.signalsById.cend(); ++it) {
        SDSignal *copy = new SDSignal(*it.value());
        copies.insert(it.value(), copy);
        signalsById.insert(it.key(), copy);
    }
    for (auto it = other.signalsByName.cbegin(); it != other.signalsByName.cend(); ++it) {
        if (SDSignal *copy = copies.value(it.value()))
            signalsByName.insert(it.key(), copy);
    }
    compPages = other.compPages;
    netPages = other.netPages;
    sheetNumbers = other.sheetNumbers;
    loaded = other.loaded;
    schematicType = other.schematicType;

    designRules = other.designRules;
    clearanceMatrix = other.clearanceMatrix;
    netGroupColors = other.netGroupColors;
    // name, instance and lafFiles stay the target's own.
    return *this;
}

SDSchematic::~SDSchematic()
{
    deleteSignals();
}

void SDSchematic::deleteSignals()
{
    qDeleteAll(signalsById);
    signalsById.clear();
    signalsByName.clear();
}

void SDSchematic::setLafReader(LafReader reader)
{
    lafReader = reader;
}

bool SDSchematic::parseLafDirectory()
{
    if (lafDirectory.isEmpty())
        return true;
    bool whole = true;
    if (lafFiles.isEmpty())
        lafFiles = QDir(lafDirectory).entryList({QStringLiteral("*.laf")}, QDir::Files, QDir::Name);
    const QStringList files = lafFiles;
    for (const QString &fileName : files) {
        if (!fileName.endsWith(QLatin1String(".laf")))
            continue;
        const QString path = QStringLiteral("%1/%2").arg(lafDirectory, fileName);
        emit message(path);
        FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
        if (!file) {
            failedLafFiles.append(path);
            lafDiagnostics.append({path, 0, SDDiagnostic::Error, QStringLiteral("cannot be opened")});
            whole = false;
            continue;
        }
        if (lafReader && !lafReader(*this, file, path, lafDiagnostics))
            whole = false;
        std::fclose(file);
    }
    deriveNetLabels();
    if (!sheets.isEmpty())
        loaded = true;
    return whole;
}

void SDSchematic::setDesignRules(const rufDesignRules &rules)
{
    designRules.reset(new rufDesignRules(rules));
}

void SDSchematic::setDesignRules(const rufDesignRules *rules)
{
    if (rules) {
        setDesignRules(*rules);
    } else {
        designRules.reset();
    }
}
