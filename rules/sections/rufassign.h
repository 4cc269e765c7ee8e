#pragma once

// Place of the assignments of the rule set. Its reader and its XML form come with its own section; until then
// the rule file's "assign" list and "assign" element are skipped whole and the record stays empty.
class rufAssign
{
};
