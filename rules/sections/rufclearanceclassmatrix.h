#pragma once

// Place of the clearance-class matrix of the rule record. Its reader and its XML form come with its own
// section; until then the rule file's "clearanceclassmatrix" list and element are skipped whole and the
// record stays empty.
class rufClearanceClassMatrix
{
};
