#include "rules/sections/rufpinpairgroupgroup.h"

#include "rules/ruffields.h"

namespace {

using R = rufPinPairGroupGroup;
using Field = rufField<R>;

// In the order the writer puts them; the name is the one after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "pinpairgrpgrpname", &R::name).writtenAlways(),
    Field::nameList("list", "pinpairgrplist", &R::list),
    Field::rowsOf<rufSameLengRows<rufSameLengTolerance>>(),
    Field::properties(&R::properties),
};

} // namespace

const rufCodec<rufPinPairGroupGroup> rufPinPairGroupGroup::codec =
    rufFields::codec<fields>("pinpairgroupgroup").withHead(rufFields::readHeadName<R, &R::name>);
