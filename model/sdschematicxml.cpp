#include "model/sdlogging.h"
#include "model/sdsavefile.h"
#include "model/sdschematic.h"
#include "model/sdsortedkeys.h"
#include "model/sdswitch.h"
#include "model/sdxmlcodec.h"
#include "model/sdxmlfields.h"
#include "model/sdxmlsplitread.h"
#include "model/sdxmlwrite.h"
#include "rules/rufdesignrules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <cerrno>
#include <utility>

#include <sys/stat.h>

using namespace sdxml;

namespace {

void report(const SDProgress &progress, int done, int total, const QString &file = QString())
{
    if (progress)
        progress(done, total, file);
}

void startDocument(QXmlStreamWriter &xml)
{
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
}

// Writes the document through the save file and replaces the old file only when everything was written;
// on false error holds why.
template <class F> bool saveDocument(sdsave::SaveFile &file, QString &error, F writeContent)
{
    XmlFileOutput output(&file);
    QXmlStreamWriter &xml = output.writer();
    startDocument(xml);
    writeContent(xml);
    xml.writeEndDocument();
    if (!output.finish() || xml.hasError()) {
        error = sdsave::writeFailure(file, output.bytesGiven());
        file.cancelWriting();
        return false;
    }
    return file.commit(&error);
}

template <class Reader> void toFirstStartTag(Reader &xml)
{
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
}

QString schematicTypeWord(int type)
{
    if (type == SDSchematic::VuvareDerizuva)
        return QStringLiteral("VuvareDerizuva");
    if (type == SDSchematic::DesignGateway)
        return QStringLiteral("DesignGateWay");
    return QStringLiteral("Unknown");
}

QString sheetList(const QList<int> &numbers)
{
    QString text;
    for (int n : numbers) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QString::number(n);
    }
    return text;
}

// Whether file lies in the folder of other, by whatever path it is reached; false, with the system's reason,
// where either folder cannot be looked at.
bool inFolderOf(const QString &file, const QString &other, QString &reason)
{
    struct stat folder;
    struct stat otherFolder;
    if (::stat(QFile::encodeName(QFileInfo(file).path()).constData(), &folder) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(other).path()).constData(), &otherFolder) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    return folder.st_dev == otherFolder.st_dev && folder.st_ino == otherFolder.st_ino;
}

// A master named by a sheet file is looked up beside it only: a plain file name, no path in it.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}

QString signalTypeText(int type)
{
    return type == 1   ? QStringLiteral("Power")
           : type == 2 ? QStringLiteral("Ground")
                       : QStringLiteral("Signal");
}

int signalTypeCode(QStringView v)
{
    return is(v, u"Power") ? 1 : is(v, u"Ground") ? 2 : 0;
}

// The names a signal and a component are filed under are written for their own.
using SignalField = Field<SDSignal>;
constexpr SignalField signalFields[] = {
    SignalField::of(u"name", &SDSignal::name).writtenApart(),
    SignalField::of(u"type", &SDSignal::type).coded(signalTypeCode, signalTypeText),
};

using SignalCompField = Field<SDSignalComp>;
constexpr SignalCompField signalCompFields[] = {
    SignalCompField::of(u"reference", &SDSignalComp::reference, FieldKind::SharedText).writtenApart(),
    SignalCompField::of(u"partname", &SDSignalComp::partName, FieldKind::SharedText),
};

// A pin of a signal's component, and of a component's page entry.
struct SignalPin
{
    QString pinnr;
    QString pinname;
};
using SignalPinField = Field<SignalPin>;
constexpr SignalPinField signalPinFields[] = {
    SignalPinField::of(u"pinnr", &SignalPin::pinnr, FieldKind::SharedText),
    SignalPinField::of(u"pinname", &SignalPin::pinname, FieldKind::SharedText),
};

// The position is written apart, as "x y".
using CompPageField = Field<SDCompPage>;
constexpr CompPageField compPageFields[] = {
    CompPageField::of(u"reference", &SDCompPage::reference).writtenApart(),
    CompPageField::of(u"pagenr", &SDCompPage::pagenr),
    CompPageField::of(u"scmid", &SDCompPage::scmid),
};

struct PagePin
{
    int pinnr = 0;
    QString label;
};
using PagePinField = Field<PagePin>;
constexpr PagePinField pagePinFields[] = {
    PagePinField::of(u"pinnr", &PagePin::pinnr),
    PagePinField::of(u"label", &PagePin::label, FieldKind::SharedText),
};

// The name is written as the key the entry is filed under.
using NetPageField = Field<SDNetPage>;
constexpr NetPageField netPageFields[] = {
    NetPageField::of(u"name", &SDNetPage::name).writtenApart(),
};

struct Placement
{
    int scmid = 0;
    int sheetnr = 0;
};
using PlacementField = Field<Placement>;
constexpr PlacementField placementFields[] = {
    PlacementField::of(u"scmid", &Placement::scmid),
    PlacementField::of(u"sheetnr", &Placement::sheetnr),
};

bool isSafeSignal(const QString &name, const SDSignal &signal)
{
    if (!isSafeText(name))
        return false;
    for (auto comp = signal.comps.cbegin(); comp != signal.comps.cend(); ++comp) {
        if (!isSafeText(comp.key()))
            return false;
        for (auto pin = comp->pins.cbegin(); pin != comp->pins.cend(); ++pin) {
            if (!isSafeText(pin.key()))
                return false;
        }
    }
    return true;
}

