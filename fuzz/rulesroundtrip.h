#pragma once

// The round trip of the design rules' XML element, shared by the rule-file and the rules-XML harnesses.

#include "fuzz/fuzzcommon.h"
#include "rules/rufdesignrules.h"
#include "rules/rufrule.h"

namespace fuzz {

// The one difference the format cannot carry: the board rule's texts are written as they are held and
// decoded as UTF-8 when read from XML (a rule file holds their bytes, one Latin-1 character each), so such a
// text beyond ASCII changes on every read. The check keeps those texts to ASCII; every other text must come
// back as it was written.
inline void keepBoardTextsAscii(rufDesignRules &rules)
{
    if (!rules.rule || !rules.rule->board)
        return;
    rufBoardRule &board = *rules.rule->board;
    for (QString *text :
         {&board.designRuleStack, &board.sameNetDesignRuleStack, &board.boardDesignRuleStack,
          &board.traceRuleStack, &board.comment, &board.stimulus, &board.designRuleStackDiffPairDiffPair,
          &board.designRuleStackDiffPairPowerGround, &board.designRuleStackDiffPairSingle}) {
        for (QChar &c : *text) {
            if (c.unicode() > 0x7f)
                c = QLatin1Char('?');
        }
    }
}

// Read, write, read, write gives the first text again.
inline void checkRulesRoundTrip(rufDesignRules &rules)
{
    keepBoardTextsAscii(rules);
    checkXmlRoundTripExact(rules, "design rules");
}

} // namespace fuzz
