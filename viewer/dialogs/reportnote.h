#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QString>

#include <algorithm>

// The note at the top of a report window that says what the report lacks when the design was read only in
// part; hidden while there is nothing to say. It takes the height of its text up to a few lines and scrolls
// beyond them, so that the report below keeps most of the window whatever the note holds.
class ReportNote : public QScrollArea
{
public:
    explicit ReportNote(QWidget *window) : QScrollArea(window), text(new QLabel)
    {
        setObjectName("readNoteBox");
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setObjectName("readNote");
        text->setWordWrap(true);
        // The note names files and lines of the design: shown as it is, never as markup.
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setWidget(text);
        // A scroll area grows with the room it is given: this one only up to its text.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        hide();
    }

    QLabel *label() const { return text; }

    void setNote(const QString &note)
    {
        text->setText(note);
        setVisible(!note.isEmpty());
        updateGeometry();
    }

    // The most the note takes of the window's height: four lines of text.
    int maximumTextHeight() const
    {
        const QMargins margins = text->contentsMargins();
        return 4 * text->fontMetrics().lineSpacing() + 2 * text->margin() + margins.top() + margins.bottom();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int frame = 2 * frameWidth();
        const int needed = text->heightForWidth(std::max(1, width - frame));
        return std::min(needed, maximumTextHeight()) + frame;
    }
    QSize sizeHint() const override
    {
        const int width = text->sizeHint().width() + 2 * frameWidth();
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, heightForWidth(text->sizeHint().width())}; }

private:
    QLabel *text;
};
