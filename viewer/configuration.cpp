/*
 * Loads and saves the user settings as one XML file. The root element carries the colours, widths
 * and data path as attributes. Its children hold the component-attribute names, the net-group
 * colours, the DG import settings and the PCB layer settings. Tables that pair attribute names
 * with member pointers drive both reading and writing, so a setting added to a table is read and
 * written the same way. readFile overwrites only the settings the file names, and writeFile builds
 * the whole document in memory before handing it to a save file in one write.
 */
#include "viewer/configuration.h"

#include "model/sdsavefile.h"
#include "rules/rufxml.h"

#include "viewer/scmsheetstyle.h"
#include "viewer/viewerlog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

// The shared settings object; its members hold the class defaults until readFile overwrites them.
Configuration appConfig;

namespace {

struct ColorAttribute
{
    const char *name;
    // Pointer to the Configuration member the attribute maps to, applied as this->* so one loop
    // serves every colour.
    QColor Configuration::*member;
};

struct WidthAttribute
{
    const char *name;
    float Configuration::*member;
};

// Root attributes in file order: colours first, then widths, then the data path and the clearance-class
// colours.
const ColorAttribute leadingColors[] = {
    {"colbackground", &Configuration::colBackground},
    {"colnetbus", &Configuration::colNetBus},
    {"colnetwire", &Configuration::colNetWire},
    {"colnetattribute", &Configuration::colNetAttribute},
    {"colcompreference", &Configuration::colCompReference},
    {"colcompattribute", &Configuration::colCompAttribute},
    {"colcompfigure", &Configuration::colCompFigure},
    {"colfigure", &Configuration::colFigure},
    {"coltext", &Configuration::colText},
    {"colselect", &Configuration::colSelect},
};

// Widths are written with one decimal by widthText and read back with toFloat.
const WidthAttribute widths[] = {
    {"wirewidth", &Configuration::wireWidth},         {"selectwirewidth", &Configuration::selectWireWidth},
    {"buswidth", &Configuration::busWidth},           {"figurewidth", &Configuration::figureWidth},
    {"deftextheight", &Configuration::defTextHeight},
};

// Written after datapath; readFile looks every attribute up by name, so the order matters only to
// the file's look.
const ColorAttribute trailingColors[] = {
    {"netclasscolrow", &Configuration::netClassColRow},
    {"netclasscolcolumn", &Configuration::netClassColColumn},
};

// Texts lose the characters XML cannot carry (a control character in a path or a group name), so the
// settings still save.
QString safe(const QString &text)
{
    // Text already safe goes out as it is; only otherwise is a cleaned copy made.
    return rufXml::isSafeText(text) ? text : rufXml::safeText(text);
}

QString widthText(float width)
{
    // Fixed notation with one decimal, so 2.0f is written "2.0", and a width with more decimals
    // comes back rounded after a save and a read.
    return QString("%1").arg(double(width), 0, 'f', 1);
}

void readCompAttribs(QXmlStreamReader &xml, QStringList &names)
{
    // readNextStartElement returns false at the end of compattribs, which ends the loop there;
    // names are appended to the list already held, so reading twice adds them twice.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name"))
            names.append(xml.readElementText());
        else
            xml.skipCurrentElement();
    }
}

void readNetGroups(QXmlStreamReader &xml, QHash<QString, QColor> &groups)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("netgroup")) {
            const QXmlStreamAttributes attrs = xml.attributes();
            // A missing or unreadable color attribute gives an invalid QColor; a group already in
            // the table takes the new colour.
            groups.insert(attrs.value("name").toString(), QColor(attrs.value("color").toString()));
        }
        // Skips the rest of a netgroup element and the whole of any other, so the loop stays on
        // the table's own children.
        xml.skipCurrentElement();
    }
}

} // namespace

// Until the file names one, the data path is Qt's writable per-application data directory.
Configuration::Configuration() : dataPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
{
}

