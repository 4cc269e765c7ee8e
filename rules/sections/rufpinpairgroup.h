#pragma once

// Place of the pin-pair groups. Its reader and its XML form come with its own section; until then the rule
// file's "pinpairgroup" lists and elements are skipped whole and the record stays empty.
class rufPinPairGroup
{
};