void writeSignal(QXmlStreamWriter &xml, const QString &name, const SDSignal &signal)
{
    startElement(xml, QStringLiteral("signal"));
    attrText(xml, QStringLiteral("name"), name);
    writeAttributes(xml, signal, signalFields);
    for (auto comp = signal.comps.cbegin(); comp != signal.comps.cend(); ++comp) {
        startElement(xml, QStringLiteral("comp"));
        attrText(xml, QStringLiteral("reference"), comp.key());
        writeAttributes(xml, *comp, signalCompFields);
        for (auto pin = comp->pins.cbegin(); pin != comp->pins.cend(); ++pin)
            writeElement(xml, QStringLiteral("pin"), SignalPin{pin.key(), pin.value()}, signalPinFields);
        endElement(xml);
    }
    endElement(xml);
}

// Whether an element under a master's root stands after the instance data: a list or the rules, which a
// master holds after its sheets and instance data.
bool standsAfterInstanceData(QStringView element)
{
    for (const QStringView later :
         {u"signallist", u"comppages", u"netpages", u"designrules", u"clearancematrix", u"netgrouptable"}) {
        if (element == later)
            return true;
    }
    return false;
}

} // namespace

QString SDSchematic::sheetFileName(const QString &masterPath, int sheetNr)
{
    // A master reached through links has its sheet files beside the file at their end, where a save writes
    // them.
    QString master = masterPath;
    if (sdsave::followLinks(master) != 0)
        master = masterPath;
    return QStringLiteral("%1/sht%2.xml").arg(QFileInfo(master).path()).arg(sheetNr, 3, 10, QLatin1Char('0'));
}

