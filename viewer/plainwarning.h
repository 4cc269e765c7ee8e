#pragma once

#include <QMessageBox>
#include <QString>

// A warning box whose text names files and gives the system's reasons: shown as it is, never as markup.
inline void showPlainWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
