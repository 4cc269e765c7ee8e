#pragma once

#include <QEvent>
#include <QLabel>
#include <QMargins>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>

#include <algorithm>

// The note at the top of a report window that says what the report lacks when the design was read only in
// part; hidden while there is nothing to say. It takes the height of its text up to a few lines and scrolls
// beyond them, so that the report below keeps most of the window whatever the note holds.
//
// The box always shows whole lines: the label has no margins of its own (space around the text is kept by
// the box, outside the part that scrolls), the box is as high as its lines up to the most it shows, and the
// wheel scrolls it line by line. The note is only read: the keyboard passes it by (the report below keeps
// the focus and Tab never stops on it), while the wheel scrolls it and the mouse selects its text.
class ReportNote : public QScrollArea
{
public:
    // The most lines of the note shown at once.
    static constexpr int shownLines = 4;

    explicit ReportNote(QWidget *window) : QScrollArea(window), text(new QLabel)
    {
        setObjectName("readNoteBox");
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setObjectName("readNote");
        text->setWordWrap(true);
        // The note names files and lines of the design: shown as it is, never as markup.
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A click gives the label the focus, so that the text it selects can be copied; Tab passes it by.
        text->setFocusPolicy(Qt::ClickFocus);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setWidget(text);
        // A scroll area grows with the room it is given: this one only up to its text.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        followFont();
        hide();
    }

    QLabel *label() const { return text; }

    // Keeps the text this far off the box's edges.
    void setTextMargin(int margin)
    {
        setViewportMargins(margin, margin, margin, margin);
        updateGeometry();
    }

    void setNote(const QString &note)
    {
        text->setText(note);
        setVisible(!note.isEmpty());
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The horizontal scroll bar is never shown; the vertical one only where the text is cut to the
        // lines shown, which it cannot lengthen.
        const QMargins margins = viewportMargins();
        const int around = 2 * frameWidth();
        const int needed =
            text->heightForWidth(std::max(1, width - around - margins.left() - margins.right()));
        return std::min(needed, shownLines * lineHeight()) + around + margins.top() + margins.bottom();
    }
    QSize sizeHint() const override
    {
        const QMargins margins = viewportMargins();
        const int width = text->sizeHint().width() + 2 * frameWidth() + margins.left() + margins.right();
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void changeEvent(QEvent *event) override
    {
        QScrollArea::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            followFont();
    }

private:
    int lineHeight() const { return text->fontMetrics().lineSpacing(); }
    // One wheel step scrolls whole lines of the label's font.
    void followFont()
    {
        verticalScrollBar()->setSingleStep(lineHeight());
        updateGeometry();
    }

    QLabel *text;
};
