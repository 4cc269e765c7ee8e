// The report window.
#include "viewer/textview.h"

#include "model/sdsavefile.h"
#include "viewer/pagedfile.h"
#include "viewer/plainwarning.h"
#include "viewer/savedialog.h"
#include "viewer/version.h"
#include "viewer/windowplacement.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextLayout>
#include <QToolBar>

#include <memory>

namespace {

// The title of the report's PDF files, exported or printed into a file: none, as the report has no name of
// its own.
QString pdfTitle()
{
    return QString();
}

// A text document laid out on the pages of a device as the document's own print lays it out (which puts out
// only a run of pages from the first): a copy broken into pages of the device's page with margins of 2 cm,
// each page's number at its foot. Where the device has no margins it is given margins of 2 mm first, as that
// print does.
class TextPages
{
public:
    // The copy is the document's child, so that it loads the resources the document loads.
    TextPages(QTextDocument &document, QPagedPaintDevice &device) : copy(document.clone(&document))
    {
        if (device.pageLayout().margins(QPageLayout::Millimeter).isNull())
            device.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
        for (QTextBlock from = document.firstBlock(), to = copy->firstBlock(); from.isValid() && to.isValid();
             from = from.next(), to = to.next()) {
            to.layout()->setFormats(from.layout()->formats());
        }
        copy->documentLayout()->setPaintDevice(&device);
        // The margins are given at the resolution documents are laid out at without a device (that of a new
        // image); the layout scales them to the device.
        const QImage plain(1, 1, QImage::Format_Mono);
        const int across = int((2 / 2.54) * plain.logicalDpiX());
        const int down = int((2 / 2.54) * plain.logicalDpiY());
        QTextFrameFormat format = copy->rootFrame()->frameFormat();
        format.setLeftMargin(across);
        format.setRightMargin(across);
        format.setTopMargin(down);
        format.setBottomMargin(down);
        copy->rootFrame()->setFrameFormat(format);
        body = QRectF(0, 0, device.width(), device.height());
        numberAt = QPointF(body.width() - qreal(across) * device.logicalDpiX() / plain.logicalDpiX(),
                           body.height() - qreal(down) * device.logicalDpiY() / plain.logicalDpiY() +
                               QFontMetrics(copy->defaultFont(), &device).ascent() +
                               5 * device.logicalDpiY() / 72.0);
        copy->setPageSize(body.size());
    }

    int count() const { return copy->pageCount(); }

    // Draws the page (from 1) with a painter on a device of the page and resolution laid out on.
    void draw(QPainter &painter, int page) const
    {
        painter.save();
        const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
        painter.translate(body.left(), body.top() - view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Black on the white page, whatever the palette's text colour.
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(copy->defaultFont());
        const QString number = QString::number(page);
        painter.drawText(qRound(numberAt.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(numberAt.y() + view.top()), number);
        painter.restore();
    }

private:
    std::unique_ptr<QTextDocument> copy;
    QRectF body;
    QPointF numberAt;
};

} // namespace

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
    const bool selectionOnly = printer.printRange() == QPrinter::Selection;
    const QTextCursor cursor = textEdit->textCursor();
    if (selectionOnly && !cursor.hasSelection()) {
        QMessageBox::warning(this, tr("WARNING"), tr("Nothing is selected; nothing was printed."),
                             QMessageBox::Ok);
        return;
    }
    // The browser prints the selection alone only to a printer set to print it: the selection is put into a
    // document of its own, as the browser does.
    QTextDocument *whole = textEdit->document();
    QTextDocument selection;
    if (selectionOnly) {
        selection.setResourceProvider(whole->resourceProvider());
        selection.setMetaInformation(QTextDocument::DocumentTitle,
                                     whole->metaInformation(QTextDocument::DocumentTitle));
        selection.setPageSize(whole->pageSize());
        selection.setDefaultFont(whole->defaultFont());
        selection.setUseDesignMetrics(whole->useDesignMetrics());
        QTextCursor(&selection).insertFragment(cursor.selection());
    }
    // The pages are known once the document is laid out on the printer's page.
    const TextPages pages(selectionOnly ? selection : *whole, printer);
    if (rangesBeyond(printer.pageRanges(), pages.count())) {
        const QString what = pages.count() == 1 ? tr("The report has 1 page")
                                                : tr("The report has %1 pages").arg(pages.count());
        warnRangesBeyond(this, what, pages.count() == 1, printer.pageRanges());
        return;
    }
    if (!printsToFile(printer)) {
        textEdit->print(&printer);
        return;
    }
    const QList<int> order = pagesIntoFile(printer, pages.count());
    // Titled as Export PDF titles its file.
    printIntoFile(this, printer, pdfTitle(), [&](QPagedPaintDevice &device) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        for (qsizetype index = 0; index < order.size(); ++index) {
            if (index > 0)
                device.newPage();
            pages.draw(painter, order.at(index));
        }
        painter.end();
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
    return exportPdfFile(this, pdfFileName(chosen), printer.pageLayout(), printer.resolution(), pdfTitle(),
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
