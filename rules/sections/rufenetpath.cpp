/*
 * Reads and writes an electrical-net path and its active pin pair through two field tables, the
 * path holding the active pin pair as a nested record. The path lists its own five pin-pair limits
 * rather than the shared limit rows. Its same-length tolerance reads as "samelngtlc" in the rule
 * file and is written as "samelengtlc" in XML.
 */
#include "rules/sections/rufenetpath.h"

#include "rules/ruffields.h"
#include "rules/sections/rufpinpairends.h"

namespace {

using ActiveField = rufField<rufActivePinPair>;
// The two pin-pair ends come first, then properties; this is also the order they are written.
const ActiveField activeFields[] = {
    rufPinPairEndsField<rufActivePinPair>(),
    ActiveField::properties(&rufActivePinPair::properties),
};

using R = rufEnetPath;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "enetpathid", &R::enetPathId).writtenAlways(),
    Field::text("comment", "comment", &R::comment),
    Field::number("pinpairmaxdelay", "pinpairmaxdelay", &R::pinpairmaxdelay),
    Field::number("pinpairmaxleng", "pinpairmaxleng", &R::pinpairmaxleng),
    Field::number("samelngtlc", "samelengtlc", &R::samelengtlc),
    Field::number("pinpairmindelay", "pinpairmindelay", &R::pinpairmindelay),
    Field::number("pinpairminleng", "pinpairminleng", &R::pinpairminleng),
    Field::nameList("electricalnetlist", "electricalnetlist", &R::electricalNetList).readWholeList(),
    Field::record<&R::activePinPair>("activepinpair", "activepinpair"),
    Field::rowsOf<rufSameDelayRows>(),
    Field::properties(&R::properties),
};

} // namespace

// No head reader is given: an active pin pair has no word after its keyword.
const rufCodec<rufActivePinPair> rufActivePinPair::codec = rufFields::codec<activeFields>("activepinpair");

// The word after "enetpath" becomes enetPathId, the only rule-file source of the id.
const rufCodec<rufEnetPath> rufEnetPath::codec =
    rufFields::codec<fields>("enetpath").withHead(rufFields::readHeadName<R, &R::enetPathId>);
