#pragma once

#include "rules/ruffields.h"

#include <QString>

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

// A same-delay requirement: "(samedelay ON (samedelaytolerance N))" and element "samedelay" with "switch" and
// "samedelaytolerance".
struct rufSameDelay
{
    bool sameDelay = false;
    double sameDelayTolerance = 0;
};

inline const rufField<rufSameDelay> rufSameDelayRows[] = {
    rufField<rufSameDelay>::switchNumber("samedelay", "samedelay", &rufSameDelay::sameDelay,
                                         "samedelaytolerance", "samedelaytolerance",
                                         &rufSameDelay::sameDelayTolerance),
};

// A shield net: "(shield ON (net NAME))" and element "shield" with "switch" and "net"; with NetAlways the
// net is written, when the shield is on, also when it is empty.
struct rufShield
{
    bool shield = false;
    QString shieldNet;
};

template <bool NetAlways>
inline const rufField<rufShield> rufShieldRows[] = {
    rufField<rufShield>::switchText("shield", "shield", &rufShield::shield, "net", "net",
                                    &rufShield::shieldNet)
        .writtenAlways(NetAlways),
};

// A same-length switch, "(KEYWORD ON (TOLERANCEKEYWORD N))" and element KEYWORD with "switch" and
// TOLERANCEATTRIBUTE, over a record with its flag On and its member sameLengthTolerance. The spellings differ
// by record: a pin-pair group's tolerance is "samelengthtolerance" in the rule file, a group of them
// "samelengtolerance"; both write "samelengtolerance". The pin pairs of an electrical net write
// "samelengthtolerance", those of a net "tolerance".
template <class Switch, bool Switch::*On, const char *Keyword, const char *ToleranceKeyword,
          const char *ToleranceAttribute>
inline const rufField<Switch> rufSameLengthRows[] = {
    rufField<Switch>::switchNumber(Keyword, Keyword, On, ToleranceKeyword, ToleranceAttribute,
                                   &Switch::sameLengthTolerance),
};

inline constexpr char rufSameLengKeyword[] = "sameleng";
inline constexpr char rufPinPairSameLengKeyword[] = "pinpairsameleng";
inline constexpr char rufSameLengthTolerance[] = "samelengthtolerance";
inline constexpr char rufSameLengTolerance[] = "samelengtolerance";
inline constexpr char rufTolerance[] = "tolerance";

// The same length of the pin pairs of a pin-pair group and of a group of them.
struct rufSameLeng
{
    bool sameLeng = false;
    double sameLengthTolerance = 0;
};

template <const char *ToleranceKeyword>
inline const auto &rufSameLengRows =
    rufSameLengthRows<rufSameLeng, &rufSameLeng::sameLeng, rufSameLengKeyword, ToleranceKeyword,
                      rufSameLengTolerance>;

// The same length of the pin pairs of a net and of an electrical net.
struct rufPinPairSameLeng
{
    bool pinPairSameLeng = false;
    double sameLengthTolerance = 0;
};

template <const char *ToleranceAttribute>
inline const auto &rufPinPairSameLengRows =
    rufSameLengthRows<rufPinPairSameLeng, &rufPinPairSameLeng::pinPairSameLeng, rufPinPairSameLengKeyword,
                      rufSameLengthTolerance, ToleranceAttribute>;
