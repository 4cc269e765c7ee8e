/*
 * Declares a panel widget with a send button and three check boxes, each reachable through an
 * accessor, along with three bool signals and three bool slots named after the boxes.
 */
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QToolButton;

// The ribbon's panel: how selections reach the layout viewer. It only reports its boxes as signals.
class WdgCommunication : public QWidget
{
    Q_OBJECT

public:
    explicit WdgCommunication(QWidget *parent = nullptr);

    // The accessors hand out the panel's own child widgets, so callers can connect to them or set
    // them directly instead of going through the signals.
    QToolButton *sendButton() const { return sendBtn; }
    QCheckBox *sendImmediatelyBox() const { return sendImmediatelyCheck; }
    QCheckBox *netLengthBox() const { return netLengthCheck; }
    QCheckBox *netGeometryBox() const { return netGeometryCheck; }

signals:
    void sendImmmedialety(bool);
    void getNetLength(bool);
    void getNetGeometry(bool);

public slots:
    void onSendImmedialety(bool on);
    void onGetNetLength(bool on);
    void onGetNetGeometry(bool on);

private:
    void retranslateUi();

    QToolButton *sendBtn;
    QGroupBox *groupBox;
    QCheckBox *sendImmediatelyCheck;
    QCheckBox *netLengthCheck;
    QCheckBox *netGeometryCheck;
};
