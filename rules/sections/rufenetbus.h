#pragma once

// Place of the buses of electrical nets. Its reader and its XML form come with its own section; until then
// the rule file's "enetbus" lists and elements are skipped whole and the record stays empty.
class rufEnetBus
{
};
