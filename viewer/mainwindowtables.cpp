// The component and net tables of the whole design, the one-pin-nets report and the two browsers that show
// the tables.
#include "model/sdschematic.h"
#include "model/sdsortedkeys.h"
#include "peer/scmpcbswitch.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgcomponents.h"
#include "viewer/dialogs/dlgnets.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSet>

#include <cmath>

namespace {

// How near a pin must lie to a wire's "T" vertex to be on the net.
constexpr double pinReach = 0.01;

// The cursor shown while a table is built, restored on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void MainWindow::connectReports()
{
    connect(componentListAction, &QAction::triggered, this, &MainWindow::componentBrowser,
            Qt::UniqueConnection);
    connect(netListAction, &QAction::triggered, this, &MainWindow::netBrowser, Qt::UniqueConnection);
    connect(onePinNetsAction, &QAction::triggered, this, &MainWindow::onePinNetsReport, Qt::UniqueConnection);
    // The browsers and the report window close with the main window.
    connect(this, &MainWindow::closeAll, this, [this] {
        if (compListWindow)
            compListWindow->close();
        if (netListWindow)
            netListWindow->close();
        if (reportWindow)
            reportWindow->close();
    });
}

void MainWindow::forEachDesignSheet(const std::function<void(const SDSheet &)> &visit)
{
    const SDSchematic *design = currentDesignObject();
    if (!design)
        return;
    if (design->loaded) {
        for (const int number : sortedKeys(design->sheets))
            visit(*design->sheets.constFind(number));
        return;
    }
    // Sheets are otherwise read from their files only when shown: every one is read into a design of its
    // own for the table. The list is a copy, so nothing done meanwhile can change it under the loop.
    SDSchematic sheetFiles;
    const QStringList numbers = sheetNumbers;
    for (const QString &number : numbers) {
        QString path = currentFile;
        sheetFiles.readXml(path, SDProgress(), number.toInt(), false);
    }
    for (const int number : sortedKeys(sheetFiles.sheets))
        visit(*sheetFiles.sheets.constFind(number));
}

void MainWindow::buildComponentTable(ComponentTable &table)
{
    WaitCursor cursor;
    // Positions already held are used as they are; otherwise the layout viewer is asked, and the wait for
    // its answer is bounded.
    if (pcbSwitch->clientState() && compPositions.isEmpty()) {
        QPointer<MainWindow> self(this);
        fetchCompPositions();
        if (!self)
            return;
    }
    const QString referenceName = QStringLiteral("reference");
    const QString missing = QStringLiteral("-");
    const QStringList attributes = appConfig.compAttribs;
    forEachDesignSheet([&](const SDSheet &sheet) {
        const QString page = QString::number(sheet.sheetnr);
        for (const int id : sortedKeys(sheet.components)) {
            const SDComponent &component = *sheet.components.constFind(id);
            const QString reference = getReference(component.properties);
            if (reference.isEmpty() || table.contains(reference))
                continue;
            ComponentRow row;
            row.reference = reference;
            row.page = page;
            row.symbolName = component.filename;
            for (const QString &attribute : attributes) {
                if (attribute == appConfig.scmPageAttr) {
                    row.values.insert(attribute, row.page);
                } else if (attribute == appConfig.scmSymbolNameAttr) {
                    row.values.insert(attribute, row.symbolName);
                } else if (attribute == appConfig.pcbCoordinateAttr) {
                    const auto position = compPositions.constFind(reference);
                    if (position != compPositions.cend())
                        row.values.insert(attribute, QStringLiteral("%1 %2")
                                                         .arg(position->second.x(), 0, 'f', 2)
                                                         .arg(position->second.y(), 0, 'f', 2));
                } else if (attribute == appConfig.pcbSideAttr) {
                    const auto position = compPositions.constFind(reference);
                    if (position != compPositions.cend())
                        row.values.insert(attribute,
                                          position->first ? QStringLiteral("TOP") : QStringLiteral("BOTTOM"));
                } else {
                    const QString value = getProperty(component.properties, attribute);
                    row.values.insert(attribute, value.isEmpty() ? missing : value);
                }
            }
            table.insert(reference, row);
        }
    });
}

QString MainWindow::collectNetPins(QMap<QString, QStringList> &pins, const SDNet &net,
                                   const SDSheet &sheet) const
{
    QString partName;
    const QList<int> componentIds = sortedKeys(sheet.components);
    for (const SDWire &wire : net.wires) {
        for (const SDSignalPoint &vertex : wire.signalPoints()) {
            if (vertex.connectinfo != 3)
                continue;
            bool pinFound = false;
            for (const int id : componentIds) {
                const SDComponent &component = *sheet.components.constFind(id);
                for (const SDCompPin &pin : component.pins) {
                    if (!(std::hypot(pin.x - vertex.x, pin.y - vertex.y) < pinReach))
                        continue;
                    if (component.isLabelComponent()) {
                        // A symbol that names the net (the last one met gives the name); the pins of other
                        // components may still be here.
                        partName = getPartName(component.properties);
                        continue;
                    }
                    const QString number = getProperty(pin.properties, QStringLiteral("pinNumber"));
                    const QString reference = getReference(component.properties);
                    if (!number.isEmpty() && !reference.isEmpty())
                        pins[reference].append(number);
                    pinFound = true;
                    break;
                }
                if (pinFound)
                    break;
            }
        }
    }
    return partName;
}

void MainWindow::buildNetTable(NetTable &table)
{
    WaitCursor cursor;
    // A label whose row went under the part name of a net-naming symbol -> that name, so that the later
    // nets of the label join the row there.
    QHash<QString, QString> renamed;
    const auto rowKey = [&renamed](const QString &label) { return renamed.value(label, label); };
    const auto rename = [&renamed](const QString &from, const QString &to) {
        renamed.remove(to);
        for (auto it = renamed.begin(); it != renamed.end(); ++it) {
            if (it.value() == from)
                it.value() = to;
        }
        renamed.insert(from, to);
    };
    const auto rowUnder = [&table](const QString &key) -> NetRow & {
        auto row = table.find(key);
        if (row == table.end()) {
            row = table.insert(key, NetRow());
            row->netLabel = key;
        }
        return *row;
    };
    const QString labelName = QStringLiteral("netLabel");
    forEachDesignSheet([&](const SDSheet &sheet) {
        for (const int id : sortedKeys(sheet.nets)) {
            const SDNet &net = *sheet.nets.constFind(id);
            const QString label = getPropertyText(net, labelName);
            if (label.isEmpty())
                continue;
            const QString key = rowKey(label);
            const auto existing = table.find(key);
            if (existing != table.end()) {
                const QString partName = collectNetPins(existing->pins, net, sheet);
                if (!partName.isEmpty() && partName != key) {
                    const NetRow moved = table.take(key);
                    mergeNetPins(rowUnder(partName), moved.pins);
                    rename(key, partName);
                    if (label != key)
                        rename(label, partName);
                }
            } else {
                QMap<QString, QStringList> pins;
                const QString partName = collectNetPins(pins, net, sheet);
                const QString target = partName.isEmpty() ? key : partName;
                mergeNetPins(rowUnder(target), pins);
                if (target != label)
                    rename(label, target);
            }
        }
    });
}

void MainWindow::onePinNetsReport()
{
    // After the designs were cleared the name stays, but there is nothing to report on.
    if (designName.isEmpty() || !currentDesignObject())
        return;
    NetTable table;
    buildNetTable(table);
    const QString rule(80, QLatin1Char('-'));
    QString text = tr("Nets with only one pin") + QLatin1Char('\n') + rule + QLatin1Char('\n');
    bool found = false;
    for (auto net = table.cbegin(); net != table.cend(); ++net) {
        if (net->pins.size() != 1 || net->pins.first().size() != 1)
            continue;
        text += net.key() + QLatin1Char('\t') + net->pins.firstKey() + QLatin1Char('\t') +
                net->pins.first().first() + QLatin1Char('\n');
        found = true;
    }
    if (!found)
        text += tr("No one pin nets found") + QLatin1Char('\n');
    text += rule + QLatin1Char('\n');

    if (!reportWindow) {
        reportWindow = new TextView;
        reportWindow->setObjectName("reportWindow");
        connect(reportWindow, &TextView::isClosed, this, &MainWindow::textViewWindowClosed);
        // It has no parent: it goes with this window at the latest.
        connect(this, &QObject::destroyed, reportWindow, &QObject::deleteLater);
    }
    reportWindow->setText(text);
    reportWindow->show();
    reportWindow->raise();
}

void MainWindow::textViewWindowClosed()
{
    reportWindow = nullptr;
}

void MainWindow::componentBrowser()
{
    if (designName.isEmpty() || !currentDesignObject())
        return;
    delete compListWindow;
    compListWindow = nullptr;
    if (appConfig.compAttribs.isEmpty()) {
        QMessageBox::warning(this, tr("WARNING"),
                             tr("Component report attributes in configuration is not set!"), QMessageBox::Ok);
        return;
    }
    ComponentTable table;
    QPointer<MainWindow> self(this);
    buildComponentTable(table);
    // The window may have been closed while the table waited for the positions.
    if (!self || peerRepliesClosed)
        return;
    // A window opened while the table was waiting for positions gives way to this one.
    delete compListWindow;
    auto *window = new DlgComponents(table, designName, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    compListWindow = window;
    connect(window, &DlgComponents::isClosed, this, &MainWindow::compListWindowClosed);
    connect(window, &DlgComponents::onSendToLayout, this, &MainWindow::onSendReferenceToPcb);
    connect(window, &DlgComponents::onSendToSchematic, this, &MainWindow::onSendReferenceToScm);
    connect(this, &QObject::destroyed, window, &QObject::deleteLater);
    window->show();
}

void MainWindow::compListWindowClosed()
{
    compListWindow = nullptr;
}

void MainWindow::netBrowser()
{
    if (designName.isEmpty() || !currentDesignObject())
        return;
    delete netListWindow;
    netListWindow = nullptr;
    NetTable table;
    buildNetTable(table);
    auto *window = new DlgNets(table, designName, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    netListWindow = window;
    connect(window, &DlgNets::isClosed, this, &MainWindow::netListWindowClosed);
    connect(this, &QObject::destroyed, window, &QObject::deleteLater);
    window->show();
}

void MainWindow::netListWindowClosed()
{
    netListWindow = nullptr;
}
