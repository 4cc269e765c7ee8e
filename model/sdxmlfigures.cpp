/*
 * Reads and writes the figure elements CIRC, LINE with POINT children, HAT with HATP children and
 * FRAME with PROPERTY children, each through a constant field table. CIRC, LINE and HAT share the
 * stroke table, instantiated per figure, so stroke attributes come first in their start tags.
 * Coded attributes turn words or letters into ints through small decode and encode pairs. Reading
 * resets and reads the start tag's fields, then the children; the point lists and properties lie
 * outside the tables, so the reset does not touch them.
 */
#include "model/sdxmlcodec.h"
#include "model/sdxmlelements.h"
#include "model/sdxmlfields.h"

using namespace sdxml;

namespace {

// Each letter set is a named array because letterValue and lettersText take it as a template
// argument, which a string literal cannot be.
constexpr char pointArcs[] = "NP";
constexpr char hatchArcs[] = "CNP";
constexpr char hatchFigures[] = "OSE";

// Any value but "sheet", empty included, reads as 2, which frameTypeText writes back as "text";
// frameFields also gives 2 to an absent frametype.
int frameTypeCode(QStringView v)
{
    return is(v, u"sheet") ? 1 : 2;
}

QString frameTypeText(int frametype)
{
    return frametype == 1 ? QStringLiteral("sheet") : QStringLiteral("text");
}

int fileTypeCode(QStringView v)
{
    return is(v, u"sjis") ? 1 : 0;
}

// 0 writes "circuit" and any other value writes "sjis". fileTypeCode reads only "sjis" as 1, so a
// stored 5 is saved as "sjis" and read back as 1.
QString fileTypeText(int filetype)
{
    return filetype == 0 ? QStringLiteral("circuit") : QStringLiteral("sjis");
}

// CIRC, LINE and HAT begin with the attributes of their stroke; a circle's linewidth reads as a real cut
// toward zero.
template <class Figure, FieldKind lineWidth = FieldKind::Int>
constexpr Field<Figure> strokeFields[] = {
    Field<Figure>::of(u"display", &SDStroke::display),
    Field<Figure>::of(u"linetype", &SDStroke::linetype),
    Field<Figure>::of(u"color", &SDStroke::color),
    Field<Figure>::of(u"linewidth", &SDStroke::linewidth, lineWidth),
};

using CircleField = Field<SDCircle>;
constexpr CircleField circleCentreFields[] = {
    CircleField::of(u"cx", &SDCircle::cx),
    CircleField::of(u"cy", &SDCircle::cy),
    CircleField::of(u"radius", &SDCircle::radius),
};
// The circle's stroke table uses RealInt, so linewidth="2.9" reads as 2 and is written "2".
// joinFields returns a FieldTable, hence .fields wherever this table is used.
constexpr auto circleFields = joinFields(strokeFields<SDCircle, FieldKind::RealInt>, circleCentreFields);

// LINE carries no attributes beyond its stroke, so it uses the plain stroke instantiation rather
// than a joined table.
constexpr auto &lineFields = strokeFields<SDLine>;

using HatchField = Field<SDHatch>;
constexpr HatchField hatchPaintFields[] = {
    HatchField::of(u"painttype", &SDHatch::painttype),
};
constexpr auto hatchFields = joinFields(strokeFields<SDHatch>, hatchPaintFields);

using PointField = Field<SDLinePoint>;
constexpr PointField pointFields[] = {
    PointField::of(u"arc", &SDLinePoint::arc).coded(letterValue<pointArcs>, lettersText<pointArcs>),
    PointField::of(u"x", &SDLinePoint::x),
    PointField::of(u"y", &SDLinePoint::y),
};

using HatchPointField = Field<SDHatchPoint>;
constexpr HatchPointField hatchPointFields[] = {
    HatchPointField::of(u"arc", &SDHatchPoint::arc).coded(letterValue<hatchArcs>, lettersText<hatchArcs>),
    HatchPointField::of(u"figure", &SDHatchPoint::figure)
        .coded(letterValue<hatchFigures>, lettersText<hatchFigures>),
    HatchPointField::of(u"x", &SDHatchPoint::x),
    HatchPointField::of(u"y", &SDHatchPoint::y),
    HatchPointField::of(u"radius", &SDHatchPoint::radius),
};

// The flags of FRAME are true for any integer but 0.
using FrameField = Field<SDFrame>;
// With NonZero flags, display="2" reads as true and is written back as "1".
constexpr FrameField frameFields[] = {
    FrameField::of(u"display", &SDFrame::display, FieldKind::NonZero),
    FrameField::of(u"blocklinetype", &SDFrame::blocklinetype),
    FrameField::of(u"color", &SDFrame::color),
    FrameField::of(u"linewidth", &SDFrame::linewidth),
    FrameField::of(u"frametype", &SDFrame::frametype).coded(frameTypeCode, frameTypeText, 2),
    FrameField::of(u"x", &SDFrame::x),
    FrameField::of(u"y", &SDFrame::y),
    FrameField::of(u"width", &SDFrame::width),
    FrameField::of(u"height", &SDFrame::height),
    FrameField::of(u"angle", &SDFrame::angle),
    FrameField::of(u"scale", &SDFrame::scale),
    FrameField::of(u"mirror", &SDFrame::mirror, FieldKind::NonZero),
    FrameField::of(u"filetype", &SDFrame::filetype).coded(fileTypeCode, fileTypeText),
    FrameField::of(u"outputflag", &SDFrame::outputflag, FieldKind::NonZero),
    FrameField::of(u"filepath", &SDFrame::filepath),
};

} // namespace