bool SDSchematic::writeXml(const QString &path, const QString &designName, bool inlineSheets,
                           const SDProgress &progress, QString *error)
{
    // The master is written at the end of its links, which stay; its sheet files beside it. A loop of links
    // is refused with the system's reason.
    QString master = path;
    const int loop = sdsave::followLinks(master);
    // The reason of a failure; a sheet file's is led by its name.
    QString reason = loop ? qt_error_string(loop) : QString();
    const auto fail = [&](const QString &file) {
        if (error)
            *error = file == path || file == master
                         ? reason
                         : QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), reason);
        return false;
    };
    const int total = int(sheetNumbers.size());
    int done = -1;
    report(progress, done, total);
    if (loop)
        return fail(path);
    // One save of the folder's files at a time: two saves of one design would write the same pending files.
    const sdsave::HeldLock saving = sdsave::HeldLock::onFolder(QFileInfo(master).path(), false);
    // A save stopped part way is finished first, so that no stale switch replaces what is written now. One
    // that cannot be finished holds the only whole design there is: nothing is written over it; nor beside a
    // record that could not be removed, which would complete this save's files with that save's.
    const sdsave::SwitchState left = sdsave::finishSwitch(master);
    if (!left.mayWrite()) {
        if (error)
            *error = QCoreApplication::translate("SDSchematic",
                                                 "%1: an earlier save could not be finished: %2; nothing was "
                                                 "written")
                         .arg(QFileInfo(path).fileName(), left.isWhole() ? left.recordLeft : left.unfinished);
        return false;
    }
    // Sheet files and the master are written under temporary names and switched over together, the master
    // last: a save stopped at any moment leaves the earlier design or the new one whole. Sheet 0 stands in
    // the master, since fetching sheet 0 reads the master.
    const bool sheetFiles = !inlineSheets && !sheets.isEmpty();
    QList<int> fileSheets = sheets.keys();
    std::sort(fileSheets.begin(), fileSheets.end());
    fileSheets.removeAll(0);
    // A sheet file that is a link (a sheet shared with another file) is written at the end of its links, as
    // the master is; the set stays in one folder, so a link that leads out of it is refused.
    QStringList switched;
    for (int number : std::as_const(fileSheets)) {
        if (!sheetFiles)
            break;
        const QString sheetFile = sheetFileName(master, number);
        QString end = sheetFile;
        if (const int code = sdsave::followLinks(end)) {
            reason = qt_error_string(code);
            return fail(sheetFile);
        }
        if (end != sheetFile && !inFolderOf(end, master, reason)) {
            if (reason.isEmpty())
                reason = QCoreApplication::translate(
                             "SDSchematic", "it is a link into another folder (%1), and the files of "
                                            "a design kept in sheet files stay in one folder")
                             .arg(end);
            return fail(sheetFile);
        }
        switched.append(end);
    }
    switched.append(master);
    // A folder in a file's place or a read-only file is refused in either layout, before anything is
    // written; a folder is named as such whatever the user's rights on it.
    for (const QString &file : sheetFiles ? std::as_const(switched) : QStringList{master}) {
        const int refused = QFileInfo(file).isDir() ? EISDIR : !sdsave::mayReplace(file) ? EACCES : 0;
        if (refused) {
            reason = qt_error_string(refused);
            return fail(file);
        }
    }
    // The files a sheet-file save puts beside the master take its name with an ending; a name too long
    // for them is told as the master's own.
    if (sheetFiles && !sdsave::fitsSwitch(master)) {
        if (error)
            *error = QCoreApplication::translate("SDSchematic",
                                                 "%1: the name is too long for a design kept in sheet files")
                         .arg(QFileInfo(master).fileName());
        return false;
    }

    // Each file written keeps the permissions of the file it replaces in the end.
    bool complete = true;
    sdsave::SaveFile masterFile(sheetFiles ? sdsave::pendingName(master) : master,
                                sheetFiles ? master : QString());
    if (masterFile.open(QIODevice::WriteOnly)) {
        const QString masterName = QFileInfo(path).fileName();
        report(progress, done, total, masterName);
        complete = saveDocument(masterFile, reason, [&](QXmlStreamWriter &xml) {
            xml.writeStartElement(QStringLiteral("SDSCM"));
            attrText(xml, QStringLiteral("name"),
                     designName.isEmpty() ? QFileInfo(path).baseName() : designName);
            attrInt(xml, QStringLiteral("sheetcount"), int(sheets.size()));
            xml.writeAttribute(QStringLiteral("schematictype"), schematicTypeWord(schematicType));
            // The sheets listed, and every sheet held that the list lacks (sheet 0 stands in the master): a
            // sheet left out of the list would not be fetched from its file again.
            QList<int> numbers = sheetNumbers;
            if (numbers.isEmpty()) {
                numbers = sortedKeys(sheets);
            } else {
                const qsizetype listed = numbers.size();
                for (const int number : sortedKeys(sheets)) {
                    if (number != 0 && !numbers.contains(number))
                        numbers.append(number);
                }
                if (numbers.size() > listed)
                    std::sort(numbers.begin(), numbers.end());
            }
            xml.writeAttribute(QStringLiteral("sheets"), sheetList(numbers));
            // Cells in the order of the names they are written under, one a name: cells whose names differ
            // only by case or by characters XML cannot carry read back as one, the last of them.
            QMap<QString, const SDLibCell *> writtenCells;
            forEachSorted(cells, [&](const SDLibCell &cell) {
                writtenCells.insert(safeText(cell.name.toUpper()), &cell);
            });
            for (const SDLibCell *cell : std::as_const(writtenCells)) {
                writeLib(xml, *cell);
                passOnWritten();
            }
            if (inlineSheets) {
                // Each sheet's text is made on a thread of its own; the file gets them in sheet order.
                QList<const SDSheet *> sorted;
                sorted.reserve(sheets.size());
                forEachSorted(sheets, [&](const SDSheet &sheet) { sorted.append(&sheet); });
                writeApart(
                    xml, QStringLiteral("CIR"), 1, sorted.size(), readThreads(),
                    [&sorted](QXmlStreamWriter &writer, qsizetype i) { writeCir(writer, *sorted.at(i)); },
                    [&](qsizetype) { report(progress, done, total); });
            } else if (sheets.contains(0)) {
                writeCir(xml, *sheets.constFind(0));
            }
            if (!instance.isEmpty())
                instance.writeXml(xml);
            writeSignalList(xml);
            writePageIndexes(xml);
            writeDesignRules(xml);
            if (clearanceMatrix)
                clearanceMatrix->writeXml(xml);
            if (netGroupColors)
                netGroupColors->writeXml(xml);
            xml.writeEndElement();
        });
        done = 1;
        report(progress, done, total);
    } else {
        reason = masterFile.errorString();
        complete = false;
    }

    if (!sheetFiles)
        return complete ? true : fail(path);
    done = std::max(done, 0);
    QString failedFile = path;
    for (qsizetype i = 0; i < fileSheets.size(); ++i) {
        if (!complete)
            break;
        const int number = fileSheets.at(i);
        const QString fileName = sheetFileName(master, number);
        report(progress, done, total, QFileInfo(fileName).fileName());
        // A sheet file new to the design takes the master's permissions.
        const QString &written = switched.at(i);
        sdsave::SaveFile file(sdsave::pendingName(written), QFileInfo::exists(written) ? written : master);
        if (file.open(QIODevice::WriteOnly)) {
            const SDSheet &sheet = *sheets.constFind(number);
            complete = saveDocument(file, reason, [&](QXmlStreamWriter &xml) { writeCir(xml, sheet); });
        } else {
            reason = file.errorString();
            complete = false;
        }
        if (!complete)
            failedFile = fileName;
        report(progress, ++done, total);
    }
    if (!complete) {
        sdsave::discardPending(switched);
        return fail(failedFile);
    }
    return sdsave::switchFiles(switched, error);
}

