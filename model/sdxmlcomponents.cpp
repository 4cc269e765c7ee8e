#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"

using namespace sdxml;

namespace {

// The symbol file name as written: without directory (slash or backslash), cut at its first ".", upper case.
QString symbolFileBaseName(const QString &filename)
{
    const qsizetype slash =
        qMax(filename.lastIndexOf(QLatin1Char('/')), filename.lastIndexOf(QLatin1Char('\\')));
    QStringView base = QStringView(filename).mid(slash + 1);
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base = base.left(dot);
    return base.toString().toUpper();
}

} // namespace

void SDXmlElements::readPropertyInto(XmlReader &xml, SDPropertyList &properties)
{
    SDProperty property;
    property.lines.clear();
    readProp(xml, property);
    const QString key = property.name;
    properties.emplace_back(key, std::move(property));
}

bool SDXmlElements::readPropOrView(XmlReader &xml, QStringView name, SDPropertyList &properties,
                                   ListBuffer<SDView, 4> &views)
{
    if (is(name, u"PROP"))
        readPropertyInto(xml, properties);
    else if (is(name, u"VIEW"))
        readView(xml, views.next());
    else
        return false;
    return true;
}

void SDXmlElements::writeComp(QXmlStreamWriter &xml, const SDComponent &comp)
{
    startElement(xml, QStringLiteral("COMP"));
    xml.writeAttribute(QStringLiteral("symbolblockflag"),
                       comp.symbolblockflag != 0 ? QStringLiteral("B") : QStringLiteral("S"));
    attrFlag(xml, QStringLiteral("outputflag"), comp.outputflag);
    attrInt(xml, QStringLiteral("color"), comp.color);
    attrInt(xml, QStringLiteral("id"), comp.id);
    attrInt(xml, QStringLiteral("bitcount"), comp.bitcount);
    attrInt(xml, QStringLiteral("functiontype"), comp.functiontype);
    attrInt(xml, QStringLiteral("comptype"), comp.comptype);
    attrReal(xml, QStringLiteral("x"), comp.x);
    attrReal(xml, QStringLiteral("y"), comp.y);
    attrReal(xml, QStringLiteral("angle"), comp.angle);
    attrReal(xml, QStringLiteral("scale"), comp.scale);
    attrFlag(xml, QStringLiteral("mirror"), comp.mirror);
    attrFlag(xml, QStringLiteral("contentflag"), comp.contentflag);
    attrInt(xml, QStringLiteral("pathnr"), comp.pathnr);
    attrText(xml, QStringLiteral("filename"), symbolFileBaseName(comp.filename));
    writeProperties(xml, comp.properties);
    writeViews(xml, comp.views);
    for (const SDCompPin &pin : comp.pins)
        writeCompPin(xml, pin);
    endElement(xml);
}

