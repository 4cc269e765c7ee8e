/*
 * Builds the codec of a net class rule from one field table, listed in the order the writer emits
 * them. The rule-file form takes the class id as the bare name after the keyword, through
 * readHeadName. Each other entry pairs a rule-file keyword with an XML name, and a few of these
 * pairs differ, such as "samelngtlc" with "samelengtlc" and "voltamplitute" with "voltamplitude".
 */
#include "rules/sections/rufnetclassrule.h"

#include "rules/ruffields.h"

namespace {

// Only the three set modes have a word; PriorLayerNone, passed to wordHooks separately, has none.
const rufCodeWord priorLayerModeWords[] = {
    {rufNetClassRule::PriorLayerOneSide, "ONESIDE"},
    {rufNetClassRule::PriorLayerOrder, "ORDER"},
    {rufNetClassRule::PriorLayerEqual, "EQUAL"},
};

using R = rufNetClassRule;
using Field = rufField<R>;

// In the order the writer puts them; the id is the name after the keyword in the rule file.
const Field fields[] = {
    Field::text(nullptr, "netclassid", &R::netClassId).writtenAlways(),
    Field::integer("maxviacount", "maxviacount", &R::maxviacount),
    Field::integer("viacountforfanout", "viacountforfanout", &R::viacountforfanout),
    Field::custom("priorlayermode", "priorlayermode",
                  rufFields::wordHooks<R, &R::priorlayermode, priorLayerModeWords, R::PriorLayerNone,
                                       rufFields::readValueText>),
    Field::text("shieldtracerulestk", "shieldtracerulestk", &R::shieldtracerulestk),
    Field::number("maxtrclength", "maxtrclength", &R::maxtrclength),
    Field::number("mintrclength", "mintrclength", &R::mintrclength),
    Field::number("pinpairmaxleng", "pinpairmaxleng", &R::pinpairmaxleng),
    Field::number("pinpairminleng", "pinpairminleng", &R::pinpairminleng),
    Field::number("samelngtlc", "samelengtlc", &R::samelengtlc),
    Field::number("shieldgap", "shieldgap", &R::shieldgap),
    Field::number("parallelgap", "parallelgap", &R::parallelgap),
    Field::number("parallellength", "parallellength", &R::parallellength),
    Field::number("maxdelay", "maxdelay", &R::maxdelay),
    Field::number("stublength", "stublength", &R::stublength),
    Field::number("maximpedance", "maximpedance", &R::maximpedance),
    Field::number("minimpedance", "minimpedance", &R::minimpedance),
    Field::number("period", "period", &R::period),
    Field::number("duty", "duty", &R::duty),
    Field::number("risetime", "risetime", &R::risetime),
    Field::number("voltamplitute", "voltamplitude", &R::voltamplitude),
    Field::number("maxxtalk", "maxxtalk", &R::maxxtalk),
    Field::rowsOf<rufShieldRows<false>>(),
    Field::custom("priorlayer", "priorlayer", rufFields::priorLayerHooks<R>).asElement(),
    Field::properties(&R::properties),
};

} // namespace

// "(netclassrule HS (maxviacount 4))" gives netClassId HS and maxviacount 4; the sub-lists go
// through the field table.
const rufCodec<rufNetClassRule> rufNetClassRule::codec =
    rufFields::codec<fields>("netclassrule").withHead(rufFields::readHeadName<R, &R::netClassId>);
