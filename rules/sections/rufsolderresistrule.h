#pragma once

// Place of the solder-resist rule of the rule record. Its reader and its XML form come with its own section;
// until then the rule file's "solderresistrule" list and "solderresistrule" element are skipped whole and the
// record stays empty.
class rufSolderResistRule
{
};
