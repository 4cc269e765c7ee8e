#pragma once

// Place of the qualified test pads. Its reader and its XML form come with its own section; until then the
// rule file's "qualifiedtestpad" lists and elements are skipped whole and the record stays empty.
class rufQualifiedTestpad
{
};
