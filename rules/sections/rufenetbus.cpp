#include "rules/sections/rufenetbus.h"

#include "rules/ruffields.h"

namespace {

using R = rufEnetBus;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "enetbusid", &R::enetBusId).writtenAlways(),
    Field::text("stimulus", "stimulus", &R::stimulus),
    Field::text("comment", "comment", &R::comment),
    Field::rowsOf<rufEnetLimitRows<rufSameLengTlcKeyword>>(),
    Field::nameList("electricalnetlist", "electricalnetlist", &R::electricalNetList).readWholeList(),
    Field::nameList("enetpathlist", "enetpathlist", &R::enetPathList).readWholeList(),
    Field::nameList("pinpairgrouplist", "pinpairgrouplist", &R::pinPairGroupList).readWholeList(),
    Field::rowsOf<rufSameDelayRows>(),
    Field::properties(&R::properties),
};

} // namespace

const rufCodec<rufEnetBus> rufEnetBus::codec =
    rufFields::codec<fields>("enetbus").withHead(rufFields::readHeadName<R, &R::enetBusId>);
