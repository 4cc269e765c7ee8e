#include "rules/rufxml.h"

#include <QXmlStreamReader>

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
