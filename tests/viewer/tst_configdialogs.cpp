// The configuration dialog and the net-group colour dialog, run headless through their menu actions: what
// they edit reaches the drawing and the settings file and survives a restart; a failed save is reported.
#include "model/netgroupcolors.h"
#include "model/sdschematic.h"
#include "peer/scmpcbswitch.h"
#include "tests/support/savefaults.h"
#include "viewer/configuration.h"
#include "viewer/dialogs/dlgconfig.h"
#include "viewer/dialogs/dlgnetgrouptable.h"
#include "viewer/mainwindow.h"
#include "viewer/netpathitem.h"
#include "viewer/scmitem.h"
#include "viewer/view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString sampleDir = QStringLiteral(QB_SAMPLE_DIR);

// Answers the modal dialogs that come up, one step per dialog, in order. A step gets the active modal widget
// and returns true when it handled it. A step must not block: it starts nested dialogs through queued calls.
// Whatever is still open after the time limit is rejected, so a test fails instead of hanging.
class ModalScript : public QObject
{
public:
    using Step = std::function<bool(QWidget *)>;

    explicit ModalScript(QList<Step> script) : steps(std::move(script))
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (!steps.isEmpty() && steps.first()(modal)) {
                steps.removeFirst();
                return;
            }
            if (clock.elapsed() > 5000) {
                timedOut = true;
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        clock.start();
        timer.start();
    }
    bool done() const { return steps.isEmpty() && !timedOut; }

private:
    QList<Step> steps;
    QTimer timer;
    QElapsedTimer clock;
    bool timedOut = false;
};

template <class T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Clicks a button from the event loop, so a dialog it opens does not block the script.
void clickLater(QAbstractButton *button)
{
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

// A step that answers a colour dialog with this colour (an invalid one cancels it); the title and starting
// colour it was opened with are kept.
ModalScript::Step answerColour(const QColor &color, QString *title = nullptr, QColor *start = nullptr)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog)
            return false;
        if (title)
            *title = dialog->windowTitle();
        if (start)
            *start = dialog->currentColor();
        if (color.isValid()) {
            dialog->setCurrentColor(color);
            dialog->accept();
        } else {
            dialog->reject();
        }
        return true;
    };
}

template <class Dialog> ModalScript::Step on(std::function<void(Dialog *)> act)
{
    return [act](QWidget *modal) {
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog)
            return false;
        act(dialog);
        return true;
    };
}

// A step that clicks a group's row of the net-group colour dialog, from the event loop.
ModalScript::Step clickGroup(const QString &group)
{
    return on<DlgNetGroupTable>([group](DlgNetGroupTable *dialog) {
        auto *list = child<QListWidget>(dialog, "lwgColors");
        QListWidgetItem *row = list->findItems(group, Qt::MatchExactly).value(0);
        QMetaObject::invokeMethod(
            list, [list, row] { emit list->itemClicked(row); }, Qt::QueuedConnection);
    });
}

void pressOk(QWidget *dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

void pressCancel(QWidget *dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
}

void typeInto(QWidget *dialog, const char *edit, const QString &text)
{
    auto *line = child<QLineEdit>(dialog, edit);
    line->clear();
    QTest::keyClicks(line, text);
}

QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QPen> wirePens(const ScmItem *item)
{
    QList<QPen> pens;
    for (QGraphicsItem *part : item->childItems()) {
        if (part->type() == NetPathItem::Type)
            pens << static_cast<NetPathItem *>(part)->pen();
    }
    return pens;
}

} // namespace

class TestConfigDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir home;
    std::unique_ptr<ScmPcbSwitch> pcbSwitch;
    std::unique_ptr<MainWindow> window;

    QString settingsDir() const { return home.path() + "/data/Wolverstam/Quorbeline"; }
    QString settingsFile() const { return settingsDir() + "/quorbeline.cfg"; }
    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    // A new run: the settings object as at start-up and a new main window reading the settings file.
    void restart()
    {
        window.reset();
        appConfig = Configuration();
        window = std::make_unique<MainWindow>(pcbSwitch.get());
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void open()
    {
        QString path = sampleDir + "/sample.xml";
        window->readXml(path);
        QVERIFY(window->currentDesignObject());
    }
    ScmItem *net(const QString &name)
    {
        for (ScmItem *item : window->sheetItemTable()) {
            if (item->isNet() && item->name == name)
                return item;
        }
        return nullptr;
    }
    void runScript(QAction *trigger, const QList<ModalScript::Step> &steps)
    {
        ModalScript script(steps);
        trigger->trigger();
        QVERIFY(script.done());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // The settings and cache locations of the windows under test, apart from the user's.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
        // Numbers must not follow the desktop's locale: "0,5" is no C number and German uses the comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        pcbSwitch = std::make_unique<ScmPcbSwitch>(nullptr, 50);
    }

    void init()
    {
        QDir(home.path() + "/data").removeRecursively();
        restart();
    }

    void cleanup()
    {
        window.reset();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void cleanupTestCase() { pcbSwitch.reset(); }

    void showsTheSettings()
    {
        appConfig.compAttribs = {"Value", "ScmPage", "PcbSide"};
        appConfig.knownCompAttribs = {"value", "Value", "part", "Part", "ScmPage"};
        DlgConfig dialog(window.get());
        QCOMPARE(child<QLineEdit>(&dialog, "leWireWidth")->text(), QString("0.1"));
        QCOMPARE(child<QLineEdit>(&dialog, "leBusWidth")->text(), QString("1.0"));
        QCOMPARE(child<QLineEdit>(&dialog, "leFigureWidth")->text(), QString("0.1"));
        QCOMPARE(child<QLineEdit>(&dialog, "leSelectWidth")->text(), QString("0.5"));
        QCOMPARE(dialog.colBackground, QColor(Qt::gray));
        QCOMPARE(dialog.colSelect, QColor(Qt::red));
        QCOMPARE(child<QPushButton>(&dialog, "pbNetWire")->icon().pixmap(12, 12).toImage().pixelColor(5, 5),
                 QColor(Qt::darkGreen));
        QCOMPARE(rowTexts(child<QListWidget>(&dialog, "lwgCompAttribs")), appConfig.compAttribs);
        // Code-unit order, not the desktop's collation.
        QCOMPARE(rowTexts(child<QListWidget>(&dialog, "lwgAllCompAttribs")),
                 QStringList({"Part", "ScmPage", "Value", "part", "value"}));
        QVERIFY(child<QCheckBox>(&dialog, "chbScmPage")->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "chbPcbSide")->isChecked());
        QVERIFY(!child<QCheckBox>(&dialog, "chbPcbCoordinate")->isChecked());
        QVERIFY(!child<QCheckBox>(&dialog, "chbScmSymbolName")->isChecked());
    }

    // A swatch shows on its button whatever its colour: a border of a contrasting shade surrounds it.
    void swatchesHaveAContrastingBorder_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("yellow") << QColor(Qt::yellow);
    }

    void swatchesHaveAContrastingBorder()
    {
        QFETCH(QColor, colour);
        appConfig.colNetWire = colour;
        DlgConfig dialog(window.get());
        const QImage image = child<QPushButton>(&dialog, "pbNetWire")->icon().pixmap(12, 12).toImage();
        QCOMPARE(image.pixelColor(5, 5), colour);
        for (const QPoint &edge : {QPoint(0, 0), QPoint(11, 5), QPoint(5, 11)}) {
            const QColor border = image.pixelColor(edge);
            QVERIFY2(qAbs(border.lightness() - colour.lightness()) >= 60, qPrintable(border.name()));
        }
    }

    // Tab walks the colour buttons, the first three width edits and then the dialog's buttons.
    void tabOrder()
    {
        DlgConfig dialog(window.get());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        child<QWidget>(&dialog, "pbBackground")->setFocus();
        QStringList walked;
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QWidget *focus = dialog.focusWidget();
            const auto *button = qobject_cast<QPushButton *>(focus);
            walked << (focus->parent()->objectName() == "buttonBox" ? button->text().remove('&')
                                                                    : focus->objectName());
        }
        QCOMPARE(walked, QStringList({"pbFigure", "pbText", "pbCompReference", "pbCompAttribute",
                                      "pbCompFigure", "pbNetWire", "pbNetAttribute", "pbNetBus",
                                      "leWireWidth", "leBusWidth", "leFigureWidth", "OK"}));
    }

    void widthsAreCNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("width");
        QTest::newRow("comma") << "0,5"
                               << "0.5" << 0.5f;
        QTest::newRow("point") << "1.5"
                               << "1.5" << 1.5f;
        QTest::newRow("whole") << "2"
                               << "2" << 2.0f;
        QTest::newRow("zero") << "0"
                              << "0" << 0.0f;
        QTest::newRow("empty") << ""
                               << "" << 0.0f;
        QTest::newRow("letters refused") << "x"
                                         << "" << 0.0f;
        QTest::newRow("two decimals refused") << "0.25"
                                              << "0.2" << 0.2f;
        QTest::newRow("above two refused") << "3"
                                           << "" << 0.0f;
        QTest::newRow("above two refused at the second digit") << "25"
                                                               << "2" << 2.0f;
    }

    void widthsAreCNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, width);
        DlgConfig dialog(window.get());
        typeInto(&dialog, "leWireWidth", typed);
        typeInto(&dialog, "leBusWidth", typed);
        typeInto(&dialog, "leFigureWidth", typed);
        typeInto(&dialog, "leSelectWidth", typed);
        QCOMPARE(child<QLineEdit>(&dialog, "leWireWidth")->text(), shown);
        QCOMPARE(dialog.wireWidth(), width);
        QCOMPARE(dialog.busWidth(), width);
        QCOMPARE(dialog.figureWidth(), width);
        QCOMPARE(dialog.selectWidth(), width);
    }

    // Text put in from code passes no validator; the getters read it the same way.
    void widthTextFromCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("width");
        QTest::newRow("comma") << "0,5" << 0.5f;
        QTest::newRow("blanks") << " 1.5 " << 1.5f;
        QTest::newRow("not a number") << "abc" << 0.0f;
        QTest::newRow("infinite") << "inf" << 0.0f;
    }

    void widthTextFromCode()
    {
        QFETCH(QString, text);
        QFETCH(float, width);
        DlgConfig dialog(window.get());
        child<QLineEdit>(&dialog, "leWireWidth")->setText(text);
        QCOMPARE(dialog.wireWidth(), width);
    }

    // The report list: picked and typed-in names, the special boxes, deleting and moving rows.
    void reportAttributes()
    {
        DlgConfig dialog(window.get());
        auto *chosen = child<QListWidget>(&dialog, "lwgCompAttribs");
        auto *add = child<QPushButton>(&dialog, "pbAddCompAttrib");
        auto *scmPage = child<QCheckBox>(&dialog, "chbScmPage");

        // Nothing known (no design loaded): the name is typed in; empty, cancelled and repeated names add
        // nothing, and the match is case-sensitive.
        auto typeIn = [&](const QString &text, bool accept) {
            ModalScript script({on<QInputDialog>([=](QInputDialog *input) {
                QCOMPARE(input->windowTitle(), QString("Type In"));
                QCOMPARE(input->labelText(), QString("Component-Attribute"));
                input->setTextValue(text);
                accept ? input->accept() : input->reject();
            })});
            add->click();
            QVERIFY(script.done());
        };
        typeIn("Value", true);
        typeIn("", true);
        typeIn("Part", false);
        typeIn("Value", true);
        typeIn("value", true);
        typeIn("ScmPage", true);
        QCOMPARE(rowTexts(chosen), QStringList({"Value", "value", "ScmPage"}));
        QVERIFY(!scmPage->isChecked());

        // The boxes add and remove their names; deleting a special name unchecks its box.
        scmPage->click();
        QCOMPARE(rowTexts(chosen), QStringList({"Value", "value", "ScmPage"}));
        child<QCheckBox>(&dialog, "chbPcbSide")->click();
        QCOMPARE(rowTexts(chosen), QStringList({"Value", "value", "ScmPage", "PcbSide"}));
        chosen->setCurrentRow(2);
        child<QPushButton>(&dialog, "pbDelCompAttrib")->click();
        QVERIFY(!scmPage->isChecked());
        QCOMPARE(rowTexts(chosen), QStringList({"Value", "value", "PcbSide"}));
        child<QCheckBox>(&dialog, "chbPcbSide")->click();
        QCOMPARE(rowTexts(chosen), QStringList({"Value", "value"}));

        // Up on the first row and down on the last do nothing; the moved row stays current.
        auto *up = child<QToolButton>(&dialog, "tbUpCompAttribb");
        auto *down = child<QToolButton>(&dialog, "tbDownCompAttrib");
        chosen->setCurrentRow(0);
        up->click();
        QCOMPARE(rowTexts(chosen), QStringList({"Value", "value"}));
        down->click();
        QCOMPARE(rowTexts(chosen), QStringList({"value", "Value"}));
        QCOMPARE(chosen->currentRow(), 1);
        down->click();
        QCOMPARE(rowTexts(chosen), QStringList({"value", "Value"}));
        up->click();
        QCOMPARE(rowTexts(chosen), QStringList({"Value", "value"}));
        QCOMPARE(dialog.compAttribs(), QStringList({"Value", "value"}));
    }

    // With a design loaded the known names are offered: the current one is added once.
    void knownAttributesArePicked()
    {
        open();
        DlgConfig dialog(window.get());
        auto *all = child<QListWidget>(&dialog, "lwgAllCompAttribs");
        QVERIFY(all->count() > 0);
        auto *add = child<QPushButton>(&dialog, "pbAddCompAttrib");
        all->setCurrentRow(-1);
        add->click();
        QCOMPARE(dialog.compAttribs(), QStringList());
        all->setCurrentRow(0);
        add->click();
        add->click();
        QCOMPARE(dialog.compAttribs(), QStringList{all->item(0)->text()});
    }

    // OK: colours, widths and report columns reach the settings, the sheet on screen and the file, and the
    // next run starts with them.
    void okReachesDrawingFileAndNextRun()
    {
        open();
        const QColor wire("#123456");
        const QColor background("#fedcba");
        QString title;
        QColor start;
        runScript(
            action("configurationAction"),
            {on<DlgConfig>([](DlgConfig *dialog) { clickLater(child<QPushButton>(dialog, "pbNetWire")); }),
             answerColour(wire, &title, &start),
             on<DlgConfig>([](DlgConfig *dialog) { clickLater(child<QPushButton>(dialog, "pbBackground")); }),
             answerColour(background), on<DlgConfig>([](DlgConfig *dialog) {
                 typeInto(dialog, "leWireWidth", "0,5");
                 typeInto(dialog, "leBusWidth", "1,5");
                 child<QCheckBox>(dialog, "chbScmPage")->click();
                 auto *all = child<QListWidget>(dialog, "lwgAllCompAttribs");
                 all->setCurrentItem(all->findItems("value", Qt::MatchExactly).value(0));
                 child<QPushButton>(dialog, "pbAddCompAttrib")->click();
                 pressOk(dialog);
             })});
        QCOMPARE(title, QString("Select Wire Color."));
        QCOMPARE(start, QColor(Qt::darkGreen));

        QCOMPARE(appConfig.colNetWire, wire);
        QCOMPARE(appConfig.colBackground, background);
        QCOMPARE(appConfig.wireWidth, 0.5f);
        QCOMPARE(appConfig.busWidth, 1.5f);
        QCOMPARE(appConfig.compAttribs, QStringList({"ScmPage", "value"}));
        for (const QPen &pen : wirePens(net("GND"))) {
            QCOMPARE(pen.color(), wire);
            QCOMPARE(pen.widthF(), 0.5);
        }
        QCOMPARE(window->sheetView()->backgroundBrush().color(), background);

        // Written at once, in the C form.
        const QByteArray text = readAll(settingsFile());
        QVERIFY(text.contains("colnetwire=\"#123456\""));
        QVERIFY(text.contains("wirewidth=\"0.5\""));
        QVERIFY(text.contains("buswidth=\"1.5\""));

        restart();
        QCOMPARE(appConfig.colNetWire, wire);
        QCOMPARE(appConfig.colBackground, background);
        QCOMPARE(appConfig.wireWidth, 0.5f);
        QCOMPARE(appConfig.busWidth, 1.5f);
        QCOMPARE(appConfig.compAttribs, QStringList({"ScmPage", "value"}));
        QCOMPARE(window->sheetView()->backgroundBrush().color(), background);
        open();
        for (const QPen &pen : wirePens(net("GND"))) {
            QCOMPARE(pen.color(), wire);
            QCOMPARE(pen.widthF(), 0.5);
        }
    }

    // Cancel after changes leaves settings, file and sheet alone; OK without changes still writes and
    // re-applies.
    void cancelChangesNothingOkAlwaysWrites()
    {
        open();
        const Configuration before = appConfig;
        runScript(
            action("configurationAction"),
            {on<DlgConfig>([](DlgConfig *dialog) { clickLater(child<QPushButton>(dialog, "pbNetWire")); }),
             answerColour(Qt::yellow), on<DlgConfig>([](DlgConfig *dialog) {
                 typeInto(dialog, "leWireWidth", "2");
                 child<QCheckBox>(dialog, "chbPcbSide")->click();
                 pressCancel(dialog);
             })});
        QCOMPARE(appConfig.colNetWire, before.colNetWire);
        QCOMPARE(appConfig.wireWidth, before.wireWidth);
        QCOMPARE(appConfig.compAttribs, before.compAttribs);
        QVERIFY(!QFile::exists(settingsFile()));
        for (const QPen &pen : wirePens(net("GND")))
            QCOMPARE(pen.color(), before.colNetWire);

        // A stray pen colour shows whether the colours were applied again.
        ScmItem *gnd = net("GND");
        for (QGraphicsItem *part : gnd->childItems()) {
            if (part->type() == NetPathItem::Type)
                static_cast<NetPathItem *>(part)->setPen(QPen(Qt::yellow));
        }
        runScript(action("configurationAction"), {on<DlgConfig>([](DlgConfig *dialog) { pressOk(dialog); })});
        QVERIFY(QFile::exists(settingsFile()));
        for (const QPen &pen : wirePens(gnd))
            QCOMPARE(pen.color(), before.colNetWire);
    }

    // A settings file that cannot be written is reported with the reason, on OK in the configuration and when
    // the main window closes; the new values stay in effect and an old file stays whole.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<bool>("blockDirectory");
        QTest::addColumn<bool>("atClose");
        QTest::newRow("directory blocked by a file") << true << false;
        QTest::newRow("writes fail") << false << false;
        QTest::newRow("closing, directory blocked by a file") << true << true;
        QTest::newRow("closing, writes fail") << false << true;
    }

    void failedSaveIsReported()
    {
        QFETCH(bool, blockDirectory);
        QFETCH(bool, atClose);
        QByteArray old;
        if (blockDirectory) {
            QVERIFY(QDir().mkpath(home.path() + "/data/Wolverstam"));
            QFile blocker(settingsDir());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(appConfig.writeFile(settingsDir()));
            old = readAll(settingsFile());
            QVERIFY(!old.isEmpty());
        }
        QStringList warnings;
        const ModalScript::Step answerWarning = on<QMessageBox>([&](QMessageBox *box) {
            warnings << box->text();
            box->accept();
        });
        std::unique_ptr<FileSizeLimit> limit;
        if (!blockDirectory)
            limit = std::make_unique<FileSizeLimit>(16);
        if (atClose) {
            appConfig.wireWidth = 1.2f;
            ModalScript script({answerWarning});
            window->close();
            QVERIFY(script.done());
        } else {
            runScript(action("configurationAction"), {on<DlgConfig>([](DlgConfig *dialog) {
                                                          typeInto(dialog, "leWireWidth", "1.2");
                                                          pressOk(dialog);
                                                      }),
                                                      answerWarning});
        }
        limit.reset();
        QCOMPARE(warnings.size(), 1);
        const QString told =
            "The settings could not be saved to " + QDir::toNativeSeparators(settingsFile()) + ":\n";
        QVERIFY2(warnings.first().startsWith(told), qPrintable(warnings.first()));
        QVERIFY2(namesReason(warnings.first().mid(told.size())), qPrintable(warnings.first()));
        QCOMPARE(appConfig.wireWidth, 1.2f);
        if (!blockDirectory)
            QCOMPARE(readAll(settingsFile()), old);
    }

    // A net drawn with a zero-width pen still takes a click within its band, just beside the wire.
    void zeroWidthWireTakesClicks_data()
    {
        QTest::addColumn<bool>("builtAtZero");
        QTest::newRow("width set on the sheet") << false;
        QTest::newRow("sheet built at width 0") << true;
    }

    void zeroWidthWireTakesClicks()
    {
        QFETCH(bool, builtAtZero);
        if (builtAtZero)
            appConfig.wireWidth = 0.0f;
        open();
        if (!builtAtZero) {
            appConfig.wireWidth = 0.0f;
            window->applyColors();
        }
        // A horizontal stretch of a net's wire, and a point 0.3 above it.
        ScmItem *found = nullptr;
        QPointF beside;
        for (ScmItem *item : window->sheetItemTable()) {
            if (!item->isNet() || found)
                continue;
            for (QGraphicsItem *part : item->childItems()) {
                if (part->type() != NetPathItem::Type || found)
                    continue;
                auto *wire = static_cast<NetPathItem *>(part);
                QCOMPARE(wire->pen().widthF(), 0.0);
                const QPainterPath path = wire->path();
                for (int i = 1; i < path.elementCount(); ++i) {
                    const QPointF a = path.elementAt(i - 1), b = path.elementAt(i);
                    if (path.elementAt(i).isLineTo() && a.y() == b.y() && std::abs(a.x() - b.x()) > 2) {
                        found = item;
                        beside = wire->mapToScene(QPointF((a.x() + b.x()) / 2, a.y() + 0.3));
                        break;
                    }
                }
            }
        }
        QVERIFY(found);
        QVERIFY(found->sceneBoundingRect().contains(beside));
        QVERIFY(window->sheetView()->scene()->items(beside).contains(found));
        const QString name = found->name;
        View *view = window->sheetView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(beside));
        QVERIFY(window->selectedNetTable().contains(name));
    }

    // The rows: one per group sorted by code units, the colour under its role; a click picks a colour that
    // replaces the group's in the copy only, and a cancelled pick changes nothing.
    void netGroupRows()
    {
        NetGroupColors table{{"gnd", Qt::green},
                             {"GND", Qt::red},
                             {"analog", Qt::blue},
                             {"Analog", Qt::cyan},
                             {"Zeta", QColor()}};
        DlgNetGroupTable dialog(&table, window.get());
        QCOMPARE(dialog.windowTitle(), QString("NetGroupTable"));
        auto *list = child<QListWidget>(&dialog, "lwgColors");
        QCOMPARE(rowTexts(list), QStringList({"Analog", "GND", "Zeta", "analog", "gnd"}));
        QCOMPARE(list->item(1)->data(Qt::UserRole + 1).value<QColor>(), QColor(Qt::red));
        QVERIFY(!list->item(2)->data(Qt::UserRole + 1).value<QColor>().isValid());

        QColor start;
        {
            ModalScript script({answerColour(Qt::yellow, nullptr, &start)});
            emit list->itemClicked(list->item(1));
            QVERIFY(script.done());
        }
        QCOMPARE(start, QColor(Qt::red));
        QCOMPARE(list->item(1)->data(Qt::UserRole + 1).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(list->item(1)->icon().pixmap(12, 12).toImage().pixelColor(5, 5), QColor(Qt::yellow));
        {
            ModalScript script({answerColour(QColor())});
            emit list->itemClicked(list->item(4));
            QVERIFY(script.done());
        }
        {
            ModalScript script({answerColour(Qt::magenta)});
            emit list->itemClicked(list->item(2));
            QVERIFY(script.done());
        }
        const NetGroupColors edited = dialog.netGroupTable();
        QCOMPARE(edited.value("GND"), QColor(Qt::yellow));
        QCOMPARE(edited.value("gnd"), QColor(Qt::green));
        QCOMPARE(edited.value("Zeta"), QColor(Qt::magenta));
        QCOMPARE(edited.size(), 5);
        QCOMPARE(table.value("GND"), QColor(Qt::red));

        DlgNetGroupTable empty(nullptr, window.get());
        QCOMPARE(child<QListWidget>(&empty, "lwgColors")->count(), 0);
    }

    // Through the menu: Cancel keeps the design's colours; OK puts them on the sheet, and closing keeps them
    // for the next run.
    void netGroupColoursReachSheetAndNextRun()
    {
        open();
        action("useNetGroupColorsAction")->trigger();
        SDSchematic *design = window->currentDesignObject();
        const NetGroupColors before = *design->netGroupColors;
        runScript(action("netGroupColorsAction"),
                  {clickGroup("ANALOG"), answerColour(Qt::yellow), clickGroup("POWER"),
                   answerColour(Qt::cyan),
                   on<DlgNetGroupTable>([](DlgNetGroupTable *dialog) { pressCancel(dialog); })});
        QCOMPARE(*design->netGroupColors, before);

        // OK without a change still colours the sheet again.
        for (QGraphicsItem *part : net("SIG_IN")->childItems()) {
            if (part->type() == NetPathItem::Type)
                static_cast<NetPathItem *>(part)->setPen(QPen(Qt::black));
        }
        runScript(action("netGroupColorsAction"),
                  {on<DlgNetGroupTable>([](DlgNetGroupTable *dialog) { pressOk(dialog); })});
        for (const QPen &pen : wirePens(net("SIG_IN")))
            QCOMPARE(pen.color(), before.value("ANALOG"));

        const QColor chosen("#13579b");
        runScript(action("netGroupColorsAction"),
                  {clickGroup("ANALOG"), answerColour(chosen),
                   on<DlgNetGroupTable>([](DlgNetGroupTable *dialog) { pressOk(dialog); })});
        QCOMPARE(design->netGroupColors->value("ANALOG"), chosen);
        QCOMPARE(design->netGroupColors->value("POWER"), before.value("POWER"));
        for (const QPen &pen : wirePens(net("SIG_IN")))
            QCOMPARE(pen.color(), chosen);

        window->close();
        QVERIFY(readAll(settingsFile()).contains("<netgroup name=\"ANALOG\" color=\"#13579b\"/>"));
        restart();
        open();
        QCOMPARE(window->currentDesignObject()->netGroupColors->value("ANALOG"), chosen);
    }

    // Colours chosen for a design survive going down into a block and up again, and reach the settings file
    // also when the program ends inside the block.
    void netGroupColoursSurviveHierarchy()
    {
        // A colour kept from an earlier run, which loading puts on the group.
        appConfig.netGroupColors.insert("ANALOG", QColor(Qt::green));
        open();
        QCOMPARE(window->currentDesignObject()->netGroupColors->value("ANALOG"), QColor(Qt::green));
        action("useNetGroupColorsAction")->trigger();
        const QColor chosen("#13579b");
        runScript(action("netGroupColorsAction"),
                  {clickGroup("ANALOG"), answerColour(chosen),
                   on<DlgNetGroupTable>([](DlgNetGroupTable *dialog) { pressOk(dialog); })});
        auto down = [this] {
            emit window->sheetView()->addHierBlock(QStringLiteral("AMP"), 6);
            action("hierarchyDownAction")->trigger();
            QCOMPARE(window->currentDesignName(), QString("AMP"));
        };
        down();
        action("hierarchyUpAction")->trigger();
        QCOMPARE(window->currentDesignName(), QString("sample"));
        QCOMPARE(window->currentDesignObject()->netGroupColors->value("ANALOG"), chosen);
        for (const QPen &pen : wirePens(net("SIG_IN")))
            QCOMPARE(pen.color(), chosen);

        down();
        window->close();
        QVERIFY(readAll(settingsFile()).contains("<netgroup name=\"ANALOG\" color=\"#13579b\"/>"));
    }

    // The action does nothing without a design or without a table; an empty table still opens the dialog.
    void netGroupActionNeedsATable()
    {
        bool opened = false;
        auto seen = on<DlgNetGroupTable>([&](DlgNetGroupTable *dialog) {
            opened = true;
            QCOMPARE(child<QListWidget>(dialog, "lwgColors")->count(), 0);
            pressOk(dialog);
        });
        {
            ModalScript script({seen});
            action("netGroupColorsAction")->trigger();
        }
        QVERIFY(!opened);
        open();
        SDSchematic *design = window->currentDesignObject();
        design->netGroupColors.reset();
        {
            ModalScript script({seen});
            action("netGroupColorsAction")->trigger();
        }
        QVERIFY(!opened);
        design->netGroupColors.reset(new NetGroupColors);
        runScript(action("netGroupColorsAction"), {seen});
        QVERIFY(opened);
    }

    // Colours chosen for a design that is cleared (or replaced by a new load) while the dialog runs go
    // nowhere.
    void netGroupDialogOutlivesDesign()
    {
        open();
        const QColor before = window->currentDesignObject()->netGroupColors->value("ANALOG");
        const QColor chosen("#13579b");
        runScript(action("netGroupColorsAction"), {clickGroup("ANALOG"), answerColour(chosen),
                                                   on<DlgNetGroupTable>([this](DlgNetGroupTable *dialog) {
                                                       window->clearScematic(false);
                                                       open();
                                                       pressOk(dialog);
                                                   })});
        QCOMPARE(window->currentDesignObject()->netGroupColors->value("ANALOG"), before);

        runScript(action("netGroupColorsAction"), {on<DlgNetGroupTable>([this](DlgNetGroupTable *dialog) {
                      window->clearScematic(false);
                      pressOk(dialog);
                  })});
        QVERIFY(!window->currentDesignObject());
    }
};

QTEST_MAIN(TestConfigDialogs)
#include "tst_configdialogs.moc"
