// The requests to the layout viewer and the handling of its replies: design names, component positions,
// net lengths, skew reports, net classes and net geometry.
#include "model/sdschematic.h"
#include "peer/netgeometry.h"
#include "peer/peerprotocol.h"
#include "peer/scmpcbswitch.h"
#include "rules/rufdesignrules.h"
#include "viewer/dialogs/dlgnetlength.h"
#include "viewer/dialogs/mainwindowpcb.h"
#include "viewer/mainwindow.h"
#include "viewer/textview.h"
#include "viewer/view.h"
#include "viewer/windowplacement.h"

#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

// Skew reports larger than this are not shown.
constexpr qint64 maxSkewReportSize = 16 * 1024 * 1024;

} // namespace

void MainWindow::connectPeerReplies()
{
    connect(pcbSwitch, &ScmPcbSwitch::getStringFromKorbalinth, this, &MainWindow::getStringFromKorbalinth);
    connect(pcbSwitch, &ScmPcbSwitch::getSkewReportPathFromKorbalinth, this,
            &MainWindow::getSkewReportPathFromKorbalinth);
    connect(pcbSwitch, &ScmPcbSwitch::getNetGeometriesFromKorbalinth, this,
            &MainWindow::getNetGeometriesFromKorbalinth);
    connect(pcbSwitch, &ScmPcbSwitch::getNetLengthLengthFromKorbalinth, this,
            &MainWindow::getNetLengthFromKorbalinth);
    connect(pcbSwitch, &ScmPcbSwitch::getCompPositionsFromKorbalinth, this,
            &MainWindow::getCompPositionsFromKorbalinth);
    // A lost link ends a wait for positions: no reply will come over it.
    connect(pcbSwitch, &ScmPcbSwitch::hasConnection, this, [this](bool on) {
        if (!on)
            endPositionsWait();
    });
    connect(this, &MainWindow::closeAll, this, [this] {
        peerRepliesClosed = true;
        endPositionsWait();
    });
}

QString MainWindow::currentDesignKey() const
{
    return session.currentKey();
}

void MainWindow::getStringFromKorbalinth(QString text)
{
    if (peerRepliesClosed)
        return;
    if (isSkewReportText(text)) {
        qDebug() << text;
        return;
    }
    // The name the layout viewer holds is not used.
    if (readDesignNameQuestion(text))
        requestDesignName(designName());
}

bool MainWindow::requestCompPositions()
{
    // One condition decides both whether the request goes out and whether anybody waits for its reply.
    if (peerRepliesClosed || !pcbSwitch->currState() || !pcbSwitch->clientState())
        return false;
    compPositions.clear();
    positionsDesign = currentDesignKey();
    emit pcbSwitch->sendStringToKorbalinth(peerMessage(PeerKeyword::GetCompPositions));
    return true;
}

bool MainWindow::fetchCompPositions(int timeoutMs)
{
    // A wait already running (a table built from inside it) takes what is at hand.
    if (positionsWait)
        return false;
    if (!requestCompPositions()) {
        waitingForPositions = false;
        return false;
    }
    waitingForPositions = true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    positionsWait = &loop;
    limit.start(timeoutMs);
    QPointer<MainWindow> self(this);
    // The user cannot act meanwhile: the table that waits goes on from the state it started in.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return false;
    positionsWait = nullptr;
    const bool answered = !waitingForPositions;
    waitingForPositions = false;
    return answered;
}

void MainWindow::endPositionsWait()
{
    if (positionsWait)
        positionsWait->quit();
}

void MainWindow::getCompPositionsFromKorbalinth(QMap<QString, std::pair<bool, QPointF>> positions)
{
    if (peerRepliesClosed)
        return;
    // The answer to a request made for another design than the one on screen now is of no use.
    if (!positionsDesign.isNull() && positionsDesign != currentDesignKey()) {
        qDebug() << "Component positions for" << positionsDesign << "ignored";
        positionsDesign.clear();
        return;
    }
    positionsDesign = QString();
    compPositions = std::move(positions);
    waitingForPositions = false;
    endPositionsWait();
}

void MainWindow::afterPeerCall(std::function<void()> show)
{
    // A dialog run inside the layout viewer's call would hold the link: the link takes no further call until
    // the one it is delivering has returned, so nothing the layout viewer asks would be answered before the
    // user closed the dialog.
    QTimer::singleShot(0, this, [this, show = std::move(show)] {
        if (!peerRepliesClosed)
            show();
    });
}

