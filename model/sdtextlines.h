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
    SDTextLines(QIODevice &device, qint64 maxLength) : m_device(device), m_maxLength(maxLength) {}

    // The next line with its line end; false at the end of the file and once the file has been refused.
    bool next(QByteArray &line)
    {
        constexpr qint64 MaxLead = 1024 * 1024;
        if (!m_errorText.isEmpty() || m_device.atEnd())
            return false;
        if (!m_found && m_device.pos() > MaxLead)
            return refuse(QStringLiteral("nothing of its kind in its first %1 bytes").arg(MaxLead));
        if (m_buffer.isEmpty())
            m_buffer.resize(m_maxLength + 3);
        const qint64 got = m_device.readLine(m_buffer.data(), m_buffer.size());
        if (got <= 0)
            return false; // a read error
        line = QByteArray(m_buffer.constData(), got);
        ++m_line;
        if (line.contains('\0'))
            return refuse(QStringLiteral("a NUL byte on line %1").arg(m_line));
        qsizetype length = line.size();
        while (length > 0 && (line.at(length - 1) == '\n' || line.at(length - 1) == '\r'))
            --length;
        if (length > m_maxLength || (length == line.size() && !m_device.atEnd()))
            return refuse(QStringLiteral("line %1 is longer than %2 bytes").arg(m_line).arg(m_maxLength));
        return true;
    }
    // Tells that the file has shown something of its kind.
    void found() { m_found = true; }
    // Why the file was refused; empty when it was not.
    const QString &errorText() const { return m_errorText; }

private:
    bool refuse(const QString &text)
    {
        m_errorText = text;
        return false;
    }

    QIODevice &m_device;
    qint64 m_maxLength;
    qint64 m_line = 0;
    bool m_found = false;
    QString m_errorText;
    QByteArray m_buffer; // one line and its end, read into the same room each time
};
