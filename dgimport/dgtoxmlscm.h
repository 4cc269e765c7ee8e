#pragma once

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// The settings of the Design Gateway conversion, stored as the element "dgtoxmlscm" of the settings file.
class DgToXmlScm
{
public:
    DgToXmlScm() = default;
    explicit DgToXmlScm(const QString &dgscmdir);

    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    // True when the ".cir" directory beside the XML file holds a ".sht" sheet newer than the XML file.
    bool isDgSchematicChanged(const QString &xmlPath) const;

    bool isBackup = false;
    QString zndgaout;
    QString dgscmdir;
    QString symbollib;
    QString xmlname;
    QString xmlpath;
    QString backuppath;
};
