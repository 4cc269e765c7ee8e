#pragma once

#include <QLabel>
#include <QString>

// The line at the top of a report window that says what the report lacks when the design was read only in
// part; hidden while there is nothing to say.
inline QLabel *makeReportNote(QWidget *window)
{
    auto *note = new QLabel(window);
    note->setObjectName("readNote");
    note->setWordWrap(true);
    // The note names files and lines of the design: shown as it is, never as markup.
    note->setTextFormat(Qt::PlainText);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->hide();
    return note;
}

inline void showReportNote(QLabel *label, const QString &note)
{
    label->setText(note);
    label->setVisible(!note.isEmpty());
}
