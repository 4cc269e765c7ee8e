#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"

using namespace sdxml;

namespace {

QString identflagText(int identflag)
{
    if (identflag == 0)
        return QStringLiteral("S");
    if (identflag == 1)
        return QStringLiteral("B");
    return QStringLiteral("L");
}

int identflagCode(QStringView v)
{
    if (is(v, u"L"))
        return 2;
    if (is(v, u"B"))
        return 1;
    return 0;
}

} // namespace

void SDXmlElements::writeLandata(QXmlStreamWriter &xml, const SDLanData &lan)
{
    startElement(xml, QStringLiteral("LANDATA"));
    attrInt(xml, QStringLiteral("DEFFILL"), lan.deffill);
    for (const QHash<int, SDPathEntry> *table : {&lan.pathsS, &lan.pathsB, &lan.pathsL})
        forEachSorted(*table, [&](const SDPathEntry &row) { writePath(xml, row); });
    forEachSorted(lan.fonts, [&](const SDFontEntry &row) { writeFont(xml, row); });
    forEachSorted(lan.lineWidths, [&](const SDLineWidthEntry &row) { writeLineWidth(xml, row); });
    forEachSorted(lan.lineTypes, [&](const SDLineTypeEntry &row) { writeLineType(xml, row); });
    forEachSorted(lan.fills, [&](const SDFillEntry &row) { writeFill(xml, row); });
    writeDefColor(xml, lan.defcolor);
    writeDefWide(xml, lan.defwide);
    writeDefType(xml, lan.deftype);
    writeDefFont(xml, lan.deffont);
    writeNotation(xml, lan.notation);
    writeDispPar(xml, lan.disppar);
    writeVariation(xml, lan.variation);
    writeNoMount(xml, lan.nomount);
    writeContents(xml, lan.contents);
    endElement(xml);
}

void SDXmlElements::readLandata(XmlReader &xml, SDLanData &lan)
{
    lan.deffill = 0;
    forEachAttribute(xml, [&](QStringView name, QStringView v) {
        if (is(name, u"DEFFILL"))
            lan.deffill = toInt(v);
    });
    readChildren(xml, [&](QStringView name) {
        if (is(name, u"PATH")) {
            SDPathEntry row;
            readPath(xml, row);
            lan.addPath(row);
        } else if (is(name, u"FONT")) {
            SDFontEntry row;
            readFont(xml, row);
            lan.fonts.insert(row.fontnr, row);
        } else if (is(name, u"LINEWIDTH")) {
            SDLineWidthEntry row;
            forEachAttribute(xml, [&](QStringView n, QStringView v) {
                if (is(n, u"width"))
                    row.width = toReal(v);
                else if (is(n, u"tablenr"))
                    row.tablenr = toInt(v);
            });
            toEndTag(xml);
            lan.lineWidths.insert(row.tablenr, row);
        } else if (is(name, u"LINETYPE")) {
            SDLineTypeEntry row;
            readLineType(xml, row);
            lan.lineTypes.insert(row.type, row);
        } else if (is(name, u"FILL")) {
            SDFillEntry row;
            readFill(xml, row);
            lan.fills.insert(row.number, row);
        } else if (is(name, u"DEFCOLOR")) {
            readDefColor(xml, lan.defcolor);
        } else if (is(name, u"DEFWIDE")) {
            readDefWide(xml, lan.defwide);
        } else if (is(name, u"DEFTYPE")) {
            readDefWide(xml, lan.deftype);
        } else if (is(name, u"DEFFONT")) {
            lan.deffont = SDDefFont{0, 0};
            forEachAttribute(xml, [&](QStringView n, QStringView v) {
                if (is(n, u"property"))
                    lan.deffont.property = toInt(v);
                else if (is(n, u"text"))
                    lan.deffont.text = toInt(v);
            });
            toEndTag(xml);
        } else if (is(name, u"NOTATION")) {
            readNotation(xml, lan.notation);
        } else if (is(name, u"DISPPAR")) {
            readDispPar(xml, lan.disppar);
        } else if (is(name, u"VARIATION")) {
            SDVariation &var = lan.variation;
            var = SDVariation{false, QString(), QString()};
            forEachAttribute(xml, [&](QStringView n, QStringView v) {
                if (is(n, u"display"))
                    var.display = toFlag(v);
                else if (is(n, u"disptext"))
                    var.disptext = v.toString();
                else if (is(n, u"targetprop"))
                    var.targetprop = v.toString();
            });
            toEndTag(xml);
        } else if (is(name, u"NOMOUNT")) {
            // extravalue is not part of the element and stays as it is.
            SDNoMount &nm = lan.nomount;
            nm.displaystyle = 0;
            nm.aliaspropname.clear();
            nm.aliaspropvalue.clear();
            forEachAttribute(xml, [&](QStringView n, QStringView v) {
                if (is(n, u"displaystyle"))
                    nm.displaystyle = toInt(v);
                else if (is(n, u"aliaspropname"))
                    nm.aliaspropname = v.toString();
                else if (is(n, u"aliaspropvalue"))
                    nm.aliaspropvalue = v.toString();
            });
            toEndTag(xml);
        } else if (is(name, u"CONTENTS")) {
            readContents(xml, lan.contents);
        } else {
            return false;
        }
        return true;
    });
}

