#pragma once

// Place of the qualified padstacks. Its reader and its XML form come with its own section; until then the
// rule file's "qualifiedpadstack" lists and elements are skipped whole and the record stays empty.
class rufQualifiedPadstack
{
};
