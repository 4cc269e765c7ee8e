#pragma once

#include <QDockWidget>

class QTabWidget;
class WdgCommunication;

// The slim dock at the top of the main window that holds the communication panel.
class ScmRibbon : public QDockWidget
{
    Q_OBJECT

public:
    explicit ScmRibbon(const QString &title, QWidget *parent = nullptr);

    WdgCommunication *communicationWidget() const { return panel; }

private:
    QTabWidget *tabs;
    WdgCommunication *panel;
};
