// The replica class of ScmPcbSwitch lives in the generated header; this unit makes its moc part of the
// library.
#include "rep_scmpcbswitch_replica.h"