int SDSchematic::readXml(QString &path, const SDProgress &progress, int sheetNr, bool clear)
{
    readDiagnostics.clear();
    readErrorFile.clear();
    readErrorLine = 0;
    readErrorMessage.clear();
    readErrorSheet = -1;
    readErrorElement.clear();
    instanceReadWhole = true;
    unfinishedSave.clear();
    saveRecordUnreadable = false;
    switchLeft = {};
    // The lock an unfinished switch is read under is held while this read lasts, no longer.
    const auto releaseSwitch = qScopeGuard([this] { switchLeft.lock.release(); });
    if (clear) {
        cells.clear();
        sheets.clear();
    }
    report(progress, -1, -1);
    // A sheet file opened directly stands for its set: its master's switch covers it too.
    const QString master = masterOfSet(path);
    if (sheetNr != 0) {
        if (finishSwitch(master, false))
            readSheetFile(path, sheetNr);
        loaded = false;
        return finishRead(sheetNr);
    }

    // A sheet file opened directly is read with its master, two files of the set: no save switches the set
    // between the two reads.
    sdsave::HeldLock setRead;
    if (master != path) {
        QString end = master;
        if (sdsave::followLinks(end) == 0)
            setRead = sdsave::HeldLock::onFolder(QFileInfo(end).path(), true);
    }
    if (!finishSwitch(master, true)) {
        path = master;
        return 0;
    }
    if (!rootAccepted(readFrom(path), {u"SDSCM", u"CIR"}))
        return 0;
    QList<SDProgressStep> given;
    switch (readSheetsApart(path, progress, given)) {
    case ReadWay::Read:
        return finishMasterRead(path, true);
    case ReadWay::FileChanged:
        return fileChanged(path);
    case ReadWay::NotTaken:
        break;
    }
    const SDProgress rest = given.isEmpty() ? progress : passOn(progress, given);
    if (holdsNothing()) {
        // The plain form read without the stream reader; anything else, or a file that turns out not to be
        // plain part way, is read again with it.
        QList<SDProgressStep> plainGiven;
        int shown = 0;
        switch (readPlainInOnePass(path, rest, plainGiven, shown)) {
        case ReadWay::Read:
            return shown;
        case ReadWay::FileChanged:
            return fileChanged(path);
        case ReadWay::NotTaken:
            break;
        }
        if (!plainGiven.isEmpty())
            return readInOnePass(path, passOn(rest, plainGiven));
    }
    return readInOnePass(path, rest);
}

bool SDSchematic::finishSwitch(const QString &master, bool masterRead)
{
    // A lock held from an earlier finish is given up before the next is waited for.
    switchLeft = {};
    switchLeft = sdsave::finishSwitch(master);
    unfinishedSave = switchLeft.unfinished;
    if (switchLeft.recordUnreadable) {
        saveRecordUnreadable = true;
        addReadProblem(master, 0,
                       QStringLiteral("the last save was not finished and its record cannot be read: %1")
                           .arg(unfinishedSave));
        return false;
    }
    if (masterRead && !unfinishedSave.isEmpty())
        addReadProblem(master, 0,
                       QStringLiteral("the last save was not finished: %1; the design is read as that save "
                                      "wrote it")
                           .arg(unfinishedSave),
                       SDDiagnostic::Warning);
    return true;
}

QString SDSchematic::masterOfSet(const QString &path)
{
    static const QRegularExpression sheetFile(QStringLiteral("^sht[0-9]{3,}\\.xml$"));
    if (!sheetFile.match(QFileInfo(path).fileName()).hasMatch())
        return path;
    // The root names the master; a sheet file new to a switch left unfinished has only its pending file.
    for (const QString &file : {path, sdsave::pendingName(path)}) {
        QFile sheet(file);
        if (!sheet.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&sheet);
        if (!xml.readNextStartElement() || xml.name() != u"CIR")
            return path;
        const QString masterName = xml.attributes().value(QLatin1String("name")).toString();
        return isPlainFileName(masterName)
                   ? QStringLiteral("%1/%2.xml").arg(QFileInfo(path).absolutePath(), masterName)
                   : path;
    }
    return path;
}

bool SDSchematic::rootAccepted(const QString &path, std::initializer_list<QStringView> roots)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the reader says why
    const FileRoot root = findRoot(file.handle());
    for (const QStringView accepted : roots) {
        if (root.name == accepted)
            return true;
    }
    if (!root.error.isEmpty())
        recordReadError(path, root.line, root.error);
    else
        addReadProblem(path, root.line,
                       QStringLiteral("no schematic file: its root is not \"%1\"").arg(*roots.begin()));
    return false;
}

int SDSchematic::fileChanged(const QString &file)
{
    recordReadError(file, 0, fileChangedMessage());
    return 0;
}

bool SDSchematic::holdsNothing() const
{
    return cells.isEmpty() && sheets.isEmpty() && compPages.isEmpty() && netPages.isEmpty() &&
           signalsById.isEmpty() && signalsByName.isEmpty() && !clearanceMatrix && !netGroupColors &&
           !designRules && sheetNumbers.isEmpty() && instance.isEmpty();
}

void SDSchematic::forgetRead(const QString &savedName, int savedSheetCount, const SDInstance &savedInstance)
{
    cells.clear();
    sheets.clear();
    compPages.clear();
    netPages.clear();
    deleteSignals();
    clearanceMatrix.reset();
    netGroupColors.reset();
    designRules.reset();
    sheetNumbers.clear();
    readErrorSheet = -1;
    readErrorElement.clear();
    instanceReadWhole = true;
    instance = savedInstance;
    name = savedName;
    sheetCount = savedSheetCount;
}

