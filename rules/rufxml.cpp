#include "rules/rufxml.h"

#include <QXmlStreamReader>

QStringList rufXml::readNameList(QXmlStreamReader &xml)
{
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
