/*
 * Copies the text unit by unit, leaving out what XML 1.0 cannot carry; a text that isSafeText
 * passes comes back unchanged.
 */
#include "base/xmltext.h"

QString xmlText::safeText(const QString &text)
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
        // A high surrogate is kept only with the low one right after it, and i steps past the
        // pair; "A", U+D800, "B" gives "AB".
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                out.append(c);
                out.append(text.at(++i));
            }
            continue;
        }
        // A low surrogate reaching here had no high one before it.
        if (c.isLowSurrogate())
            continue;
        out.append(c);
    }
    return out;
}
