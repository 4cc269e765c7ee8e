// The report window.
#include "viewer/textview.h"

#include "model/sdsavefile.h"
#include "viewer/pagedfile.h"
#include "viewer/plainwarning.h"
#include "viewer/savedialog.h"
#include "viewer/version.h"
#include "viewer/windowplacement.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QToolBar>

QString &TextView::searchText()
{
    static QString text;
    return text;
}

TextView::TextView(QWidget *parent) : QMainWindow(parent)
{
    setToolButtonStyle(Qt::ToolButtonFollowStyle);
    setupFileActions();
    setAttribute(Qt::WA_DeleteOnClose);
    textEdit = new QTextBrowser(this);
    setCentralWidget(textEdit);
    textEdit->setFocus();
    textEdit->setOpenExternalLinks(true);
    resize(700, 800);
    showInsideScreen(this, parent);
}

void TextView::setupFileActions()
{
    QToolBar *tb = addToolBar(tr("File Actions"));
    tb->setIconSize(QSize(24, 24));
    QMenu *menu = menuBar()->addMenu(tr("&File"));
    const QString &resources = resourcePath;

    auto iconAction = [&](const char *theme, const char *fallback, const QString &text) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(theme), QIcon(resources + QLatin1String(fallback)));
        auto *action = new QAction(icon, text, this);
        action->setPriority(QAction::LowPriority);
        tb->addAction(action);
        menu->addAction(action);
        return action;
    };

    QAction *a = iconAction("document-new", "/new.png", tr("&New"));
    a->setShortcut(QKeySequence::New);
    connect(a, &QAction::triggered, this, &TextView::fileNew);
    menu->addSeparator();

    actionSaveAs = iconAction("document-save-as", "/filesave.png", tr("Save &As..."));
    connect(actionSaveAs, &QAction::triggered, this, &TextView::fileSaveAs);
    menu->addSeparator();

    a = iconAction("document-print", "/fileprint.png", tr("&Print..."));
    a->setShortcut(QKeySequence::Print);
    connect(a, &QAction::triggered, this, &TextView::filePrint);

    a = iconAction("exportpdf", "/exportpdf.png", tr("&Export PDF..."));
    a->setShortcut(Qt::CTRL | Qt::Key_D);
    connect(a, &QAction::triggered, this, &TextView::filePrintPdf);
    menu->addSeparator();

    a = menu->addAction(tr("&Quit"), this, &QWidget::close);
    a->setShortcut(Qt::CTRL | Qt::Key_Q);
}

bool TextView::load(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    actionSaveAs->setEnabled(true);
    const QByteArray content = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(content);
    const QString text = decoder.isValid() ? decoder.decode(content) : QString();
    if (Qt::mightBeRichText(text))
        textEdit->setHtml(text);
    else
        textEdit->setPlainText(QString::fromLocal8Bit(content));
    setCurrentFileName(path);
    return true;
}

bool TextView::setText(const QString &text)
{
    actionSaveAs->setEnabled(true);
    if (Qt::mightBeRichText(text))
        textEdit->setHtml(text);
    else
        textEdit->setPlainText(text);
    setCurrentFileName(QString());
    return true;
}

void TextView::setCurrentFileName(const QString &name)
{
    fileName = name;
    setWindowTitle(tr("Quorbeline - %1").arg(QFileInfo(name).fileName()));
}

void TextView::fileNew()
{
    textEdit->clear();
    setCurrentFileName(QString());
    actionSaveAs->setEnabled(false);
}

bool TextView::fileSaveAs()
{
    const QString name = askSaveName(
        this, tr("Save as..."), QString(),
        tr("Open-Document-File (*.odt);;HTML-Files (*.htm *.html);;Text Files (*.txt)"), &TextView::saveName);
    if (name.isEmpty())
        return false;
    return saveAs(name);
}

bool TextView::saveAs(const QString &chosen)
{
    const QString name = saveName(chosen);
    if (!saveDocument(name))
        return false;
    setCurrentFileName(name);
    return true;
}

QString TextView::saveName(const QString &chosen)
{
    const QString lower = chosen.toLower();
    if (lower.endsWith(QLatin1String(".odt")) || lower.endsWith(QLatin1String(".htm")) ||
        lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".txt")))
        return chosen;
    return chosen + QLatin1String(".odt");
}

