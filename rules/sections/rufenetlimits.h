#pragma once

#include "rules/ruffields.h"

// The limits an enet bus, an enet pair and an enet net-class rule share: characteristic impedance,
// crosstalk, pin-pair delay and length, same-length tolerance and overshoot.
struct rufEnetLimits
{
    double maxcharimp = 0;
    double maxxtalk = 0;
    double pinpairmaxdelay = 0;
    double pinpairmaxleng = 0;
    double samelengtlc = 0;
    double maxovershoot = 0;
    double mincharimp = 0;
    double pinpairmindelay = 0;
    double pinpairminleng = 0;
};

// The rule-file keywords of the same-length tolerance: a bus and a pair spell it "samelengtlc", a net-class
// rule "samelngtlc"; the XML attribute is "samelengtlc" for all.
inline constexpr char rufSameLengTlcKeyword[] = "samelengtlc";
inline constexpr char rufSameLngTlcKeyword[] = "samelngtlc";

// The limit rows, in the order the writer puts them, with the record's keyword of the same-length tolerance.
template <const char *SameLengTlcKeyword>
inline const rufField<rufEnetLimits> rufEnetLimitRows[] = {
    rufField<rufEnetLimits>::number("maxcharimp", "maxcharimp", &rufEnetLimits::maxcharimp),
    rufField<rufEnetLimits>::number("maxxtalk", "maxxtalk", &rufEnetLimits::maxxtalk),
    rufField<rufEnetLimits>::number("pinpairmaxdelay", "pinpairmaxdelay", &rufEnetLimits::pinpairmaxdelay),
    rufField<rufEnetLimits>::number("pinpairmaxleng", "pinpairmaxleng", &rufEnetLimits::pinpairmaxleng),
    rufField<rufEnetLimits>::number(SameLengTlcKeyword, "samelengtlc", &rufEnetLimits::samelengtlc),
    rufField<rufEnetLimits>::number("maxovershoot", "maxovershoot", &rufEnetLimits::maxovershoot),
    rufField<rufEnetLimits>::number("mincharimp", "mincharimp", &rufEnetLimits::mincharimp),
    rufField<rufEnetLimits>::number("pinpairmindelay", "pinpairmindelay", &rufEnetLimits::pinpairmindelay),
    rufField<rufEnetLimits>::number("pinpairminleng", "pinpairminleng", &rufEnetLimits::pinpairminleng),
};
