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