SDSchematic::ReadWay SDSchematic::readPlainInOnePass(const QString &path, const SDProgress &reportTo,
                                                     QList<SDProgressStep> &given, int &shown)
{
    // With the switch off every file goes through the stream reader, masters too.
    if (!ownReading())
        return ReadWay::NotTaken;
    QFile file(readFrom(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return ReadWay::NotTaken;
    FileBytes bytes(file);
    readStep(path, ReadStep::BytesTaken);
    const auto notTaken = [&] { return bytes.changed() ? ReadWay::FileChanged : ReadWay::NotTaken; };
    if (!bytes.data())
        return notTaken();
    TextPool pool;
    XmlReader xml(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    if (bytes.isMapped())
        xml.releaseReadPages();
    toFirstStartTag(xml);
    // Sheet files opened directly and files that are no schematic file go the usual way; the encoding of the
    // whole file is looked at only for a master.
    if (!xml.isStartElement() || !is(xml.name(), u"SDSCM") ||
        !isUtf8(bytes.data(), bytes.size(), 0, bytes.size()))
        return notTaken();
    const SDProgress progress = keepingReports(reportTo, given);
    const QString savedName = name;
    const int savedSheetCount = sheetCount;
    const SDInstance savedInstance = instance;
    const int total = readRootAttributes(xml, path, progress);
    readRootElements(xml, total, progress);
    if (xml.refused() || bytes.changed()) {
        forgetRead(savedName, savedSheetCount, savedInstance);
        return notTaken();
    }
    bytes.release();
    file.close();
    shown = finishMasterRead(path);
    return ReadWay::Read;
}

SDProgress SDSchematic::keepingReports(const SDProgress &reportTo, QList<SDProgressStep> &given)
{
    if (!reportTo)
        return {};
    return [reportTo, &given](int done, int total, const QString &fileName) {
        given.append({done, total, fileName});
        reportTo(done, total, fileName);
    };
}

// A read given up after some reports: the same reports made again are left out, so the caller sees each once.
SDProgress SDSchematic::passOn(const SDProgress &progress, const QList<SDProgressStep> &given)
{
    return [progress, given, at = qsizetype(0)](int done, int total, const QString &file) mutable {
        if (at >= 0 && at < given.size() && given.at(at) == SDProgressStep{done, total, file}) {
            ++at;
            return;
        }
        at = -1;
        progress(done, total, file);
    };
}

int SDSchematic::readInOnePass(QString &path, const SDProgress &progress)
{
    TextPool pool;
    // The file read: the master's own, or where a save's switch left unfinished has put its content.
    QString source = readFrom(path);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        addReadProblem(source, 0, file.errorString());
        return finishRead(0);
    }
    FileStamp stamp = FileStamp::of(file.handle());
    const bool heldNothing = holdsNothing();
    const QString savedName = name;
    const int savedSheetCount = sheetCount;
    const SDInstance savedInstance = instance;
    QXmlStreamReader reader(&file);
    XmlReader xml(reader);
    toFirstStartTag(xml);

    int showSheet = 0;
    if (xml.isStartElement() && is(xml.name(), u"CIR")) {
        // A sheet file opened directly: read its master, then this sheet.
        loaded = false;
        QString masterName;
        forEachAttribute(xml, [&](QStringView n, QStringView v) {
            if (v.isEmpty())
                return;
            if (is(n, u"name"))
                masterName = v.toString();
            else if (is(n, u"sheetnr"))
                showSheet = toInt(v);
            else if (is(n, u"schematictype") && is(v, u"DesignGateWay"))
                schematicType = DesignGateway;
        });
        file.close();
        if (!isPlainFileName(masterName)) {
            addReadProblem(
                path, xml.lineNumber(),
                QStringLiteral("the sheet file names no master beside it: \"%1\"").arg(masterName));
            return 0;
        }
        path = QStringLiteral("%1/%2.xml").arg(QFileInfo(path).absolutePath(), masterName);
        // The open finished the master's switch already, unless the sheet file named another.
        if (path != switchLeft.given && !finishSwitch(path, true))
            return 0;
        source = readFrom(path);
        if (!rootAccepted(source, {u"SDSCM"}))
            return 0;
        file.setFileName(source);
        if (!file.open(QIODevice::ReadOnly)) {
            addReadProblem(source, 0, file.errorString());
            return 0;
        }
        stamp = FileStamp::of(file.handle());
        reader.setDevice(&file);
        toFirstStartTag(xml);
    }
    if (!xml.isStartElement() || !is(xml.name(), u"SDSCM")) {
        if (xml.hasError())
            recordReadError(source, reader);
        else
            addReadProblem(source, xml.lineNumber(),
                           QStringLiteral("no schematic file: its root is not \"SDSCM\""));
        return 0;
    }

    const int total = readRootAttributes(xml, path, progress);
    readRootElements(xml, total, progress);
    if (FileStamp::of(file.handle()) != stamp) {
        // What was read may be anything; a design that held nothing is left so.
        if (heldNothing)
            forgetRead(savedName, savedSheetCount, savedInstance);
        return fileChanged(source);
    }
    if (xml.hasError())
        recordReadError(source, reader);
    file.close();

    if (showSheet != 0) {
        // The sheet file lies beside its master; the design keeps its master's name.
        readSheetFile(path, showSheet);
        return showSheet;
    }
    return finishMasterRead(path);
}

int SDSchematic::readRootAttributes(XmlReader &xml, const QString &path, const SDProgress &progress)
{
    bool hasSheetList = false;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (v.isEmpty())
            return;
        if (is(n, u"sheetcount")) {
            sheetCount = toInt(v);
        } else if (is(n, u"sheets")) {
            hasSheetList = true;
            if (v.contains(QLatin1Char(','))) {
                for (QStringView part : v.split(QLatin1Char(',')))
                    sheetNumbers.append(toInt(part));
                std::sort(sheetNumbers.begin(), sheetNumbers.end());
            } else {
                sheetNumbers.append(toInt(v));
            }
        } else if (is(n, u"name")) {
            name = v.toString();
        } else if (is(n, u"schematictype")) {
            // The type written is read back, so that a design saved again keeps it; another word leaves it.
            if (is(v, u"DesignGateWay"))
                schematicType = DesignGateway;
            else if (is(v, u"VuvareDerizuva"))
                schematicType = VuvareDerizuva;
        }
    });
    // The total is the root's sheet count, whichever order the attributes stand in.
    const int total = hasSheetList ? sheetCount : -1;
    if (hasSheetList)
        report(progress, -1, total, QFileInfo(path).fileName());
    return total;
}

