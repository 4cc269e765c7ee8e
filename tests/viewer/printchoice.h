#pragma once

// Sets the options of each print dialog shown while it lives, as a user would, as the dialog comes up: the
// pages from first to last (0 to 0: all of them), the last page first, and the number of copies, collated
// or not.

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>

class PrintChoice : public QObject
{
public:
    struct Options
    {
        int from = 0;
        int to = 0;
        bool reverse = false;
        int copies = 1;
        bool collate = true;
    };

    explicit PrintChoice(const Options &chosen) : options(chosen) { qApp->installEventFilter(this); }
    PrintChoice(int from, int to) : PrintChoice(Options{from, to}) {}

    int shown = 0; // the dialogs whose options were set

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QPrintDialog *>(watched);
        if (!dialog || event->type() != QEvent::Show)
            return false;
        auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *first = dialog->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *last = dialog->findChild<QSpinBox *>(QStringLiteral("to"));
        auto *reverse = dialog->findChild<QCheckBox *>(QStringLiteral("reverse"));
        auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *collate = dialog->findChild<QCheckBox *>(QStringLiteral("collate"));
        if (!range || !first || !last || !reverse || !copies || !collate)
            return false;
        if (options.from > 0) {
            range->setChecked(true);
            first->setValue(options.from);
            last->setValue(options.to);
        }
        reverse->setChecked(options.reverse);
        copies->setValue(options.copies);
        collate->setChecked(options.collate);
        ++shown;
        return false;
    }

private:
    Options options;
};
