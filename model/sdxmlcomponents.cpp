/*
 * Reads and writes components (COMP), their pins (COMPPIN) and library pins (PIN), mapping each
 * attribute through a field table that the generic readElement, readStartTag and writeElement
 * walk. PROP children are gathered into a property list that addProperties turns into the record's
 * table, and VIEW children go to a short buffer that is then moved onto the record's views. A
 * component's pins are gathered in a local buffer together with their pinid and handed to the
 * component only after its end tag. A pin's property table is offered to shareTable once it is
 * complete, so equal tables across a design are held once.
 */
#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlfields.h"

using namespace sdxml;

namespace {

// The symbol file name as written: without directory (slash or backslash), cut at its first ".", upper case.
QString symbolFileBaseName(const QString &filename)
{
    // Example: "C:\lib/and2.sym.bak" has its last separator at the "/", so the base is
    // "and2.sym.bak"; it is cut at the first dot to "and2" and written "AND2". A name with no
    // separator gives -1 from both searches, so mid(0) keeps the whole name.
    const qsizetype slash =
        qMax(filename.lastIndexOf(QLatin1Char('/')), filename.lastIndexOf(QLatin1Char('\\')));
    QStringView base = QStringView(filename).mid(slash + 1);
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base = base.left(dot);
    return base.toString().toUpper();
}

// "S" for a symbol, "B" (or anything else) for a hierarchical block.
int symbolBlockCode(QStringView v)
{
    // Only the exact text "S" gives 0; "s", an empty value and "B" all give 1.
    return is(v, u"S") ? 0 : 1;
}

QString symbolBlockText(int symbolblockflag)
{
    return symbolblockflag != 0 ? QStringLiteral("B") : QStringLiteral("S");
}

// An absent symbolblockflag reads as a hierarchical block. The file name is written as its base name, by
// the writer.
using CompField = Field<SDComponent>;
constexpr CompField compFields[] = {
    CompField::of(u"symbolblockflag", &SDComponent::symbolblockflag)
        .coded(symbolBlockCode, symbolBlockText, 1),
    CompField::of(u"outputflag", &SDComponent::outputflag),
    CompField::of(u"color", &SDComponent::color),
    CompField::of(u"id", &SDComponent::id),
    CompField::of(u"bitcount", &SDComponent::bitcount),
    CompField::of(u"functiontype", &SDComponent::functiontype),
    CompField::of(u"comptype", &SDComponent::comptype),
    CompField::of(u"x", &SDComponent::x),
    CompField::of(u"y", &SDComponent::y),
    CompField::of(u"angle", &SDComponent::angle),
    CompField::of(u"scale", &SDComponent::scale),
    CompField::of(u"mirror", &SDComponent::mirror),
    CompField::of(u"contentflag", &SDComponent::contentflag),
    CompField::of(u"pathnr", &SDComponent::pathnr),
    CompField::of(u"filename", &SDComponent::filename, FieldKind::SharedText).writtenApart(),
};

using CompPinField = Field<SDCompPin>;
constexpr CompPinField compPinFields[] = {
    CompPinField::of(u"pinid", &SDCompPin::pinid),
    CompPinField::of(u"bitcount", &SDCompPin::bitcount),
    CompPinField::of(u"x", &SDCompPin::x),
    CompPinField::of(u"y", &SDCompPin::y),
    CompPinField::of(u"connect", &SDCompPin::connect),
};

using LibPinField = Field<SDLibPin>;
constexpr LibPinField libPinFields[] = {
    LibPinField::of(u"id", &SDLibPin::id),
    LibPinField::of(u"bitcount", &SDLibPin::bitcount),
    LibPinField::of(u"x", &SDLibPin::x),
    LibPinField::of(u"y", &SDLibPin::y),
};

// The children of a pin, its properties and views: its table is held once with equal ones.
template <class Pin> void readPinChildren(XmlReader &xml, Pin &pin)
{
    SDPropertyList properties;
    ListBuffer<SDView, 4> views;
    readChildren(
        xml, [&](QStringView name) { return SDXmlElements::readPropOrView(xml, name, properties, views); });
    addProperties(pin.properties, properties);
    views.moveTo(pin.views);
    // This runs after addProperties, because sharing needs the finished table; a table of more
    // than one property is kept as it is.
    shareTable(pin.properties);
}

template <class Pin> void writePinChildren(QXmlStreamWriter &xml, const Pin &pin)
{
    SDXmlElements::writeProperties(xml, pin.properties);
    SDXmlElements::writeViews(xml, pin.views);
}

} // namespace

void SDXmlElements::readPropertyInto(XmlReader &xml, SDPropertyList &properties)
{
    SDProperty property;
    // The lines start empty, so the property holds only the lines read from this element.
    property.lines.clear();
    readProp(xml, property);
    // The name is copied before the property is moved into the list.
    const QString key = property.name;
    properties.emplace_back(key, std::move(property));
}

bool SDXmlElements::readPropOrView(XmlReader &xml, QStringView name, SDPropertyList &properties,
                                   ListBuffer<SDView, 4> &views)
{
    // A false return leaves the child to the caller, which may read it under another name or skip
    // it whole.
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
    writeElement(xml, QStringLiteral("COMP"), comp, compFields, [&] {
        // The filename field is marked written apart, so it is written only here, as its base
        // name; children follow in the order properties, views, pins.
        attrText(xml, QStringLiteral("filename"), symbolFileBaseName(comp.filename));
        writeProperties(xml, comp.properties);
        writeViews(xml, comp.views);
        for (const SDCompPin &pin : comp.pins)
            writeCompPin(xml, pin);
    });
}

void SDXmlElements::readComp(XmlReader &xml, SDComponent &comp)
{
    // The pins go to a list that takes exactly their number.
    QVarLengthArray<std::pair<int, SDCompPin>, 16> pins;
    SDPropertyList properties;
    ListBuffer<SDView, 4> views;
    readElement(xml, comp, compFields, [&](QStringView name) {
        if (!is(name, u"COMPPIN"))
            return readPropOrView(xml, name, properties, views);
        // The pin's key is taken only after readCompPin, because pinid is set from the pin's own
        // start tag.
        SDCompPin &pin = pins.emplace_back().second;
        readCompPin(xml, pin);
        pins.back().first = pin.pinid;
        return true;
    });
    addProperties(comp.properties, properties);
    views.moveTo(comp.views);
    // A component with no pins yet gets all buffered pins in one assignment; otherwise each pin is
    // inserted one by one under its pinid.
    if (comp.pins.isEmpty()) {
        comp.pins.assign(pins);
    } else {
        for (auto &pin : pins)
            comp.pins.insert(pin.first, std::move(pin.second));
    }
}

void SDXmlElements::writeCompPin(QXmlStreamWriter &xml, const SDCompPin &pin)
{
    writeElement(xml, QStringLiteral("COMPPIN"), pin, compPinFields, [&] { writePinChildren(xml, pin); });
}

void SDXmlElements::readCompPin(XmlReader &xml, SDCompPin &pin)
{
    // The attributes come from the start tag first; readPinChildren then reads up to the end tag.
    readStartTag(xml, pin, compPinFields);
    readPinChildren(xml, pin);
}

void SDXmlElements::writePin(QXmlStreamWriter &xml, const SDLibPin &pin)
{
    writeElement(xml, QStringLiteral("PIN"), pin, libPinFields, [&] { writePinChildren(xml, pin); });
}

void SDXmlElements::readPin(XmlReader &xml, SDLibPin &pin)
{
    readStartTag(xml, pin, libPinFields);
    readPinChildren(xml, pin);
}
