#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace sdxml {
class XmlReader;
}
class QXmlStreamWriter;

// A design's net groups with the colours their nets are drawn in (element "netgrouptable"); a colour may be
// invalid, meaning the group has no colour yet.
class NetGroupColors : public QHash<QString, QColor>
{
public:
    using QHash<QString, QColor>::QHash;
    NetGroupColors(const QHash<QString, QColor> &other) : QHash<QString, QColor>(other) {}

    // Writes the element "netgrouptable" when the table is not empty (groups by name; an invalid colour as
    // black).
    void writeXml(QXmlStreamWriter &xml) const;
    // Adds the groups of a "netgrouptable" element; entered on its start tag, returns on its end tag.
    void readXml(sdxml::XmlReader &xml);
};

// Reads a net-group file ("netGroup.rsc": one quoted group name per line) into a new table owned by the
// caller; each group gets an invalid colour. A file that cannot be opened gives an empty table. A file that
// plainly is none (a NUL byte, a line far too long, no group in its first megabyte) is read no further, with
// the reason in errorText (empty when the file was read to its end).
NetGroupColors *readNetGroupFile(const QString &path, QString *errorText = nullptr);
