#pragma once

#include "dgimport/dgtoxmlscm.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;

// The settings of one layer of the PCB geometry window.
struct PcbLayer
{
    int fillstyle = 0;
    QColor color;
    int layernr = 0;
};

// The layer settings of the PCB geometry window: element "pcblayercfg" of the settings file.
class PcbLayerConfig
{
public:
    void readXml(QXmlStreamReader &xml);
    void writeXml(QXmlStreamWriter &xml) const;

    QMap<QString, PcbLayer> layers;
    QColor background = Qt::black;
};

// All user settings; one global object (appConfig), stored in "quorbeline.cfg".
class Configuration
{
public:
    Configuration();

    // Reads dir/quorbeline.cfg when it exists; otherwise nothing changes.
    void readFile(const QString &dir);
    // Writes dir/quorbeline.cfg, creating dir when missing; the old file stays unless the whole file was
    // written. On false error, when given, holds why.
    bool writeFile(const QString &dir, QString *error = nullptr) const;
    void setDgToXmlScm(const DgToXmlScm &settings);
    // Takes a design's net-group colours: a group already known gets the new colour, others are added.
    void mergeNetGroupColors(const QHash<QString, QColor> &groups);

    static QString fileName() { return QStringLiteral("quorbeline.cfg"); }

    QStringList compAttribs;
    QSet<QString> knownCompAttribs;
    QHash<QString, QColor> netGroupColors;
    QColor colNetWire = Qt::darkGreen;
    QColor colNetBus = Qt::darkMagenta;
    QColor colNetAttribute = Qt::darkGreen;
    QColor colCompReference = Qt::darkBlue;
    QColor colCompAttribute = Qt::darkBlue;
    QColor colCompFigure = Qt::black;
    QColor colFigure = Qt::black;
    QColor colText = Qt::black;
    QColor colBackground = Qt::gray;
    QColor colSelect = Qt::red;
    QColor netClassColRow = Qt::cyan;
    QColor netClassColColumn = Qt::yellow;
    float wireWidth = 0.1f;
    float busWidth = 1.0f;
    float figureWidth = 0.1f;
    float defTextHeight = 2.0f;
    float selectWireWidth = 0.5f;
    QString dataPath;
    QString pcbCoordinateAttr = QStringLiteral("PcbCoordinate");
    QString pcbSideAttr = QStringLiteral("PcbSide");
    QString scmPageAttr = QStringLiteral("ScmPage");
    QString scmSymbolNameAttr = QStringLiteral("ScmSymbolName");
    DgToXmlScm dgToXmlScm;
    PcbLayerConfig pcbLayerConfig;
};

extern Configuration appConfig;