void SDXmlElements::writeCirc(QXmlStreamWriter &xml, const SDCircle &circle)
{
    writeElement(xml, QStringLiteral("CIRC"), circle, circleFields.fields);
}

void SDXmlElements::readCirc(XmlReader &xml, SDCircle &circle)
{
    readElement(xml, circle, circleFields.fields);
}

void SDXmlElements::writeLine(QXmlStreamWriter &xml, const SDLine &line)
{
    writeElement(xml, QStringLiteral("LINE"), line, lineFields, line.points, writePoint);
}

void SDXmlElements::readLine(XmlReader &xml, SDLine &line)
{
    // The table reset leaves line.points alone. Each POINT child goes through readPoint, and any
    // other child is passed over.
    readElement(xml, line, lineFields, u"POINT", line.points, readPoint);
}

void SDXmlElements::writePoint(QXmlStreamWriter &xml, const SDLinePoint &point)
{
    writeElement(xml, QStringLiteral("POINT"), point, pointFields);
}

void SDXmlElements::readPoint(XmlReader &xml, SDLinePoint &point)
{
    readElement(xml, point, pointFields);
}

void SDXmlElements::writeHat(QXmlStreamWriter &xml, const SDHatch &hatch)
{
    writeElement(xml, QStringLiteral("HAT"), hatch, hatchFields.fields, hatch.points, writeHatp);
}

void SDXmlElements::readHat(XmlReader &xml, SDHatch &hatch)
{
    readElement(xml, hatch, hatchFields.fields, u"HATP", hatch.points, readHatp);
}

void SDXmlElements::writeHatp(QXmlStreamWriter &xml, const SDHatchPoint &point)
{
    writeElement(xml, QStringLiteral("HATP"), point, hatchPointFields);
}

void SDXmlElements::readHatp(XmlReader &xml, SDHatchPoint &point)
{
    readElement(xml, point, hatchPointFields);
}

void SDXmlElements::writeFrame(QXmlStreamWriter &xml, const SDFrame &frame)
{
    writeElement(xml, QStringLiteral("FRAME"), frame, frameFields, [&] {
        // The properties, in the form the reader takes them, so that saving keeps them.
        writeProperties(xml, frame.properties, QStringLiteral("PROPERTY"));
    });
}

void SDXmlElements::readFrame(XmlReader &xml, SDFrame &frame)
{
    // readStartTag is used rather than readElement because the PROPERTY children must be read
    // instead of skipped; the reader stays on the start tag for readEach.
    readStartTag(xml, frame, frameFields);
    // Properties are gathered into a list of their own and handed over in one addProperties call
    // after every PROPERTY has been read.
    SDPropertyList properties;
    readEach(xml, u"PROPERTY", [&] { readPropertyInto(xml, properties); });
    addProperties(frame.properties, properties);
}
