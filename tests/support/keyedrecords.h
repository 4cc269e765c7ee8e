#pragma once

// A component's keyed records in one line, for comparing what two readers made of the same records:
// the properties by name with their first lines, the view ids in list order and the pins by id with their
// bit counts and properties, e.g. "a=4 m=3 | views 9 1 | pin 1 bits 7: | pin 2 bits 1: p=6 q=5".
#include "model/sdcomponent.h"

#include <QString>
#include <QStringList>

inline QString keyedRecords(const SDPropertyTable &properties)
{
    QStringList texts;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        texts << it.key() + '=' + getProperty(properties, it.key());
    return texts.join(' ');
}

inline QString keyedRecords(const SDComponent &component)
{
    QStringList parts{keyedRecords(component.properties)};
    QStringList views;
    for (const SDView &view : component.views)
        views << QString::number(view.id);
    parts << "views " + views.join(' ');
    for (auto pin = component.pins.cbegin(); pin != component.pins.cend(); ++pin)
        parts << QStringLiteral("pin %1 bits %2: %3")
                     .arg(pin.key())
                     .arg(pin->bitcount)
                     .arg(keyedRecords(pin->properties));
    return parts.join(" | ");
}
