#include "viewer/designsession.h"

#include "model/sdschematic.h"
#include "stroketext/bdtextrenderer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool sheetNumberLess(const QString &a, const QString &b)
{
    return a.toInt() < b.toInt();
}

QString blockDesignPath(const QString &designFile, const QString &blockName)
{
    if (blockName.isEmpty() || blockName.contains(QLatin1Char('\\')))
        return QString();
    const QString dir = QFileInfo(designFile).absolutePath();
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + blockName + QLatin1String(".xml"));
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(dir) || QFileInfo(path).fileName().startsWith('.'))
        return QString();
    return path;
}

QString findBlockDesignFile(const QString &designFile, const QString &blockName, bool *refused)
{
    if (refused)
        *refused = false;
    const QString path = blockDesignPath(designFile, blockName);
    if (path.isEmpty()) {
        if (refused && !blockName.isEmpty())
            *refused = true;
        return QString();
    }
    const QFileInfo exact(path);
    if (exact.isFile())
        return path;
    // Names in designs converted on other systems may differ in case from the files; only the design's own
    // directory is searched.
    const QDir dir = exact.absoluteDir();
    QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(entries.begin(), entries.end());
    const QString wanted = exact.fileName();
    for (const QString &entry : std::as_const(entries)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    }
    return QString();
}

DesignSession::DesignSession(QObject *parent) : QObject(parent) {}

DesignSession::~DesignSession() = default;

QString DesignSession::designKey(const QString &path)
{
    return QFileInfo(path).baseName();
}

std::map<QString, DesignSession::LoadedDesign>::const_iterator DesignSession::currentEntry() const
{
    return current ? designs.find(*current) : designs.end();
}

SDSchematic *DesignSession::currentDesign() const
{
    const auto found = currentEntry();
    return found == designs.end() ? nullptr : found->second.design.get();
}

QString DesignSession::currentKey() const
{
    const auto found = currentEntry();
    return found == designs.end() ? QString() : found->first;
}

QString DesignSession::designFile() const
{
    const auto found = currentEntry();
    return found == designs.end() ? QString() : found->second.file;
}

QList<const SDSchematic *> DesignSession::loadedDesigns() const
{
    QList<const SDSchematic *> loaded;
    loaded.reserve(qsizetype(designs.size()));
    for (const auto &entry : designs)
        loaded.append(entry.second.design.get());
    return loaded;
}

void DesignSession::makeCurrent(const std::optional<QString> &key)
{
    ++changes;
    current = key;
    if (const auto found = currentEntry(); found != designs.end())
        lastFile = found->second.file;
    emit currentDesignChanged();
}

SDSchematic *DesignSession::adopt(const QString &path, std::unique_ptr<SDSchematic> fresh)
{
    if (!fresh)
        return nullptr;
    const QString key = designKey(path);
    LoadedDesign &entry = designs[key];
    entry.design = std::move(fresh);
    entry.file = path;
    makeCurrent(key);
    return entry.design.get();
}

SDSchematic *DesignSession::select(const QString &path)
{
    const QString key = designKey(path);
    makeCurrent(designs.count(key) != 0 ? std::optional<QString>(key) : std::nullopt);
    return currentDesign();
}

void DesignSession::prepareDesign(const QHash<QString, QColor> &groupColours, bool justRead)
{
    ++changes;
    SDSchematic *design = currentDesign();
    if (!design)
        return;
    if (design->netGroupColors) {
        for (auto it = groupColours.cbegin(); it != groupColours.cend(); ++it) {
            const auto group = design->netGroupColors->find(it.key());
            if (group != design->netGroupColors->end())
                *group = it.value();
        }
    }
    if (!justRead)
        design->assignPinSignals();
    // Only the design of the block being entered shows the data of the instance above it.
    if (enteringBlock && parentData)
        design->applyInstanceData(*parentData, enteredBlock);
    enteringBlock = false;
}

void DesignSession::buildFonts()
{
    if (fonts)
        return;
    fonts = std::make_unique<bdTextRenderer>();
    fonts->buildFonts();
}

void DesignSession::cacheSymbols()
{
    if (const SDSchematic *design = currentDesign())
        scmCacheSymbols(*design, symbols);
}

void DesignSession::listSheets()
{
    const SDSchematic *design = currentDesign();
    if (!design)
        return;
    for (int number : std::as_const(design->sheetNumbers))
        numbers.append(QStringLiteral("%1").arg(number, 0, 10));
    std::sort(numbers.begin(), numbers.end(), sheetNumberLess);
    shownName = design->name.isEmpty() ? currentKey() : design->name;
    emit sheetNumbersChanged();
}

