#pragma once

// Place of the placement rule of the rule record. Its reader and its XML form come with its own section;
// until then the rule file's "placementrule" list and "placementrule" element are skipped whole and the
// record stays empty.
class rufPlacementRule
{
};
