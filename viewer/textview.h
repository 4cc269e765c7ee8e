#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QPrinter;
class QTextBrowser;

// The read-only report window: a text in memory or a file from disk, with search, printing, PDF export
// and saving as OpenDocument, HTML or plain text. It shows itself when built and deletes itself when closed.
class TextView : public QMainWindow
{
    Q_OBJECT

public:
    explicit TextView(QWidget *parent = nullptr);

    // Shows the file; false when it does not exist or cannot be read (nothing changes then).
    bool load(const QString &path);
    // Shows the text, as HTML when it looks like rich text.
    bool setText(const QString &text);
    void setCurrentFileName(const QString &fileName);

    QTextBrowser *browser() const { return textEdit; }
    const QString &currentFileName() const { return fileName; }
    QAction *saveAsAction() const { return actionSaveAs; }
    // The name a chosen save name is written under: ".odt" is appended unless it ends in ".odt", ".htm",
    // ".html" or ".txt" (any case).
    static QString saveName(const QString &chosen);
    // Saves the document under saveName(chosen) and makes that the window's file; a save that fails is
    // reported and leaves the window's file and title as they were. False when it failed.
    bool saveAs(const QString &chosen);
    // Writes the document into the file in the format its suffix names (".odt", ".htm", ".html", ".txt"),
    // through a temporary file that replaces the file of that name only when every byte was written. False
    // with the reason in error otherwise; the file of that name then stays as it was.
    bool writeDocument(const QString &name, QString *error = nullptr) const;
    // Prints the document as PDF into the file; a name without any suffix gets ".pdf". The file of that
    // name is replaced only when the whole document was written; a failure is reported. False when it failed.
    bool exportPdf(const QString &name);
    // Prints the document as the print dialog set up the printer (the selection alone where it is to print
    // the selection): into its file as a PDF export is written where it prints to a file, else on the
    // printer.
    void printOn(QPrinter &printer);
    // The search text shared by every report window of the process.
    static QString &searchText();

signals:
    void isClosed();

public slots:
    void fileNew();
    bool fileSaveAs();
    bool fileSave();
    void filePrint();
    void filePrintPdf();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupFileActions();
    // Writes the document under name; a failure is reported. Nothing else changes.
    bool saveDocument(const QString &name);

    QTextBrowser *textEdit = nullptr;
    QString fileName;
    QAction *actionSaveAs = nullptr;
};
