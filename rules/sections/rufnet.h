#pragma once

// Place of the net rules. Its reader and its XML form come with its own section; until then the rule file's
// "net" lists and "net" elements are skipped whole and the record stays empty.
class rufNet
{
};
