#pragma once

// Place of the board rule of the rule record. Its reader and its XML form come with its own section; until
// then the rule file's "board" list and "board" element are skipped whole and the record stays empty.
class rufBoardRule
{
};
