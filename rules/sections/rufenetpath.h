#pragma once

// Place of the paths of electrical nets. Its reader and its XML form come with its own section; until then
// the rule file's "enetpath" lists and elements are skipped whole and the record stays empty.
class rufEnetPath
{
};
