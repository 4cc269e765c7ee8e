#pragma once

// Place of the design rule units. Its reader and its XML form come with its own section; until then the rule
// file's "designruleunit" and "designboardruleunit" lists and elements are skipped whole and the record stays
// empty.
class rufDesignRuleUnit
{
};
