#pragma once

// Place of the marking rule of the rule record. Its reader and its XML form come with its own section; until
// then the rule file's "markingrule" list and "markingrule" element are skipped whole and the record stays
// empty.
class rufMarkingRule
{
};
