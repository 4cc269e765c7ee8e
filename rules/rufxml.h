#pragma once

#include "base/xmltext.h"
#include "rules/rufxmlin.h"

#include <QString>
#include <QStringList>

#include <cmath>

// Number and list forms shared by the XML writers and readers of the design rules.
namespace rufXml {

// Fixed notation with six digits after the point (1.5 gives "1.500000").
inline QString number(double value)
{
    return QString::number(value, 'f', 6);
}

// Fixed notation with five digits after the point (0.1234567 gives "0.12346"): clearance distances and the
// board rule's values.
inline QString number5(double value)
{
    return QString::number(value, 'f', 5);
}

// Exponent notation with six digits after the point (5 gives "5.000000e+00").
inline QString exponentNumber(double value)
{
    return QString::number(value, 'e', 6);
}

// An optional number is written only when it is not zero.
inline bool isSet(double value)
{
    return std::fabs(value) > 1e-12;
}

// The written form of an optional number, or an empty text when that form reads back as zero, which is not
// written: a number that only its written form rounds to zero is left out at once, as the next save would.
inline QString optional(const QString &written)
{
    return isSet(written.toDouble()) ? written : QString();
}

// The text filter of every XML writer, under the names the rule writers use.
using xmlText::isSafeText;
using xmlText::isWritten;
using xmlText::safeText;

// The text of a name list as readNameList reads it back: the words of the names (each filtered, then split
// at white space as reading splits the text: a name holding a blank comes back as two) joined by single
// blanks. Empty when no name holds a word.
QString nameListText(const QStringList &names);
// The words of a name-list text element; returns on its end tag.
QStringList readNameList(rufXmlIn &xml);

} // namespace rufXml
