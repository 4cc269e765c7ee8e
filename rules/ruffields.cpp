/*
 * Out-of-line helpers of the field tables: a number's text in a field's format, and a text field
 * set from a view.
 */
#include "rules/ruffields.h"

namespace rufFields {

QString numberText(double value, rufNumberFormat format)
{
    switch (format) {
    case rufNumberFormat::Fixed5:
        return rufXml::number5(value);
    case rufNumberFormat::Exponent:
        return rufXml::exponentNumber(value);
    // Fixed6 falls through to rufXml::number.
    case rufNumberFormat::Fixed6:
        break;
    }
    return rufXml::number(value);
}

void setText(QString &field, QStringView value)
{
    field = value.toString();
}

} // namespace rufFields
