#pragma once

// Place of the design header of the rule set. Its reader and its XML form come with its own section; until
// then the rule file's "header" list and "header" element are skipped whole and the record stays empty.
class rufHeader
{
};