void SDSchematic::noteCutShort(const XmlReader &xml, QStringView element)
{
    if (xml.hasError() && readErrorElement.isEmpty())
        readErrorElement = element.toString();
}

bool SDSchematic::readRootElements(XmlReader &xml, int total, const SDProgress &progress,
                                   const std::function<bool(qsizetype)> &standIn)
{
    // The instance data are whole once read to their end or passed, and so they are in a file read to its
    // end.
    instanceReadWhole = false;
    // Elements of other names are not skipped: their content is read as if it stood under the root.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView element = xml.name();
        if (!instanceReadWhole && standsAfterInstanceData(element))
            instanceReadWhole = true;
        if (is(element, u"LIB")) {
            SDLibCell cell;
            readLib(xml, cell);
            noteCutShort(xml, u"LIB");
            const QString key = cell.name;
            cells.emplace(key, std::move(cell));
        } else if (is(element, u"CIR")) {
            if (standIn) {
                if (!standIn(standInIndex(xml.attribute(u"span"))))
                    return false;
                toEndTag(xml);
                continue;
            }
            SDSheet sheet;
            readCir(xml, sheet);
            noteCutShort(xml, u"CIR");
            if (!sheet.name.isEmpty()) {
                const int number = sheet.sheetnr;
                if (xml.hasError() && readErrorSheet < 0)
                    readErrorSheet = number;
                sheets.emplace(number, std::move(sheet));
                report(progress, number, total);
            }
        } else if (is(element, u"SDInstance")) {
            instance.readXml(xml);
            noteCutShort(xml, u"SDInstance");
            instanceReadWhole = !xml.hasError();
        } else if (is(element, u"signallist")) {
            readSignalList(xml);
            noteCutShort(xml, u"signallist");
        } else if (is(element, u"comppages")) {
            readCompPages(xml);
            noteCutShort(xml, u"comppages");
        } else if (is(element, u"netpages")) {
            readNetPages(xml);
            noteCutShort(xml, u"netpages");
        } else if (is(element, u"clearancematrix")) {
            clearanceMatrix.renew()->readXml(xml);
            noteCutShort(xml, u"clearancematrix");
        } else if (is(element, u"netgrouptable")) {
            netGroupColors.renew()->readXml(xml);
            noteCutShort(xml, u"netgrouptable");
        } else if (is(element, u"designrules")) {
            readDesignRules(xml);
            noteCutShort(xml, u"designrules");
        }
    }
    if (!xml.hasError())
        instanceReadWhole = true;
    return true;
}

int SDSchematic::finishMasterRead(const QString &path, bool signalsSet)
{
    // A master holding sheet 0 inline with the other sheets in their files: those are fetched on demand.
    for (int number : std::as_const(sheetNumbers)) {
        if (!loaded || sheets.isEmpty())
            break;
        if (!sheets.contains(number) && QFileInfo::exists(readFrom(sheetFileName(path, number))))
            loaded = false;
    }
    return finishRead(0, signalsSet);
}

int SDSchematic::finishRead(int sheetNr, bool signalsSet)
{
    if (!sheets.isEmpty()) {
        // The sheets' drawing settings, mostly equal, are held once.
        const QList<int> numbers = sortedKeys(sheets);
        const SDLanData first = sheets.constFind(numbers.first())->landata;
        for (qsizetype i = 1; i < numbers.size(); ++i)
            shareEqualTables(sheets.find(numbers.at(i))->landata, first);
        if (!signalsSet)
            assignPinSignals();
    } else {
        loaded = false;
    }
    if (sheetNr != 0)
        return sheetNr;
    return sheetNumbers.isEmpty() ? 0 : sheetNumbers.first();
}

void SDSchematic::readSheetFile(const QString &path, int sheetNr)
{
    const QString fileName = readFrom(sheetFileName(path, sheetNr));
    name = QFileInfo(path).baseName();
    TextPool pool;
    if (sheetNr == 0 && !QFileInfo::exists(fileName)) {
        readMasterSheetZero(path);
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        addReadProblem(fileName, 0, file.errorString(), SDDiagnostic::Warning);
        return;
    }
    // A file of another root is no sheet file, whatever its size: nothing more of it is read.
    const FileRoot root = findRoot(file.handle());
    if (root.name != u"CIR") {
        if (!root.error.isEmpty())
            recordReadError(fileName, root.line, root.error);
        return;
    }
    // The plain form without the stream reader; anything else with it.
    if (ownReading() && file.size() > 0) {
        FileBytes bytes(file);
        readStep(fileName, ReadStep::BytesTaken);
        if (bytes.data()) {
            XmlReader xml(reinterpret_cast<const char *>(bytes.data()), bytes.size());
            SDSheet sheet;
            const bool read = readSheetElement(
                xml, sheet, [&] { return isUtf8(bytes.data(), bytes.size(), 0, bytes.size()); });
            if (bytes.changed()) {
                fileChanged(fileName);
                return;
            }
            if (read && !xml.refused()) {
                if (sheet.sheetnr == sheetNr && !sheet.name.isEmpty())
                    sheets.emplace(sheetNr, std::move(sheet));
                return;
            }
        }
        bytes.release();
        file.seek(0);
    }
    const FileStamp stamp = FileStamp::of(file.handle());
    QXmlStreamReader reader(&file);
    XmlReader xml(reader);
    SDSheet sheet;
    const bool read = readSheetElement(xml, sheet);
    if (FileStamp::of(file.handle()) != stamp) {
        fileChanged(fileName);
        return;
    }
    if (read && sheet.sheetnr == sheetNr && !sheet.name.isEmpty())
        sheets.emplace(sheetNr, std::move(sheet));
    if (xml.hasError())
        recordReadError(fileName, reader);
}