void MainWindow::getNetLengthFromKorbalinth(QMap<QString, double> lengths)
{
    if (peerRepliesClosed)
        return;
    afterPeerCall([this, lengths = std::move(lengths)] {
        // Held by a guard: the dialog's event loop may outlive this window.
        QPointer<DlgNetLength> dialog = new DlgNetLength(lengths, this);
        dialog->exec();
        delete dialog;
    });
}

void MainWindow::getSkewReport()
{
    const QString key = currentDesignKey();
    if (key.isEmpty())
        return;
    qDebug() << key;
    skewReportDesign = key;
    sendCommand(peerMessage(PeerKeyword::GetSkewReport, key));
}

void MainWindow::getSkewReportPathFromKorbalinth(QString text)
{
    qDebug() << text;
    const std::optional<SkewReportReply> reply = readSkewReportReply(text);
    if (peerRepliesClosed || !reply)
        return;
    if (!skewReportDesign.isEmpty() && skewReportDesign != currentDesignKey()) {
        statusLine->setText(
            tr("A skew report for design %1, which is no longer shown, was ignored.").arg(skewReportDesign));
        return;
    }
    if (reply->wrongDesign) {
        afterPeerCall([this] {
            QMessageBox::warning(this, tr("WARNING"),
                                 tr("Loaded Design in PcbNaltrovexmund\nhas not the same Design name!"),
                                 QMessageBox::Ok);
        });
        return;
    }
    showSkewReport(reply->path);
}

void MainWindow::showSkewReport(const QString &path)
{
    // The path comes from another process: only a regular, readable file of sane size is opened.
    const QFileInfo info(path);
    QString problem;
    if (path.isEmpty())
        problem = tr("The layout viewer sent no skew report file.");
    else if (!info.exists())
        problem = tr("The skew report \"%1\" does not exist.").arg(path);
    else if (!info.isFile())
        problem = tr("The skew report \"%1\" is not a file.").arg(path);
    else if (info.size() > maxSkewReportSize)
        problem = tr("The skew report \"%1\" is too large to be shown.").arg(path);
    if (!problem.isEmpty()) {
        statusLine->setText(problem);
        return;
    }
    // A report window of its own, without parent: it outlives the main window and goes when the user closes
    // it.
    auto *report = new TextView;
    report->setObjectName("skewReport");
    if (!report->load(path)) {
        report->close();
        statusLine->setText(tr("The skew report \"%1\" cannot be read.").arg(path));
    }
}

void MainWindow::sendNetClassesToDesign(QString netGroupRow, QString netGroupColumn, double space,
                                        QColor colRow, QColor colColumn)
{
    if (peerKind != 1) {
        emit pcbSwitch->sendNetClassesToDesign(netGroupRow, netGroupColumn, space, colRow, colColumn);
        return;
    }
    const SDSchematic *design = currentDesignObject();
    if (!design)
        return;
    if (!design->designRules) {
        qDebug() << "The design has no design rules";
        return;
    }
    QStringList rowNets;
    QStringList columnNets;
    if (!design->designRules->netClassMembers(netGroupRow, netGroupColumn, rowNets, columnNets))
        return;
    emit pcbSwitch->sendNetClassesToGelumar(netGroupRow, rowNets, netGroupColumn, columnNets, space, colRow,
                                            colColumn);
    qDebug() << netGroupRow << rowNets << netGroupColumn << columnNets << space << colRow << colColumn;
}

void MainWindow::pcbWindowHasClosed(PcbLayerConfig config)
{
    appConfig.pcbLayerConfig = std::move(config);
}

void MainWindow::getNetGeometriesFromKorbalinth(QByteArray block, int size)
{
    if (size == 0 || peerRepliesClosed)
        return;
    const PcbGeometry geometry = buildPcbGeometry(readNetGeometries(block));

    auto *window = new MainWindowPcb(appConfig.pcbLayerConfig, this);
    // A closed window is of no further use: it goes with its scene.
    window->setAttribute(Qt::WA_DeleteOnClose);
    geometry.scene->setParent(window);
    connect(window, &MainWindowPcb::hasClosed, this, &MainWindow::pcbWindowHasClosed);
    window->setScene(geometry.scene);
    if (geometry.frame.isValid())
        window->setFrameRect(geometry.frame);
    window->setLayers(geometry.layerColors, geometry.layerNumbers);
    showInsideScreen(window, this);
    window->pcbView()->resetView();
    window->pcbView()->setFocus();
}