void SDXmlElements::readComp(XmlReader &xml, SDComponent &comp)
{
    comp.symbolblockflag = 1; // absent: a hierarchical block
    comp.outputflag = comp.mirror = comp.contentflag = false;
    comp.color = comp.id = comp.bitcount = comp.functiontype = comp.comptype = comp.pathnr = 0;
    comp.x = comp.y = comp.angle = comp.scale = 0;
    comp.filename.clear();
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        switch (n.size()) {
        case 1:
            if (is(n, u"x"))
                comp.x = toReal(v);
            else if (is(n, u"y"))
                comp.y = toReal(v);
            break;
        case 2:
            if (is(n, u"id"))
                comp.id = toInt(v);
            break;
        default:
            if (is(n, u"symbolblockflag"))
                comp.symbolblockflag = is(v, u"S") ? 0 : 1;
            else if (is(n, u"outputflag"))
                comp.outputflag = toFlag(v);
            else if (is(n, u"color"))
                comp.color = toInt(v);
            else if (is(n, u"bitcount"))
                comp.bitcount = toInt(v);
            else if (is(n, u"functiontype"))
                comp.functiontype = toInt(v);
            else if (is(n, u"comptype"))
                comp.comptype = toInt(v);
            else if (is(n, u"angle"))
                comp.angle = toReal(v);
            else if (is(n, u"scale"))
                comp.scale = toReal(v);
            else if (is(n, u"mirror"))
                comp.mirror = toFlag(v);
            else if (is(n, u"contentflag"))
                comp.contentflag = toFlag(v);
            else if (is(n, u"pathnr"))
                comp.pathnr = toInt(v);
            else if (is(n, u"filename"))
                comp.filename = shared(v);
        }
    });
    // The pins go to a list that takes exactly their number.
    QVarLengthArray<std::pair<int, SDCompPin>, 16> pins;
    SDPropertyList properties;
    ListBuffer<SDView, 4> views;
    readChildren(xml, [&](QStringView name) {
        if (!is(name, u"COMPPIN"))
            return readPropOrView(xml, name, properties, views);
        SDCompPin &pin = pins.emplace_back().second;
        readCompPin(xml, pin);
        pins.back().first = pin.pinid;
        return true;
    });
    addProperties(comp.properties, properties);
    views.moveTo(comp.views);
    if (comp.pins.isEmpty()) {
        comp.pins.assign(pins);
    } else {
        for (auto &pin : pins)
            comp.pins.insert(pin.first, std::move(pin.second));
    }
}

void SDXmlElements::writeCompPin(QXmlStreamWriter &xml, const SDCompPin &pin)
{
    startElement(xml, QStringLiteral("COMPPIN"));
    attrInt(xml, QStringLiteral("pinid"), pin.pinid);
    attrInt(xml, QStringLiteral("bitcount"), pin.bitcount);
    attrReal(xml, QStringLiteral("x"), pin.x);
    attrReal(xml, QStringLiteral("y"), pin.y);
    attrFlag(xml, QStringLiteral("connect"), pin.connect);
    writeProperties(xml, pin.properties);
    writeViews(xml, pin.views);
    endElement(xml);
}

void SDXmlElements::readCompPin(XmlReader &xml, SDCompPin &pin)
{
    pin.pinid = pin.bitcount = 0;
    pin.x = pin.y = 0;
    pin.connect = false;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"x"))
            pin.x = toReal(v);
        else if (is(n, u"y"))
            pin.y = toReal(v);
        else if (is(n, u"pinid"))
            pin.pinid = toInt(v);
        else if (is(n, u"bitcount"))
            pin.bitcount = toInt(v);
        else if (is(n, u"connect"))
            pin.connect = toFlag(v);
    });
    SDPropertyList properties;
    ListBuffer<SDView, 4> views;
    readChildren(xml, [&](QStringView name) { return readPropOrView(xml, name, properties, views); });
    addProperties(pin.properties, properties);
    views.moveTo(pin.views);
    shareTable(pin.properties);
}

void SDXmlElements::writePin(QXmlStreamWriter &xml, const SDLibPin &pin)
{
    startElement(xml, QStringLiteral("PIN"));
    attrInt(xml, QStringLiteral("id"), pin.id);
    attrInt(xml, QStringLiteral("bitcount"), pin.bitcount);
    attrReal(xml, QStringLiteral("x"), pin.x);
    attrReal(xml, QStringLiteral("y"), pin.y);
    writeProperties(xml, pin.properties);
    writeViews(xml, pin.views);
    endElement(xml);
}

void SDXmlElements::readPin(XmlReader &xml, SDLibPin &pin)
{
    pin.id = pin.bitcount = 0;
    pin.x = pin.y = 0;
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"x"))
            pin.x = toReal(v);
        else if (is(n, u"y"))
            pin.y = toReal(v);
        else if (is(n, u"id"))
            pin.id = toInt(v);
        else if (is(n, u"bitcount"))
            pin.bitcount = toInt(v);
    });
    SDPropertyList properties;
    ListBuffer<SDView, 4> views;
    readChildren(xml, [&](QStringView name) { return readPropOrView(xml, name, properties, views); });
    addProperties(pin.properties, properties);
    views.moveTo(pin.views);
    shareTable(pin.properties);
}
