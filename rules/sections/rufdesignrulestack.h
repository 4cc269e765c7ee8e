#pragma once

// Place of the layer rule stacks. Its reader and its XML form come with its own section; until then the rule
// file's rule-stack lists and elements ("designrulestack" and the like) are skipped whole and the record
// stays empty.
class rufDesignRuleStack
{
};