bool TextView::fileSave()
{
    if (fileName.isEmpty())
        return fileSaveAs();
    return saveDocument(fileName);
}

bool TextView::saveDocument(const QString &name)
{
    const bool existed = QFileInfo(name).isFile();
    QString error;
    if (!writeDocument(name, &error)) {
        warnFailedWrite(
            this, tr("The report could not be saved as\n%1:\n%2").arg(QDir::toNativeSeparators(name), error),
            existed);
        return false;
    }
    textEdit->document()->setModified(false);
    return true;
}

bool TextView::writeDocument(const QString &name, QString *error) const
{
    // The writer takes the suffix as the format's name ("odt", "htm", "html" and "txt" among them). The
    // document is made in memory first: the writer closes the device it is given, which a save file must
    // not be.
    const QString suffix = QFileInfo(name).suffix().toLower();
    QBuffer buffer;
    QTextDocumentWriter writer(&buffer, suffix.toLatin1());
    if (!writer.write(textEdit->document())) {
        if (error)
            *error = tr("the document cannot be written in the format of its suffix (%1)").arg(suffix);
        return false;
    }
    const QByteArray &bytes = buffer.data();
    sdsave::SaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = sdsave::writeFailure(file, bytes.size());
        file.cancelWriting();
        return false;
    }
    return file.commit(error);
}

void TextView::filePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(&printer, this);
    if (textEdit->textCursor().hasSelection())
        dialog->setOption(QAbstractPrintDialog::PrintSelection);
    dialog->setWindowTitle(tr("Print Document"));
    if (dialog->exec() == QDialog::Accepted)
        printOn(printer);
    delete dialog;
}

void TextView::printOn(QPrinter &printer)
{
    if (!printsToFile(printer)) {
        textEdit->print(&printer);
        return;
    }
    printIntoFile(this, printer, QString(), [this, &printer](QPagedPaintDevice &device) {
        device.setPageRanges(printer.pageRanges());
        // The browser prints the selection alone only to a printer set to print it: here the selection is
        // put into a document of its own, as the browser does.
        if (printer.printRange() != QPrinter::Selection) {
            textEdit->document()->print(&device);
            return true;
        }
        const QTextCursor cursor = textEdit->textCursor();
        if (!cursor.hasSelection())
            return true;
        const QTextDocument *whole = textEdit->document();
        QTextDocument selection;
        selection.setResourceProvider(whole->resourceProvider());
        selection.setMetaInformation(QTextDocument::DocumentTitle,
                                     whole->metaInformation(QTextDocument::DocumentTitle));
        selection.setPageSize(whole->pageSize());
        selection.setDefaultFont(whole->defaultFont());
        selection.setUseDesignMetrics(whole->useDesignMetrics());
        QTextCursor(&selection).insertFragment(cursor.selection());
        selection.print(&device);
        return true;
    });
}

void TextView::filePrintPdf()
{
    const QString name = askSaveName(this, tr("Export PDF"), QString(), QStringLiteral("*.pdf"), pdfFileName);
    if (!name.isEmpty())
        exportPdf(name);
}

bool TextView::exportPdf(const QString &chosen)
{
    // The page layout and resolution of a PDF printer in high resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return exportPdfFile(this, pdfFileName(chosen), printer.pageLayout(), printer.resolution(), QString(),
                         [this](QPdfWriter &writer) {
                             textEdit->document()->print(&writer);
                             return true;
                         });
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    QString &search = searchText();
    if (event->matches(QKeySequence::Find)) {
        bool ok = false;
        search = QInputDialog::getText(this, tr("Find"), tr("Type in text"), QLineEdit::Normal, search, &ok);
        if (ok && !search.isEmpty())
            textEdit->find(search);
    } else if (event->matches(QKeySequence::FindNext)) {
        if (!search.isEmpty())
            textEdit->find(search);
    } else if (event->matches(QKeySequence::FindPrevious)) {
        if (!search.isEmpty())
            textEdit->find(search, QTextDocument::FindBackward);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        if (!search.isEmpty())
            textEdit->verticalScrollBar()->setValue(textEdit->verticalScrollBar()->maximum());
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        if (!search.isEmpty())
            textEdit->verticalScrollBar()->setValue(0);
    } else if (event->matches(QKeySequence::Close)) {
        close();
    }
}

void TextView::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit isClosed();
}
