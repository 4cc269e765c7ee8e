#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

// A warning box whose text names files and gives the system's reasons: shown as it is, never as markup.
inline void showPlainWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Warns that a file could not be written: text names the file and gives the reason; where a file of that name
// was there before the write (existed), the warning adds that it stays as it was.
inline void warnFailedWrite(QWidget *parent, const QString &text, bool existed)
{
    const QString kept = QCoreApplication::translate("MainWindow", "A file of that name stays as it was.");
    showPlainWarning(parent, QCoreApplication::translate("MainWindow", "WARNING"),
                     existed ? text + QLatin1Char('\n') + kept : text);
}
