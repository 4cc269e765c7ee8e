/*
 * Builds a panel with a send button beside a group of three check boxes, and turns their toggles
 * into signals. Send Immediately starts checked with the button disabled, and the button is
 * enabled only while that box is off. Checking Net Length or Net Geometry unchecks the other of
 * the two and Send Immediately, whose own slots then run and emit first.
 */
#include "viewer/wdgcommunication.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

WdgCommunication::WdgCommunication(QWidget *parent)
    : QWidget(parent), sendBtn(new QToolButton(this)), groupBox(new QGroupBox(this)),
      sendImmediatelyCheck(new QCheckBox(groupBox)), netLengthCheck(new QCheckBox(groupBox)),
      netGeometryCheck(new QCheckBox(groupBox))
{
    sendBtn->setObjectName("sendButton");
    sendBtn->setIcon(QIcon(":/Resources/send.png"));
    sendBtn->setIconSize(QSize(32, 32));
    // Disabled by hand because Send Immediately is checked before the connections exist, so
    // onSendImmedialety does not run for that start state.
    sendBtn->setEnabled(false);
    groupBox->setObjectName("groupBox");
    sendImmediatelyCheck->setObjectName("sendImmediately");
    netLengthCheck->setObjectName("getNetLength");
    netGeometryCheck->setObjectName("getNetGeometry");

    auto *boxLayout = new QVBoxLayout(groupBox);
    boxLayout->addWidget(sendImmediatelyCheck);
    boxLayout->addWidget(netLengthCheck);
    boxLayout->addWidget(netGeometryCheck);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(groupBox);
    layout->addWidget(sendBtn);
    retranslateUi();

    // Set the start states before connecting, so building the panel emits nothing.
    sendImmediatelyCheck->setChecked(true);
    netLengthCheck->setChecked(false);
    netGeometryCheck->setChecked(false);
    connect(sendImmediatelyCheck, &QCheckBox::toggled, this, &WdgCommunication::onSendImmedialety);
    connect(netLengthCheck, &QCheckBox::toggled, this, &WdgCommunication::onGetNetLength);
    connect(netGeometryCheck, &QCheckBox::toggled, this, &WdgCommunication::onGetNetGeometry);
}

void WdgCommunication::retranslateUi()
{
    sendBtn->setToolTip(tr("Send to PcbNaltrovexmund"));
    groupBox->setTitle(tr("Select Communication Type"));
    sendImmediatelyCheck->setText(tr("Send Immediately"));
    netLengthCheck->setText(tr("Get Net Length"));
    netGeometryCheck->setText(tr("Get Net Geometry"));
}

void WdgCommunication::onSendImmedialety(bool on)
{
    // Checking this box again leaves Net Length and Net Geometry as they are.
    sendBtn->setEnabled(!on);
    emit sendImmmedialety(on);
}

void WdgCommunication::onGetNetLength(bool on)
{
    if (on) {
        // Unchecking the other boxes runs their slots inside this one: when both were on, it emits
        // getNetGeometry(false) and sendImmmedialety(false), enabling the button, before
        // getNetLength(true).
        if (netGeometryCheck->isChecked())
            netGeometryCheck->setChecked(false);
        if (sendImmediatelyCheck->isChecked())
            sendImmediatelyCheck->setChecked(false);
    }
    emit getNetLength(on);
}

void WdgCommunication::onGetNetGeometry(bool on)
{
    if (on) {
        if (netLengthCheck->isChecked())
            netLengthCheck->setChecked(false);
        if (sendImmediatelyCheck->isChecked())
            sendImmediatelyCheck->setChecked(false);
    }
    emit getNetGeometry(on);
}