bool SDSchematic::readSheetElement(XmlReader &xml, SDSheet &sheet, const std::function<bool()> &accept)
{
    toFirstStartTag(xml);
    if (!xml.isStartElement() || !is(xml.name(), u"CIR") || (accept && !accept()))
        return false;
    readCir(xml, sheet);
    // The rest of the document, so that a cut-off or ill-formed file is noticed.
    while (!xml.atEnd())
        xml.readNext();
    return true;
}

void SDSchematic::readMasterSheetZero(const QString &path)
{
    // A sheet-file save keeps sheet 0 in the master (fetching sheet 0 reads the master).
    TextPool pool;
    const QString source = readFrom(path);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly) || findRoot(file.handle()).name != u"SDSCM")
        return;
    const FileStamp stamp = FileStamp::of(file.handle());
    QXmlStreamReader reader(&file);
    XmlReader xml(reader);
    toFirstStartTag(xml);
    if (!xml.isStartElement() || !is(xml.name(), u"SDSCM"))
        return;
    SDSheet sheetZero;
    readChildren(xml, [&](QStringView element) {
        if (!is(element, u"CIR") || !sheetZero.name.isEmpty())
            return false;
        SDSheet sheet;
        readCir(xml, sheet);
        if (sheet.sheetnr == 0 && !sheet.name.isEmpty())
            sheetZero = std::move(sheet);
        return true;
    });
    if (FileStamp::of(file.handle()) != stamp) {
        fileChanged(source);
        return;
    }
    if (!sheetZero.name.isEmpty() && !sheets.contains(0))
        sheets.emplace(0, std::move(sheetZero));
    if (xml.hasError())
        recordReadError(source, reader);
}

void SDSchematic::recordReadError(const QString &file, const QXmlStreamReader &xml)
{
    recordReadError(file, xml.lineNumber(), xml.errorString());
}

void SDSchematic::recordReadError(const QString &file, qint64 line, const QString &message)
{
    addReadProblem(file, line, message);
    if (!readErrorMessage.isEmpty())
        return;
    readErrorFile = file;
    readErrorLine = line;
    readErrorMessage = message;
}

void SDSchematic::addReadProblem(const QString &file, qint64 line, const QString &message,
                                 SDDiagnostic::Severity severity)
{
    readDiagnostics.append({file, line, severity, message});
    qCDebug(lcModel).noquote() << file << line << message;
}

void SDSchematic::readDesignRules(XmlReader &xml)
{
    designRules.renew()->readXml(xml);
}

void SDSchematic::writeDesignRules(QXmlStreamWriter &xml) const
{
    if (designRules)
        designRules->writeXml(xml);
}

void SDSchematic::writeSignalList(QXmlStreamWriter &xml) const
{
    startElement(xml, QStringLiteral("signallist"));
    // The names as written are the keys. Signals, references or pin numbers that differ only by characters
    // XML cannot carry are written as one, merged in name order as the netlist reader merges its records: the
    // first keeps its kind and part name, a later pin name holds; no component or pin is lost.
    bool safe = true;
    for (auto it = signalsByName.cbegin(); safe && it != signalsByName.cend(); ++it)
        safe = isSafeSignal(it.key(), *it.value());
    if (safe) {
        for (auto it = signalsByName.cbegin(); it != signalsByName.cend(); ++it) {
            writeSignal(xml, it.key(), *it.value());
            passOnWritten();
        }
    } else {
        QMap<QString, SDSignal> written;
        for (auto it = signalsByName.cbegin(); it != signalsByName.cend(); ++it) {
            const QString signalName = safeText(it.key());
            auto to = written.find(signalName);
            if (to == written.end()) {
                to = written.insert(signalName, SDSignal());
                to->name = signalName;
                to->type = it.value()->type;
            }
            for (auto comp = it.value()->comps.cbegin(); comp != it.value()->comps.cend(); ++comp) {
                const QString reference = safeText(comp.key());
                auto into = to->comps.find(reference);
                if (into == to->comps.end()) {
                    into = to->comps.insert(reference, SDSignalComp());
                    into->reference = reference;
                    into->partName = comp->partName;
                }
                for (auto pin = comp->pins.cbegin(); pin != comp->pins.cend(); ++pin)
                    into->pins.insert(safeText(pin.key()), pin.value());
            }
        }
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            writeSignal(xml, it.key(), it.value());
            passOnWritten();
        }
    }
    endElement(xml);
}

