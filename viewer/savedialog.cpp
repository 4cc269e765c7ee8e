#include "viewer/savedialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString askSaveName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                    const std::function<QString(const QString &)> &written)
{
    // The dialog itself does not ask: it would ask about the name typed, not about the one written. It opens
    // again with the name typed when the file is not to be replaced, as it stays open after its own question.
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty())
            return QString();
        const QString name = written(chosen);
        if (!QFileInfo::exists(name))
            return name;
        QMessageBox box(
            QMessageBox::Warning, caption,
            QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                .arg(QFileInfo(name).fileName()),
            QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        if (box.exec() == QMessageBox::Yes)
            return name;
        dialog.selectFile(chosen);
    }
    return QString();
}
