/*
 * Reads and writes an electrical net-class rule in both the rule-file and the XML form, from one
 * field table whose order is also the write order. The shared limit rows take the "samelngtlc"
 * keyword. The shield rows use NetAlways false, so an empty shield net is not written.
 */
#include "rules/sections/rufenetnetclassrule.h"

#include "rules/ruffields.h"

namespace {

using R = rufEnetNetClassRule;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "enetnetclassid", &R::enetNetClassId).writtenAlways(),
    Field::integer("maxviacount", "maxviacount", &R::maxviacount),
    Field::text("stimulus", "stimulus", &R::stimulus),
    Field::text("comment", "comment", &R::comment),
    Field::rowsOf<rufEnetLimitRows<rufSameLngTlcKeyword>>(),
    Field::number("stublength", "stublength", &R::stublength),
    Field::number("maxenetlength", "maxenetlength", &R::maxenetlength),
    Field::number("minenetlength", "minenetlength", &R::minenetlength),
    Field::number("shieldgap", "shieldgap", &R::shieldgap),
    Field::number("period", "period", &R::period),
    Field::number("risetime", "risetime", &R::risetime),
    Field::number("voltamplitute", "voltamplitude", &R::voltamplitude),
    Field::rowsOf<rufShieldRows<false>>(),
    Field::rowsOf<rufSameDelayRows>(),
    Field::properties(&R::properties),
};

} // namespace

// The head reader takes the word after "enetnetclassrule" into enetNetClassId; the id field has no
// rule-file keyword, so only this head fills it there.
const rufCodec<rufEnetNetClassRule> rufEnetNetClassRule::codec =
    rufFields::codec<fields>("enetnetclassrule").withHead(rufFields::readHeadName<R, &R::enetNetClassId>);