void DesignSession::setCurrentPage(int number)
{
    page = number;
    emit pageShown(number);
}

int DesignSession::neighbourPage(int step) const
{
    return neighbourPage(step, page);
}

int DesignSession::neighbourPage(int step, int from) const
{
    int target = 0;
    for (const QString &text : numbers) {
        const int number = text.toInt();
        if (step > 0 && number > from && (target == 0 || number < target))
            target = number;
        if (step < 0 && number < from && number > 0 && (target == 0 || number > target))
            target = number;
    }
    return target;
}

bool DesignSession::readsSheetFiles() const
{
    const SDSchematic *design = currentDesign();
    return design && !design->loaded;
}

void DesignSession::readSheetFile(int number, SDSchematic &sheetFile) const
{
    QString path = designFile();
    sheetFile.readXml(path, nullptr, number, true);
}

bool DesignSession::takeSheet(int number, const SDSchematic &sheetFile)
{
    SDSchematic *design = currentDesign();
    if (!design)
        return false;
    design->sheets.clear();
    // The design keeps a sheet in memory for the page also when its file gave none, as the docks and the
    // paging go by the sheets in memory.
    design->sheets.insert(number, sheetFile.sheets.value(number));
    if (!sheetFile.sheets.contains(number)) {
        frames.remove(QString::number(number));
        return false;
    }
    design->assignPinSignals();
    // A block entered from above shows that instance's texts on every sheet, also on one read now.
    if (const SDInstance *instance = blockInstance())
        design->applyInstanceData(*instance, enteredBlock);
    return true;
}

void DesignSession::putSheet(int number, SDSheet sheet)
{
    SDSchematic *design = currentDesign();
    if (!design)
        return;
    design->sheets.clear();
    design->sheets.insert(number, std::move(sheet));
}

void DesignSession::enterBlock(const QString &blockFile, int blockId, HierarchyEntry left)
{
    ++changes;
    const SDSchematic *design = currentDesign();
    if (design && !design->instance.isEmpty())
        parentData = design->instance;
    else if (!parentData && !levels.isEmpty() && !levels.last().instanceData.isEmpty())
        // A level reached by going up hands down what it was handed when it was entered, so that a block
        // entered from it again shows what it showed the first time.
        parentData = levels.last().instanceData;
    if (design && !design->instanceReadWhole) {
        left.instanceCutAtLine = design->readErrorLine;
        left.instanceCutInside = design->readErrorElement == QLatin1String("SDInstance");
    } else if (design && design->instance.isEmpty() && !levels.isEmpty()) {
        // A block's design without instance data of its own passes on those of the levels above, and with
        // them what they lack.
        left.instanceCutAtLine = levels.last().instanceCutAtLine;
        left.instanceCutInside = levels.last().instanceCutInside;
    }
    left.instanceData = parentData ? *parentData : SDInstance();
    left.file = designFile();
    left.page = page;
    levels.append(left);
    forgetSheets();
    lastFile = blockFile;
    enteredBlock = blockId;
    enteringBlock = true;
    wentDown = true;
}

bool DesignSession::leaveBlock(HierarchyEntry &entry)
{
    ++changes;
    if (levels.isEmpty())
        return false;
    entry = levels.takeLast();
    // The level the design on screen was entered from is gone with the entry, whether it can be shown or not.
    wentDown = false;
    if (entry.file.isEmpty() || !QFileInfo::exists(entry.file))
        return false;
    lastFile = entry.file;
    parentData.reset();
    enteredBlock = 0;
    enteringBlock = false;
    forgetSheets();
    return true;
}

void DesignSession::clearHierarchy()
{
    ++changes;
    levels.clear();
    wentDown = false;
    // The instance data of a design that is closed must not name the parts of the next one.
    parentData.reset();
    enteredBlock = 0;
    enteringBlock = false;
}

const SDInstance *DesignSession::blockInstance() const
{
    return parentData && !levels.isEmpty() ? &*parentData : nullptr;
}

void DesignSession::forgetSheets()
{
    ++changes;
    numbers.clear();
    frames.clear();
    emit sheetNumbersChanged();
}

void DesignSession::clear()
{
    ++changes;
    forgetSheets();
    symbols.clear();
    current.reset();
    designs.clear();
    fonts.reset();
    emit currentDesignChanged();
}
