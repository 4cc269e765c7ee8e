/*
 * Builds the read and write tables and codecs for the pin-pair group section and the records
 * nested in it. A group holds one pin-pair list, and the list holds net pin pairs, differential
 * pairs, electrical nets keyed by name and an optional base pin pair. Each codec is made from its
 * field table by rufFields::codec. The group and net pin pair codecs also take the name after the
 * keyword through withHead. Net pin pairs read their pins from "pinpair" lists in the rule file
 * and from "pin1"/"pin2" elements in XML.
 */
#include "rules/sections/rufpinpairgroup.h"

#include "rules/ruffields.h"

namespace {

using NetPinPairField = rufField<rufNetPinPair>;
using BaseField = rufField<rufBasePinPair>;
using ListField = rufField<rufPinPairList>;
using GroupField = rufField<rufPinPairGroup>;

// Each entry maps a keyword and element name to one nested record member, so a base pin pair holds
// no lists.
const BaseField baseFields[] = {
    BaseField::record<&rufBasePinPair::netPinPair>("net", "net"),
    BaseField::record<&rufBasePinPair::enetPair>("enetpair", "enetpair"),
    BaseField::record<&rufBasePinPair::electricalNet>("electricalnet", "electricalnet"),
};

// The two pins of a net pin pair: "pin1" and "pin2", both written always.
inline constexpr char pin1[] = "pin1";
// Named arrays rather than literals, because a string literal cannot be a template argument of
// rufPinElementHooks.
inline constexpr char pin2[] = "pin2";

// "(pinpair (functerm ...) (functerm ...))": the first pin fills end1 (while it has no component), the
// second end2; the pin pair is then complete and further lists in it are passed over.
const rufFieldHooks<rufNetPinPair> pinPairHooks =
    rufFieldHooks<rufNetPinPair>::ruleFileOnly([](rufNetPinPair &pair, rufCbParse *parser) {
        // Set once end2 is filled; from then on, later functerm lists are skipped like any other
        // sub-list.
        bool complete = false;
        while (parser->nextKeyword()) {
            // Every sub-list that is not taken as a pin is consumed whole by skipList.
            if (parser->token != QLatin1String("functerm") || complete) {
                parser->skipList();
                continue;
            }
            rufFuncTerm pin;
            rufFields::readPinOfFuncTerm(parser, pin.functionid, pin.terminal);
            // A pin goes to end1 as long as end1 has no component. Example: functerms A, B, C give
            // end1 = A and end2 = B, and C is skipped; a first functerm without a component leaves
            // end1 open for the next.
            if (pair.end1.functionid.isEmpty()) {
                pair.end1 = pin;
            } else {
                pair.end2 = pin;
                complete = true;
            }
        }
    });

// The net name is the name after the keyword in the rule file.
const NetPinPairField netPinPairFields[] = {
    NetPinPairField::text(nullptr, "netname", &rufNetPinPair::netName).writtenAlways(),
    NetPinPairField::custom("pinpair", nullptr, pinPairHooks),
    NetPinPairField::custom(nullptr, pin1,
                            rufPinElementHooks<rufNetPinPair, &rufNetPinPair::end1, pin1, true>)
        .asElement(),
    NetPinPairField::custom(nullptr, pin2,
                            rufPinElementHooks<rufNetPinPair, &rufNetPinPair::end2, pin2, true>)
        .asElement(),
};

// Unlike the two list fields, electrical nets go into a map keyed by each net's name.
const ListField listFields[] = {
    ListField::list<&rufPinPairList::netPinPairs>("net", "net"),
    ListField::list<&rufPinPairList::enetPairs>("enetpair", "enetpair"),
    ListField::keyed<&rufPinPairList::electricalNets, &rufElectricalNet::name>("electricalnet",
                                                                               "electricalnet"),
    ListField::record<&rufPinPairList::basePinPair>("basepinpair", "basepinpair"),
};

// In the order the writer puts them; the name is also the name after the keyword in the rule file.
const GroupField groupFields[] = {
    GroupField::text("pinpairgroupname", "pinpairgroupname", &rufPinPairGroup::name).writtenAlways(),
    GroupField::number("pinpairmaxdelay", "pinpairmaxdelay", &rufPinPairGroup::pinpairmaxdelay),
    GroupField::number("pinpairmaxleng", "pinpairmaxleng", &rufPinPairGroup::pinpairmaxleng),
    GroupField::number("maxleng", "maxleng", &rufPinPairGroup::maxleng),
    GroupField::number("minleng", "minleng", &rufPinPairGroup::minleng),
    GroupField::number("maxrelativelength", "maxrelativelength", &rufPinPairGroup::maxrelativelength)
        .writtenAlways(),
    GroupField::number("minrelativelength", "minrelativelength", &rufPinPairGroup::minrelativelength)
        .writtenAlways(),
    GroupField::number("pinpairmindelay", "pinpairmindelay", &rufPinPairGroup::pinpairmindelay),
    GroupField::number("pinpairminleng", "pinpairminleng", &rufPinPairGroup::pinpairminleng),
    GroupField::record<&rufPinPairGroup::pinPairList>("pinpairlist", "pinpairlist"),
    GroupField::properties(&rufPinPairGroup::properties),
    GroupField::rowsOf<rufSameDelayRows>(),
    GroupField::rowsOf<rufSameLengRows<rufSameLengthTolerance>>(),
};

} // namespace

// The net name field has no rule-file keyword (null first name), so in the rule file only this
// head reader fills it.
const rufCodec<rufNetPinPair> rufNetPinPair::codec = rufFields::codec<netPinPairFields>("net").withHead(
    rufFields::readHeadName<rufNetPinPair, &rufNetPinPair::netName>);

const rufCodec<rufBasePinPair> rufBasePinPair::codec = rufFields::codec<baseFields>("basepinpair");

const rufCodec<rufPinPairList> rufPinPairList::codec = rufFields::codec<listFields>("pinpairlist");

const rufCodec<rufPinPairGroup> rufPinPairGroup::codec =
    rufFields::codec<groupFields>("pinpairgroup")
        .withHead(rufFields::readHeadName<rufPinPairGroup, &rufPinPairGroup::name>);
