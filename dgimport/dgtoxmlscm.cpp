/*
 * Loads and saves the conversion settings as the attributes of one empty "dgtoxmlscm" element. It
 * also tells whether a converted schematic is older than a sheet in the ".cir" directory beside
 * it. readXml expects the reader to stand on that element's start, and writeXml writes the whole
 * element.
 */
#include "dgimport/dgtoxmlscm.h"
#include "dgimport/dglogging.h"

#include "rules/rufxml.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

DgToXmlScm::DgToXmlScm(const QString &directory) : dgscmdir(directory) {}

void DgToXmlScm::readXml(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attrs = xml.attributes();
    // Only the exact value "backup" sets the flag; an absent attribute or any other value leaves
    // it false.
    isBackup = attrs.hasAttribute("project") && attrs.value("project") == QLatin1String("backup");
    // An absent attribute gives an empty string, so a partial element still loads.
    zndgaout = attrs.value("zndgaout").toString();
    dgscmdir = attrs.value("dgscmdir").toString();
    symbollib = attrs.value("symbollib").toString();
    xmlpath = attrs.value("xmlpath").toString();
    backuppath = attrs.value("backuppath").toString();
    xmlname = attrs.value("xmlname").toString();
    // Steps past the start element, which for an empty element leaves the reader on its end
    // element.
    xml.readNext();
}

void DgToXmlScm::writeXml(QXmlStreamWriter &xml) const
{
    // The attributes below must follow at once, since writeEmptyElement leaves the start tag open
    // for them.
    xml.writeEmptyElement("dgtoxmlscm");
    // The attribute is written only for a backup, which matches readXml treating its absence as
    // false.
    if (isBackup)
        xml.writeAttribute("project", "backup");
    xml.writeAttribute("zndgaout", rufXml::safeText(zndgaout));
    xml.writeAttribute("dgscmdir", rufXml::safeText(dgscmdir));
    xml.writeAttribute("symbollib", rufXml::safeText(symbollib));
    xml.writeAttribute("xmlpath", rufXml::safeText(xmlpath));
    xml.writeAttribute("backuppath", rufXml::safeText(backuppath));
    xml.writeAttribute("xmlname", rufXml::safeText(xmlname));
}

bool DgToXmlScm::isDgSchematicChanged(const QString &xmlPath) const
{
    const QFileInfo xmlInfo(xmlPath);
    // baseName stops at the first dot: "/d/board.v2.xml" looks for "/d/board.cir".
    const QDir cirDir(QString("%1/%2.cir").arg(xmlInfo.absolutePath(), xmlInfo.baseName()));
    // With no ".cir" directory nothing can be newer, so the answer is false.
    if (!cirDir.exists())
        return false;
    const QDateTime xmlTime = xmlInfo.lastModified();
    const QFileInfoList entries = cirDir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        // Only a strictly later time counts. The suffix test is case-sensitive, so "A.SHT" is not
        // checked.
        if (entry.suffix() == QLatin1String("sht") && entry.lastModified() > xmlTime) {
            qCDebug(lcDgImport).noquote() << "Sheet newer than its schematic file:" << entry.filePath();
            return true;
        }
    }
    return false;
}