void SDSchematic::readSignalList(XmlReader &xml)
{
    // Ids run 1, 2, 3 ... in file order. A further list goes on after the highest id held, so no signal
    // loses its id (and no pin or net is left with the id of a signal that is gone).
    int id = signalsById.isEmpty() ? 0 : signalsById.lastKey();
    // A signal's components and a component's pins as read, a later one of a key replacing an earlier one,
    // each made into one list of their number at the end (in n log n steps, whatever the order).
    QVarLengthArray<std::pair<QString, SDSignalComp>, 16> comps;
    QVarLengthArray<std::pair<QString, QString>, 16> pins;
    readEach(xml, u"signal", [&] {
        auto *signal = new SDSignal;
        readStartTag(xml, *signal, signalFields);
        comps.clear();
        readEach(xml, u"comp", [&] {
            SDSignalComp comp;
            readStartTag(xml, comp, signalCompFields);
            pins.clear();
            readEach(xml, u"pin", [&] {
                SignalPin pin;
                readElement(xml, pin, signalPinFields);
                pins.append({std::move(pin.pinnr), std::move(pin.pinname)});
            });
            comp.pins.assign(pins);
            QString reference = comp.reference;
            comps.append({std::move(reference), std::move(comp)});
        });
        signal->comps.assign(comps);
        signalsByName.insert(signal->name, signal);
        signalsById.insert(++id, signal);
    });
}

void SDSchematic::writePageIndexes(QXmlStreamWriter &xml) const
{
    // Entries without pins are left out; an index of none of them is no index at all, as it reads back.
    const bool anyCompPage = std::any_of(compPages.cbegin(), compPages.cend(),
                                         [](const SDCompPage &page) { return !page.pins.isEmpty(); });
    if (anyCompPage) {
        startElement(xml, QStringLiteral("comppages"));
        QStringList references = compPages.uniqueKeys();
        std::sort(references.begin(), references.end());
        for (const QString &reference : references) {
            // Under one reference the multi-hash gives the most recently added entry first; written oldest
            // first, the entries read back in the order they were added, save after save.
            QVarLengthArray<const SDCompPage *, 4> entries;
            for (auto it = compPages.constFind(reference); it != compPages.cend() && it.key() == reference;
                 ++it)
                entries.append(&it.value());
            for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
                const SDCompPage &page = **entry;
                if (page.pins.isEmpty())
                    continue;
                startElement(xml, QStringLiteral("comp"));
                attrText(xml, QStringLiteral("reference"), reference);
                writeAttributes(xml, page, compPageFields);
                xml.writeAttribute(QStringLiteral("pos"), QString::number(page.x, 'f', 3) + QLatin1Char(' ') +
                                                              QString::number(page.y, 'f', 3));
                for (auto pin = page.pins.cbegin(); pin != page.pins.cend(); ++pin)
                    writeElement(xml, QStringLiteral("pin"), PagePin{pin.key(), pin.value()}, pagePinFields);
                endElement(xml);
                passOnWritten();
            }
        }
        endElement(xml);
    }
    if (!netPages.isEmpty()) {
        startElement(xml, QStringLiteral("netpages"));
        QStringList netNames = netPages.keys();
        std::sort(netNames.begin(), netNames.end());
        for (const QString &netName : netNames) {
            const SDNetPage &net = *netPages.constFind(netName);
            startElement(xml, QStringLiteral("net"));
            attrText(xml, QStringLiteral("name"), netName); // the key the entry is filed under
            startElement(xml, QStringLiteral("pages"));
            QList<std::pair<int, int>> placements;
            placements.reserve(net.pages.size());
            for (auto it = net.pages.cbegin(); it != net.pages.cend(); ++it)
                placements.append({it.key(), it.value()});
            std::sort(placements.begin(), placements.end());
            for (const auto &placement : placements)
                writeElement(xml, QStringLiteral("page"), Placement{placement.first, placement.second},
                             placementFields);
            endElement(xml);
            endElement(xml);
            passOnWritten();
        }
        endElement(xml);
    }
}

void SDSchematic::readCompPages(XmlReader &xml)
{
    readEach(xml, u"comp", [&] {
        SDCompPage page;
        readStartTag(xml, page, compPageFields);
        const QStringView pos = xml.attribute(u"pos");
        const qsizetype blank = pos.indexOf(QLatin1Char(' '));
        page.x = toReal(blank < 0 ? pos : pos.left(blank));
        page.y = blank < 0 ? 0.0 : toReal(pos.mid(blank + 1));
        // The pins as read, a later one of a number replacing an earlier one, made into one list at the end.
        QVarLengthArray<std::pair<int, QString>, 8> pins;
        readEach(xml, u"pin", [&] {
            PagePin pin;
            readElement(xml, pin, pagePinFields);
            pins.append({pin.pinnr, std::move(pin.label)});
        });
        page.pins.assign(pins);
        if (!page.reference.isEmpty()) {
            const QString reference = page.reference;
            compPages.emplace(reference, std::move(page));
        }
    });
}

void SDSchematic::readNetPages(XmlReader &xml)
{
    readEach(xml, u"net", [&] {
        SDNetPage net;
        readStartTag(xml, net, netPageFields);
        readEach(xml, u"pages", [&] {
            readEach(xml, u"page", [&] {
                Placement placement;
                readElement(xml, placement, placementFields);
                net.addPage(placement.scmid, placement.sheetnr);
            });
        });
        const QString key = net.name;
        netPages.emplace(key, std::move(net));
    });
}
