#pragma once

#include <QString>

// Texts as an XML file can carry them, for every writer of the program's XML files.
namespace xmlText {

// The text without the characters XML 1.0 cannot carry (the null character, the control characters other
// than tab, LF and CR, U+FFFE, U+FFFF and unpaired surrogates). Shares the original when nothing is dropped.
QString safeText(const QString &text);
inline bool isSafeText(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || (u >= 0xD800 && (u < 0xE000 || u >= 0xFFFE)))
            return false;
    }
    return true;
}

// Whether anything of the text is written: a text of only characters XML cannot carry reads back as an empty
// one, so an optional text like that is left out as an empty one is.
inline bool isWritten(const QString &text)
{
    return !text.isEmpty() && (isSafeText(text) || !safeText(text).isEmpty());
}

} // namespace xmlText
