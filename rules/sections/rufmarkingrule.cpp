#include "rules/sections/rufmarkingrule.h"

#include "rules/rufcbparse.h"
#include "rules/ruffields.h"
#include "rules/rufxml.h"

#include <QStringList>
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

// An angle set, "(KEYWORD A B ...)" and the attribute of that name; written also when it is empty.
template <QSet<int> R::*Angles>
const rufFieldHooks<R> angleHooks = rufFieldHooks<R>::attribute(
    [](R &rule, rufCbParse *parser) {
        rufFields::forEachValue(
            parser, [&](const QString &value) { (rule.*Angles).insert(value.toInt(nullptr, 10)); });
    },
    [](R &rule, QStringView value) { readAngles(value, rule.*Angles); },
    [](const R &rule) { return anglesText(rule.*Angles); });

// The angle sets are the attributes; the children in the order the writer puts them.
const Field fields[] = {
    Field::custom("textangle", "textangle", angleHooks<&R::textAngle>).writtenAlways(),
    Field::custom("textanglesidea", "textanglesidea", angleHooks<&R::textAngleSideA>).writtenAlways(),
    Field::custom("textanglesideb", "textanglesideb", angleHooks<&R::textAngleSideB>).writtenAlways(),
    Field::rowsOf<rufClearanceRows>(),
    Field::list<&R::textSizes>("textsize", "textsize"),
};

} // namespace

const rufCodec<rufTextSize> rufTextSize::codec =
    rufFields::codec<sizeFields>("textsize").withForms(rufFields::valueForms);

const rufCodec<rufMarkingRule> rufMarkingRule::codec =
    rufFields::codec<fields>("markingrule").withForms(rufFields::valueForms);
