#pragma once

// Place of the hole rule of the rule record. Its reader and its XML form come with its own section; until
// then the rule file's "holerule" list and "holerule" element are skipped whole and the record stays empty.
class rufHoleRule
{
};
