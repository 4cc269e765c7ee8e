#pragma once

// Place of the electrical-net net-class rules. Its reader and its XML form come with its own section; until
// then the rule file's "enetnetclassrule" lists and elements are skipped whole and the record stays empty.
class rufEnetNetClassRule
{
};
