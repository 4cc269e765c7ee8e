#include "model/sdxmlcodec.h"

#include <QStringList>
#include <cmath>

namespace sdxml {

int truncToInt(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return int(v);
}

const QString &letterText(int value, const char *letters)
{
    static const QString dash = QStringLiteral("-");
    static const QList<QString> ascii = [] {
        QList<QString> all;
        for (int c = 0; c < 128; ++c)
            all.append(QString(QLatin1Char(char(c))));
        return all;
    }();
    if (value >= 1 && value <= int(qstrlen(letters)))
        return ascii.at(uchar(letters[value - 1]) & 0x7f);
    return dash;
}

QString safeText(const QString &text)
{
    if (isSafeText(text))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                out.append(c);
                out.append(text.at(++i));
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        out.append(c);
    }
    return out;
}

void writeStringLine(QXmlStreamWriter &xml, const QString &line)
{
    static const QString element = QStringLiteral("string");
    qsizetype cr = line.indexOf(QLatin1Char('\r'));
    if (cr < 0) {
        xml.writeTextElement(element, line);
        return;
    }
    xml.writeStartElement(element);
    qsizetype from = 0;
    for (; cr >= 0; cr = line.indexOf(QLatin1Char('\r'), from)) {
        if (cr > from)
            xml.writeCharacters(line.mid(from, cr - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from < line.size())
        xml.writeCharacters(line.mid(from));
    xml.writeEndElement();
}

QStringList writtenLines(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const QString safe = safeText(line);
        if (!safe.isEmpty())
            out.append(safe);
    }
    return out;
}

} // namespace sdxml