void Configuration::setDgToXmlScm(const DgToXmlScm &settings)
{
    // Assigning the object to itself is skipped.
    if (&settings != &dgToXmlScm)
        dgToXmlScm = settings;
}

void Configuration::mergeNetGroupColors(const QHash<QString, QColor> &groups)
{
    // insert replaces the colour of a group already held and adds the others.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        netGroupColors.insert(it.key(), it.value());
}

void Configuration::readFile(const QString &dir)
{
    QFile file(dir + "/" + fileName());
    // A missing or unreadable file leaves every setting as it is, with no report.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        // Every element named quorbeline is taken, wherever it lies; all other elements are passed
        // over.
        if (!xml.isStartElement() || xml.name() != QLatin1String("quorbeline"))
            continue;
        const QXmlStreamAttributes attrs = xml.attributes();
        // A missing attribute keeps the member; colour text that QColor cannot parse gives an
        // invalid colour.
        auto readColor = [&](const ColorAttribute &attr) {
            if (attrs.hasAttribute(attr.name))
                this->*attr.member = QColor(attrs.value(attr.name).toString());
        };
        std::for_each(std::begin(leadingColors), std::end(leadingColors), readColor);
        std::for_each(std::begin(trailingColors), std::end(trailingColors), readColor);
        // toFloat gives 0 for text that is no number, so a bad width reads as 0.
        for (const WidthAttribute &attr : widths) {
            if (attrs.hasAttribute(attr.name))
                this->*attr.member = attrs.value(attr.name).toString().toFloat();
        }
        if (attrs.hasAttribute("datapath"))
            dataPath = attrs.value("datapath").toString();

        // The children; an unknown one ends them.
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("compattribs")) {
                readCompAttribs(xml, compAttribs);
            } else if (name == QLatin1String("netgrouptable")) {
                readNetGroups(xml, netGroupColors);
            } else if (name == QLatin1String("dgtoxmlscm")) {
                dgToXmlScm.readXml(xml);
            } else if (name == QLatin1String("pcblayercfg")) {
                // Reads its layers up to the end of the document, so both loops here end after it.
                pcbLayerConfig.readXml(xml);
            } else {
                // The outer loop then only looks for another root element, so any setting after
                // the unknown child keeps its value.
                break;
            }
        }
    }
}

bool Configuration::writeFile(const QString &dir, QString *error) const
{
    sdsave::SaveFile file(dir + "/" + fileName());
    // Logs and, when asked, stores the reason; returns false so callers can return its result.
    const auto fail = [&](const QString &reason) {
        qCDebug(qbViewerLog) << "Cannot write the settings file" << file.fileName() << reason;
        if (error)
            *error = reason;
        return false;
    };
    // A directory that cannot be made gives no reason of its own: opening the file in it then fails and
    // gives the system's.
    if (!QDir().mkpath(dir))
        qCDebug(qbViewerLog) << "Cannot create the settings directory" << dir;
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement("quorbeline");
    for (const ColorAttribute &attr : leadingColors)
        xml.writeAttribute(attr.name, (this->*attr.member).name());
    for (const WidthAttribute &attr : widths)
        xml.writeAttribute(attr.name, widthText(this->*attr.member));
    xml.writeAttribute("datapath", safe(dataPath));
    for (const ColorAttribute &attr : trailingColors)
        xml.writeAttribute(attr.name, (this->*attr.member).name());

    // Names that are empty as written are left out, and a list left empty so is not written at all: it
    // reads back as no list.
    QStringList writtenAttribs;
    for (const QString &name : compAttribs) {
        const QString written = safe(name);
        if (!written.isEmpty())
            writtenAttribs.append(written);
    }
    if (!writtenAttribs.isEmpty()) {
        xml.writeStartElement("compattribs");
        for (const QString &name : std::as_const(writtenAttribs))
            xml.writeTextElement("name", name);
        xml.writeEndElement();
    }
    if (!netGroupColors.isEmpty()) {
        xml.writeStartElement("netgrouptable");
        // Names as written decide the entries: two names that differ only by a dropped character are one.
        QStringList groups = netGroupColors.keys();
        // QHash gives keys in no fixed order; sorting makes the choice repeatable, and when two
        // groups give one written name the colour of the later one in sort order is kept, as
        // QMap::insert replaces.
        groups.sort();
        // A QMap writes its entries in name order, so the file stays the same between saves of the
        // same table.
        QMap<QString, QColor> written;
        for (const QString &group : std::as_const(groups))
            written.insert(safe(group), netGroupColors.value(group));
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            xml.writeEmptyElement("netgroup");
            xml.writeAttribute("name", it.key());
            xml.writeAttribute("color", it.value().name());
        }
        xml.writeEndElement();
    }
    // Without both a directory and a symbol library no element is written, and a later read leaves
    // the DG settings held in memory as they are.
    if (!dgToXmlScm.dgscmdir.isEmpty() && !dgToXmlScm.symbollib.isEmpty())
        dgToXmlScm.writeXml(xml);
    // Written last because PcbLayerConfig::readXml reads layers up to the end of the document.
    pcbLayerConfig.writeXml(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    // The document goes to the file in one write, so that a write cut short (a full disk, a file-size limit)
    // can tell how much of it reached the file.
    QString reason;
    // A writer error or a short write cancels the save file before the reason is returned.
    if (xml.hasError() || file.write(document) != document.size()) {
        reason = sdsave::writeFailure(file, document.size());
        file.cancelWriting();
        return fail(reason);
    }
    // commit can still fail, and then gives its own reason.
    if (!file.commit(&reason))
        return fail(reason);
    return true;
}

