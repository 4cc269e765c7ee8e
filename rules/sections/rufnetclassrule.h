#pragma once

// Place of the net-class rules. Its reader and its XML form come with its own section; until then the rule
// file's "netclassrule" lists and elements are skipped whole and the record stays empty.
class rufNetClassRule
{
};
