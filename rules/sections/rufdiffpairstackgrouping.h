#pragma once

// Place of the differential-pair rule-stack grouping. Its reader and its XML form come with its own section;
// until then the rule file's "diffpairdesignrulestackgrouping" list and element are skipped whole and the
// record stays empty.
class rufDiffPairStackGrouping
{
};
