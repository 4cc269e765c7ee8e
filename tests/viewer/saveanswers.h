#pragma once

// Answers the modal windows of a save or a print while it lives, as a user would, and keeps the texts of the
// message boxes.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "tests/support/savefaults.h"

#include <functional>
#include <optional>

class SaveAnswers : public QObject
{
public:
    // typed: what is typed into a file dialog's name field, or the file a print dialog prints to; answer:
    // the button a message box gets (Ok where it has not that one).
    explicit SaveAnswers(const QString &typed, QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this, typed, answer] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (box->property("answered").toBool())
                    return;
                box->setProperty("answered", true);
                boxes << box->text();
                defaults << box->standardButton(box->defaultButton());
                QAbstractButton *button = box->button(answer);
                if (!button)
                    button = box->button(QMessageBox::Ok);
                if (button)
                    button->click();
                else
                    box->reject();
                return;
            }
            auto *fileDialog = qobject_cast<QFileDialog *>(modal);
            auto *printDialog = qobject_cast<QPrintDialog *>(modal);
            if (!fileDialog && !printDialog)
                return;
            // A dialog that stays open or opens again after a message box its accepting gave is cancelled.
            if (modal->property("typed").toBool()) {
                if (boxes.size() > modal->property("boxes").toInt()) {
                    if (fileDialog)
                        reopened << fileDialog->selectedFiles().value(0);
                    QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                }
                return;
            }
            modal->setProperty("typed", true);
            modal->setProperty("boxes", int(boxes.size()));
            ++dialogs;
            if (printDialog) {
                if (auto *printers = printDialog->findChild<QComboBox *>(QStringLiteral("printers")))
                    printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
                if (auto *file = printDialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                    file->setText(typed);
            } else if (auto *name = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                name->setText(typed);
            }
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        });
        timer.start();
    }

    QStringList boxes;                           // the texts of the message boxes, in order
    QList<QMessageBox::StandardButton> defaults; // their default buttons (NoButton for none)
    QStringList reopened; // the names a file dialog that stayed open or opened again would give as it is
    int dialogs = 0;      // the file and print dialogs answered

private:
    QTimer timer;
};

// Prints into target through print(), answering the print dialog, under the fault ("limit": a file-size
// limit of 4 KB, "full": the file system is full already, "": none), and checks what the user is told: one
// dialog, and for a fault one warning that names the file and the reason and says that the file of that name
// stays as it was (the file exists). Check QTest::currentTestFailed() after it.
inline void printIntoFileTold(const QString &target, const QString &fault, const std::function<void()> &print)
{
    SaveAnswers answers(target);
    {
        std::optional<FileSizeLimit> limit;
        if (fault == QLatin1String("limit"))
            limit.emplace(4096);
        print();
    }
    QCOMPARE(answers.dialogs, 1);
    const QStringList failures = answers.boxes.filter(QStringLiteral("could not be written"));
    QCOMPARE(failures.size(), int(!fault.isEmpty()));
    if (fault.isEmpty())
        return;
    const QString told = failures.first();
    QVERIFY2(told.startsWith("The PDF file\n" + target + "\ncould not be written: "), qPrintable(told));
    QVERIFY2(namesReason(told.section('\n', 2, 2).remove(QStringLiteral("could not be written: "))),
             qPrintable(told));
    QVERIFY2(told.endsWith(QStringLiteral("\nA file of that name stays as it was.")), qPrintable(told));
}