void PcbLayerConfig::readXml(QXmlStreamReader &xml)
{
    // The background is always replaced; a missing attribute gives an invalid colour.
    background = QColor(xml.attributes().value("backgroundcol").toString());
    // The element comes last in the file, so its layers are read up to the end of the document.
    while (!xml.atEnd()) {
        xml.readNext();
        // Layers are added to those already held; a name seen again replaces that layer.
        if (!xml.isStartElement() || xml.name() != QLatin1String("layer"))
            continue;
        const QXmlStreamAttributes attrs = xml.attributes();
        PcbLayer layer;
        // toInt gives 0 for a missing attribute or one that is no number.
        layer.layernr = attrs.value("layernr").toInt();
        layer.fillstyle = attrs.value("fillstyle").toInt();
        layer.color = QColor(attrs.value("color").toString());
        layers.insert(attrs.value("name").toString(), layer);
    }
}

void PcbLayerConfig::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement("pcblayercfg");
    xml.writeAttribute("backgroundcol", background.name());
    // A QMap gives the layers in name order; only the name goes through safe, the other values are
    // numbers and colour names.
    for (auto it = layers.cbegin(); it != layers.cend(); ++it) {
        xml.writeEmptyElement("layer");
        xml.writeAttribute("name", safe(it.key()));
        xml.writeAttribute("layernr", QString::number(it.value().layernr));
        xml.writeAttribute("color", it.value().color.name());
        xml.writeAttribute("fillstyle", QString::number(it.value().fillstyle));
    }
    xml.writeEndElement();
}

// Copies only the drawing colours and line widths; the background, net-attribute and reference
// colours and the text height stay out of the style.
ScmSheetStyle ScmSheetStyle::fromConfiguration(const Configuration &config)
{
    ScmSheetStyle style;
    style.netWire = config.colNetWire;
    style.netBus = config.colNetBus;
    style.compAttribute = config.colCompAttribute;
    style.compFigure = config.colCompFigure;
    style.blockFigure = config.colFigure;
    style.text = config.colText;
    style.select = config.colSelect;
    style.wireWidth = config.wireWidth;
    style.busWidth = config.busWidth;
    style.figureWidth = config.figureWidth;
    style.selectWireWidth = config.selectWireWidth;
    return style;
}
