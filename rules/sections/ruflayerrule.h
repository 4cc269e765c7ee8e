#pragma once

// Place of the per-layer rules. Its reader and its XML form come with its own section; until then the rule
// file's "layer" lists and elements are skipped whole and the record stays empty.
class rufLayerRule
{
};
