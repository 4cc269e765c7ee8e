#include "viewer/savedialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString askSaveName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                    const QString &defaultSuffix, const std::function<QString(const QString &)> &written)
{
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return QString();
    const QString name = written(chosen);
    // The dialog asked about the name chosen; a file of another name is asked about here, as the dialog asks.
    if (name != chosen && QFileInfo::exists(name)) {
        QMessageBox box(
            QMessageBox::Warning, caption,
            QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                .arg(QFileInfo(name).fileName()),
            QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        if (box.exec() != QMessageBox::Yes)
            return QString();
    }
    return name;
}