void SDXmlElements::writePath(QXmlStreamWriter &xml, const SDPathEntry &path)
{
    startElement(xml, QStringLiteral("PATH"));
    xml.writeAttribute(QStringLiteral("identflag"), identflagText(path.identflag));
    attrInt(xml, QStringLiteral("pathnr"), path.pathnr);
    attrText(xml, QStringLiteral("aliasname"), path.aliasname);
    attrText(xml, QStringLiteral("path"), path.path);
    endElement(xml);
}

void SDXmlElements::readPath(XmlReader &xml, SDPathEntry &path)
{
    path = SDPathEntry();
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"identflag"))
            path.identflag = identflagCode(v);
        else if (is(n, u"pathnr"))
            path.pathnr = toInt(v);
        else if (is(n, u"aliasname"))
            path.aliasname = shared(v);
        else if (is(n, u"path"))
            path.path = shared(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeFont(QXmlStreamWriter &xml, const SDFontEntry &font)
{
    startElement(xml, QStringLiteral("FONT"));
    attrInt(xml, QStringLiteral("fontnr"), font.fontnr);
    attrReal(xml, QStringLiteral("charwidth"), font.charwidth);
    attrReal(xml, QStringLiteral("charheight"), font.charheight);
    attrReal(xml, QStringLiteral("charspace"), font.charspace);
    attrReal(xml, QStringLiteral("linespace"), font.linespace);
    attrReal(xml, QStringLiteral("charlinewidth"), font.charlinewidth);
    attrText(xml, QStringLiteral("asciifontfile"), font.asciifontfile);
    attrText(xml, QStringLiteral("kanjifontfile"), font.kanjifontfile);
    attrText(xml, QStringLiteral("displayname"), font.displayname);
    endElement(xml);
}

void SDXmlElements::readFont(XmlReader &xml, SDFontEntry &font)
{
    font = SDFontEntry{0, 0, 0, 0, 0, 0, QString(), QString(), QString()};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"fontnr"))
            font.fontnr = toInt(v);
        else if (is(n, u"charwidth"))
            font.charwidth = toReal(v);
        else if (is(n, u"charheight"))
            font.charheight = toReal(v);
        else if (is(n, u"charspace"))
            font.charspace = toReal(v);
        else if (is(n, u"linespace"))
            font.linespace = toReal(v);
        else if (is(n, u"charlinewidth"))
            font.charlinewidth = toReal(v);
        else if (is(n, u"asciifontfile"))
            font.asciifontfile = shared(v);
        else if (is(n, u"kanjifontfile"))
            font.kanjifontfile = shared(v);
        else if (is(n, u"displayname"))
            font.displayname = shared(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeLineWidth(QXmlStreamWriter &xml, const SDLineWidthEntry &width)
{
    startElement(xml, QStringLiteral("LINEWIDTH"));
    attrInt(xml, QStringLiteral("tablenr"), width.tablenr);
    attrReal(xml, QStringLiteral("width"), width.width);
    endElement(xml);
}

void SDXmlElements::writeLineType(QXmlStreamWriter &xml, const SDLineTypeEntry &type)
{
    startElement(xml, QStringLiteral("LINETYPE"));
    attrInt(xml, QStringLiteral("type"), type.type);
    attrReal(xml, QStringLiteral("longline"), type.longline);
    attrReal(xml, QStringLiteral("spaceline"), type.spaceline);
    attrReal(xml, QStringLiteral("shortline"), type.shortline);
    attrText(xml, QStringLiteral("displayname"), type.displayname);
    endElement(xml);
}

void SDXmlElements::readLineType(XmlReader &xml, SDLineTypeEntry &type)
{
    type = SDLineTypeEntry{0, 0, 0, 0, QString()};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"type"))
            type.type = toInt(v);
        else if (is(n, u"longline"))
            type.longline = toReal(v);
        else if (is(n, u"spaceline"))
            type.spaceline = toReal(v);
        else if (is(n, u"shortline"))
            type.shortline = toReal(v);
        else if (is(n, u"displayname"))
            type.displayname = v.toString();
    });
    toEndTag(xml);
}

