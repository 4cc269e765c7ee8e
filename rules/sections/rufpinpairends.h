#pragma once

#include "rules/ruffields.h"
#include "rules/sections/rufelectricalnet.h"

// The two pin-pair ends of a record (its members end1 and end2): every "(net ...)" list and "net" element is
// one end, placed as the first or the second; both are written, in that order.
template <class Record>
inline const rufFieldHooks<Record> rufPinPairEndHooks = rufFieldHooks<Record>::element(
    [](Record &record, rufCbParse *parser) {
        rufPinPairEnd end;
        end.parse(parser);
        rufPinPairEnd::place(end, record.end1, record.end2);
    },
    [](Record &record, rufXmlIn &xml) {
        rufPinPairEnd end;
        end.readXml(xml);
        rufPinPairEnd::place(end, record.end1, record.end2);
    },
    [](const Record &record, QXmlStreamWriter &xml) {
        record.end1.writeXml(xml);
        record.end2.writeXml(xml);
    });

template <class Record> rufField<Record> rufPinPairEndsField()
{
    return rufField<Record>::custom("net", "net", rufPinPairEndHooks<Record>).asElement();
}
