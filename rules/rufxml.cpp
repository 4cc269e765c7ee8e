#include "rules/rufxml.h"

#include <QXmlStreamReader>

QString rufXml::safeText(const QString &text)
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

QStringList rufXml::readNameList(QXmlStreamReader &xml)
{
    // Split at ASCII white space only: a name read from a rule file may hold a no-break space (byte 0xA0)
    // or another character that Unicode counts as a space, and it has to come back as one name.
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    QStringList names;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text.at(i).unicode() : u' ';
        const bool space = c == u' ' || (c >= 9 && c <= 13);
        if (!space && start < 0) {
            start = i;
        } else if (space && start >= 0) {
            names.append(text.mid(start, i - start));
            start = -1;
        }
    }
    return names;
}
