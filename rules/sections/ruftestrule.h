#pragma once

// Place of the test rule of the rule record. Its reader and its XML form come with its own section; until
// then the rule file's "testrule" list and "testrule" element are skipped whole and the record stays empty.
class rufTestRule
{
};
