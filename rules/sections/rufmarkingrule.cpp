#include "rules/sections/rufmarkingrule.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"
#include "rules/sections/rufsectionread.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The angles in ascending order, joined by single blanks; empty for an empty set.
QString anglesText(const QSet<int> &angles)
{
    QList<int> sorted(angles.cbegin(), angles.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList numbers;
    for (const int angle : std::as_const(sorted))
        numbers.append(QString::number(angle));
    return numbers.join(QLatin1Char(' '));
}

// Integers separated by white space; the reading ends at the end of the text or at the first word that is
// no integer.
void readAngles(QStringView text, QSet<int> &angles)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < size && text.at(i).isSpace())
            ++i;
        if (i == size)
            return;
        const qsizetype start = i;
        while (i < size && !text.at(i).isSpace())
            ++i;
        bool ok = false;
        const int angle = text.mid(start, i - start).toInt(&ok, 10);
        if (!ok)
            return;
        angles.insert(angle);
    }
}

using SizeField = rufField<rufTextSize>;

const SizeField sizeFields[] = {
    SizeField::number("width", "width", &rufTextSize::width).writtenAlways(),
    SizeField::number("height", "height", &rufTextSize::height).writtenAlways(),
    SizeField::number("gap", "gap", &rufTextSize::gap).writtenAlways(),
};

using R = rufMarkingRule;
using Field = rufField<R>;

constexpr rufFieldHooks<R> clearances = {
    [](R &rule, rufCbParse *parser) { rufClearanceEntry::parseInto(parser, rule.clearances); },
    nullptr,
    nullptr,
    [](R &rule, rufXmlIn &xml) { rufClearanceEntry::readXmlInto(xml.stream(), rule.clearances); },
    [](const R &rule, QXmlStreamWriter &xml) {
        rufClearanceEntry::writeXmlList(xml, QStringLiteral("clearance"), rule.clearances);
    },
};

// The children in the order the writer puts them, after the angle sets (always written, also when empty).
const Field fields[] = {
    Field::custom("clearance", "clearance", clearances).asElement(),
    Field::list<&R::textSizes>("textsize", "textsize"),
};

struct AngleSet
{
    const char *name; // the rule-file keyword and the XML attribute
    QSet<int> R::*angles;
};

const AngleSet angleSets[] = {
    {"textangle", &R::textAngle},
    {"textanglesidea", &R::textAngleSideA},
    {"textanglesideb", &R::textAngleSideB},
};

} // namespace

const rufCodec<rufTextSize> rufTextSize::codec =
    rufFields::codec<sizeFields>("textsize").withForms(rufSectionRead::fieldForms);

bool rufMarkingRule::parse(rufCbParse *parser)
{
    rufSectionRead::lists(parser, [&] {
        if (rufFields::parse(parser, *this, fields, rufSectionRead::fieldForms))
            return;
        for (const AngleSet &set : angleSets) {
            if (rufSectionRead::keywordIs(parser, set.name)) {
                QSet<int> &angles = this->*set.angles;
                rufSectionRead::values(
                    parser, [&](const QString &value) { angles.insert(value.toInt(nullptr, 10)); });
                return;
            }
        }
        parser->skipList();
    });
    return true;
}

void rufMarkingRule::readXml(QXmlStreamReader &xml)
{
    rufXmlIn in(xml);
    for (const AngleSet &set : angleSets)
        readAngles(rufFields::attributeOf(in, QLatin1String(set.name)), this->*set.angles);
    rufFields::readChildren(in, *this, fields, [] { return false; });
}

void rufMarkingRule::writeXml(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("markingrule"));
    for (const AngleSet &set : angleSets)
        xml.writeAttribute(QLatin1String(set.name), anglesText(this->*set.angles));
    rufFields::writeChildren(xml, *this, fields);
    xml.writeEndElement();
}
