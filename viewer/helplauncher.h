#pragma once

#include <QString>

class QProcess;

// Starts the help viewer on the program's help collection and steers it through its standard input.
class HelpLauncher
{
public:
    // appDir holds "docs/quorbeline.qhc"; empty means the program's own directory.
    explicit HelpLauncher(const QString &appDir = QString());
    ~HelpLauncher();
    HelpLauncher(const HelpLauncher &) = delete;
    HelpLauncher &operator=(const HelpLauncher &) = delete;

    // Shows the page (a file name under the help's "doc" folder), or the index page when page is null.
    void showHelpPage(const QString *page = nullptr);
    bool startHelpViewer();

    QString collectionFile() const;
    static QString viewerPath();
    const QProcess *viewerProcess() const { return process; }

private:
    QProcess *process = nullptr;
    QString baseDir;
};
