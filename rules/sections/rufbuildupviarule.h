#pragma once

// Place of the build-up via rule of the rule record. Its reader and its XML form come with its own section;
// until then the rule file's "buildupviarule" list and "buildupviarule" element are skipped whole and the
// record stays empty.
class rufBuildupViaRule
{
};