void SDXmlElements::writeFill(QXmlStreamWriter &xml, const SDFillEntry &fill)
{
    startElement(xml, QStringLiteral("FILL"));
    attrInt(xml, QStringLiteral("number"), fill.number);
    attrInt(xml, QStringLiteral("hatchtype"), fill.hatchtype);
    attrReal(xml, QStringLiteral("pitch1"), fill.pitch1);
    attrReal(xml, QStringLiteral("pitch2"), fill.pitch2);
    attrReal(xml, QStringLiteral("angle1"), fill.angle1);
    attrReal(xml, QStringLiteral("angle2"), fill.angle2);
    attrText(xml, QStringLiteral("displayname"), fill.displayname);
    endElement(xml);
}

void SDXmlElements::readFill(XmlReader &xml, SDFillEntry &fill)
{
    fill = SDFillEntry{0, 0, 0, 0, 0, 0, QString()};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"number"))
            fill.number = toInt(v);
        else if (is(n, u"hatchtype"))
            fill.hatchtype = toInt(v);
        else if (is(n, u"pitch1"))
            fill.pitch1 = toReal(v);
        else if (is(n, u"pitch2"))
            fill.pitch2 = toReal(v);
        else if (is(n, u"angle1"))
            fill.angle1 = toReal(v);
        else if (is(n, u"angle2"))
            fill.angle2 = toReal(v);
        else if (is(n, u"displayname"))
            fill.displayname = v.toString();
    });
    toEndTag(xml);
}

void SDXmlElements::writeDefColor(QXmlStreamWriter &xml, const SDDefColor &color)
{
    startElement(xml, QStringLiteral("DEFCOLOR"));
    attrInt(xml, QStringLiteral("compcell"), color.compcell);
    attrInt(xml, QStringLiteral("bus"), color.bus);
    attrInt(xml, QStringLiteral("net"), color.net);
    attrInt(xml, QStringLiteral("property"), color.property);
    attrInt(xml, QStringLiteral("polyline"), color.polyline);
    attrInt(xml, QStringLiteral("circle"), color.circle);
    attrInt(xml, QStringLiteral("text"), color.text);
    attrInt(xml, QStringLiteral("frame"), color.frame);
    endElement(xml);
}

void SDXmlElements::readDefColor(XmlReader &xml, SDDefColor &color)
{
    color = SDDefColor{0, 0, 0, 0, 0, 0, 0, 0};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"compcell"))
            color.compcell = toInt(v);
        else if (is(n, u"bus"))
            color.bus = toInt(v);
        else if (is(n, u"net"))
            color.net = toInt(v);
        else if (is(n, u"property"))
            color.property = toInt(v);
        else if (is(n, u"polyline"))
            color.polyline = toInt(v);
        else if (is(n, u"circle"))
            color.circle = toInt(v);
        else if (is(n, u"text"))
            color.text = toInt(v);
        else if (is(n, u"frame"))
            color.frame = toInt(v);
    });
    toEndTag(xml);
}

namespace {

void writeWideElement(QXmlStreamWriter &xml, const QString &element, const SDDefWide &wide)
{
    startElement(xml, element);
    attrInt(xml, QStringLiteral("net"), wide.net);
    attrInt(xml, QStringLiteral("bus"), wide.bus);
    attrInt(xml, QStringLiteral("polyline"), wide.polyline);
    attrInt(xml, QStringLiteral("circle"), wide.circle);
    attrInt(xml, QStringLiteral("frame"), wide.frame);
    endElement(xml);
}

} // namespace

void SDXmlElements::writeDefWide(QXmlStreamWriter &xml, const SDDefWide &wide)
{
    writeWideElement(xml, QStringLiteral("DEFWIDE"), wide);
}

void SDXmlElements::writeDefType(QXmlStreamWriter &xml, const SDDefWide &type)
{
    writeWideElement(xml, QStringLiteral("DEFTYPE"), type);
}

