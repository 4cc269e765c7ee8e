#pragma once

// Place of the clearance entries of the panel rule. Its reader and its XML form come with its own section;
// until then the rule file's "panelrule" list and "panelrule" element are skipped whole and the record stays
// empty.
class rufClearanceEntry
{
};
