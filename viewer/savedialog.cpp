#include "viewer/savedialog.h"

#include "viewer/plainwarning.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Whether the file name, which is there, is to be replaced: the question the dialog itself would ask, with No
// as the default.
bool replaceAnswered(QWidget *parent, const QString &caption, const QString &name)
{
    QMessageBox box(
        QMessageBox::Warning, caption,
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(name).fileName()),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

QString askSaveName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                    const std::function<QString(const QString &)> &written)
{
    // The dialog itself does not ask: it would ask about the name typed, not about the one written. It opens
    // again with the name typed when the file is not to be replaced, as it stays open after its own question,
    // and where a folder has the name written: a file cannot replace that, so nothing is asked.
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty())
            return QString();
        const QString name = written(chosen);
        const QFileInfo info(name);
        if (info.isDir()) {
            showPlainWarning(
                parent, caption,
                QCoreApplication::translate("SaveDialog", "%1 is a folder.\nChoose another name.")
                    .arg(QDir::toNativeSeparators(name)));
        } else if (!info.exists() || replaceAnswered(parent, caption, name)) {
            return name;
        }
        dialog.selectFile(chosen);
    }
    return QString();
}
