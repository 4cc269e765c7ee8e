#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reads a line-based project file ("netGroup.rsc", the clearance tables) one line at a time, holding one
// line. A file that plainly is no text file of its kind is read no further: a NUL byte, a line longer than
// any the format has, or nothing of its kind (the reader tells with found()) within the first megabyte.
class SDTextLines
{
public:
    SDTextLines(QIODevice &device, qint64 maxLength) : input(device), maxLineLength(maxLength) {}

    // The next line with its line end; false at the end of the file and once the file has been refused.
    bool next(QByteArray &line)
    {
        constexpr qint64 MaxLead = 1024 * 1024;
        if (!refusal.isEmpty() || input.atEnd())
            return false;
        if (!kindFound && input.pos() > MaxLead)
            return refuse(QStringLiteral("nothing of its kind in its first %1 bytes").arg(MaxLead));
        if (buffer.isEmpty())
            buffer.resize(maxLineLength + 3);
        const qint64 got = input.readLine(buffer.data(), buffer.size());
        if (got <= 0)
            return false; // a read error
        line = QByteArray(buffer.constData(), got);
        ++lineNumber;
        if (line.contains('\0'))
            return refuse(QStringLiteral("a NUL byte on line %1").arg(lineNumber));
        qsizetype length = line.size();
        while (length > 0 && (line.at(length - 1) == '\n' || line.at(length - 1) == '\r'))
            --length;
        if (length > maxLineLength || (length == line.size() && !input.atEnd()))
            return refuse(
                QStringLiteral("line %1 is longer than %2 bytes").arg(lineNumber).arg(maxLineLength));
        return true;
    }
    // Tells that the file has shown something of its kind.
    void found() { kindFound = true; }
    // Why the file was refused; empty when it was not.
    const QString &errorText() const { return refusal; }

private:
    bool refuse(const QString &text)
    {
        refusal = text;
        return false;
    }

    QIODevice &input;
    qint64 maxLineLength;
    qint64 lineNumber = 0;
    bool kindFound = false;
    QString refusal;
    QByteArray buffer; // one line and its end, read into the same room each time
};
