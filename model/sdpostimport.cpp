#include "model/sdschematic.h"

// The net-label pass of the import; the label derivation itself joins with the other post-import passes.
void SDSchematic::deriveNetLabels() {}
