#pragma once

// Place of the application rule of the rule record. Its reader and its XML form come with its own section;
// until then the rule file's "application" list and "application" element are skipped whole and the record
// stays empty.
class rufApplication
{
};
