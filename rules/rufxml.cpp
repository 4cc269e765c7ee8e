#include "rules/rufxml.h"

namespace {

// The separators of a name-list text: ASCII white space only. A name read from a rule file may hold a
// no-break space (byte 0xA0) or another character that Unicode counts as a space, and it has to come back as
// one name.
inline bool isNameSeparator(char16_t c)
{
    return c == u' ' || (c >= 9 && c <= 13);
}

// Calls take with each word of text: the runs between separators.
template <class Take> void forEachWord(const QString &text, Take take)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || isNameSeparator(text.at(i).unicode());
        if (!separator && start < 0) {
            start = i;
        } else if (separator && start >= 0) {
            take(QStringView(text).mid(start, i - start));
            start = -1;
        }
    }
}

} // namespace

QString rufXml::nameListText(const QStringList &names)
{
    QString text;
    for (const QString &name : names) {
        forEachWord(safeText(name), [&](QStringView word) {
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += word;
        });
    }
    return text;
}

QStringList rufXml::readNameList(rufXmlIn &xml)
{
    const QString text = xml.readElementText();
    QStringList names;
    forEachWord(text, [&](QStringView word) { names.append(word.toString()); });
    return names;
}
