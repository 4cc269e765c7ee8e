#pragma once

// Place of the electrical-net pairs. Its reader and its XML form come with its own section; until then the
// rule file's "enetpair" lists and elements are skipped whole and the record stays empty.
class rufEnetPair
{
};
