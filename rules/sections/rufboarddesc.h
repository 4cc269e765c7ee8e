#pragma once

// Place of the board spec of the rule set. Its reader and its XML form come with its own section;
// until then the rule file's "boardspec" list and "boardspec" element are skipped whole and the record stays
// empty.
class rufBoardSpec
{
};