void SDXmlElements::readDefWide(XmlReader &xml, SDDefWide &wide)
{
    wide = SDDefWide{0, 0, 0, 0, 0};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"net"))
            wide.net = toInt(v);
        else if (is(n, u"bus"))
            wide.bus = toInt(v);
        else if (is(n, u"polyline"))
            wide.polyline = toInt(v);
        else if (is(n, u"circle"))
            wide.circle = toInt(v);
        else if (is(n, u"frame"))
            wide.frame = toInt(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeDefFont(QXmlStreamWriter &xml, const SDDefFont &font)
{
    startElement(xml, QStringLiteral("DEFFONT"));
    attrInt(xml, QStringLiteral("text"), font.text);
    attrInt(xml, QStringLiteral("property"), font.property);
    endElement(xml);
}

void SDXmlElements::writeNotation(QXmlStreamWriter &xml, const SDNotation &notation)
{
    startElement(xml, QStringLiteral("NOTATION"));
    attrChar(xml, QStringLiteral("neglogicstart"), notation.neglogicstart);
    attrChar(xml, QStringLiteral("neglogicend"), notation.neglogicend);
    attrChar(xml, QStringLiteral("busstart"), notation.busstart);
    attrChar(xml, QStringLiteral("busend"), notation.busend);
    attrChar(xml, QStringLiteral("bitend"), notation.bitend);
    attrChar(xml, QStringLiteral("bitrange"), notation.bitrange);
    attrChar(xml, QStringLiteral("stepend"), notation.stepend);
    endElement(xml);
}

void SDXmlElements::readNotation(XmlReader &xml, SDNotation &notation)
{
    notation = SDNotation{QChar(), QChar(), QChar(), QChar(), QChar(), QChar(), QChar()};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"neglogicstart"))
            notation.neglogicstart = toChar(v);
        else if (is(n, u"neglogicend"))
            notation.neglogicend = toChar(v);
        else if (is(n, u"busstart"))
            notation.busstart = toChar(v);
        else if (is(n, u"busend"))
            notation.busend = toChar(v);
        else if (is(n, u"bitend"))
            notation.bitend = toChar(v);
        else if (is(n, u"bitrange"))
            notation.bitrange = toChar(v);
        else if (is(n, u"stepend"))
            notation.stepend = toChar(v);
    });
    toEndTag(xml);
}

void SDXmlElements::writeDispPar(QXmlStreamWriter &xml, const SDDispPar &disppar)
{
    startElement(xml, QStringLiteral("DISPPAR"));
    attrReal(xml, QStringLiteral("nodesize"), disppar.nodesize);
    attrReal(xml, QStringLiteral("busrradius"), disppar.busrradius);
    attrReal(xml, QStringLiteral("datatrapradius"), disppar.datatrapradius);
    attrInt(xml, QStringLiteral("propnamedisplength"), disppar.propnamedisplength);
    endElement(xml);
}

void SDXmlElements::readDispPar(XmlReader &xml, SDDispPar &disppar)
{
    disppar = SDDispPar{0, 0, 0, 0};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"nodesize"))
            disppar.nodesize = toReal(v);
        else if (is(n, u"busrradius"))
            disppar.busrradius = toReal(v);
        else if (is(n, u"datatrapradius"))
            disppar.datatrapradius = toReal(v);
        else if (is(n, u"propnamedisplength"))
            disppar.propnamedisplength = truncToInt(toReal(v));
    });
    toEndTag(xml);
}

void SDXmlElements::writeVariation(QXmlStreamWriter &xml, const SDVariation &variation)
{
    startElement(xml, QStringLiteral("VARIATION"));
    attrFlag(xml, QStringLiteral("display"), variation.display);
    attrText(xml, QStringLiteral("disptext"), variation.disptext);
    attrText(xml, QStringLiteral("targetprop"), variation.targetprop);
    endElement(xml);
}

void SDXmlElements::writeNoMount(QXmlStreamWriter &xml, const SDNoMount &nomount)
{
    startElement(xml, QStringLiteral("NOMOUNT"));
    attrInt(xml, QStringLiteral("displaystyle"), nomount.displaystyle);
    attrText(xml, QStringLiteral("aliaspropname"), nomount.aliaspropname);
    attrText(xml, QStringLiteral("aliaspropvalue"), nomount.aliaspropvalue);
    endElement(xml);
}

void SDXmlElements::writeContents(QXmlStreamWriter &xml, const SDContents &contents)
{
    startElement(xml, QStringLiteral("CONTENTS"));
    attrFlag(xml, QStringLiteral("hierdisplflag"), contents.hierdisplflag);
    attrFlag(xml, QStringLiteral("hierdispframedispflag"), contents.hierdispframedispflag);
    attrText(xml, QStringLiteral("nodispcomptype"), contents.nodispcomptype);
    endElement(xml);
}

void SDXmlElements::readContents(XmlReader &xml, SDContents &contents)
{
    contents = SDContents{false, false, QString()};
    forEachAttribute(xml, [&](QStringView n, QStringView v) {
        if (is(n, u"hierdisplflag"))
            contents.hierdisplflag = toFlag(v);
        else if (is(n, u"hierdispframedispflag"))
            contents.hierdispframedispflag = toFlag(v);
        else if (is(n, u"nodispcomptype"))
            contents.nodispcomptype = v.toString();
    });
    toEndTag(xml);
}
