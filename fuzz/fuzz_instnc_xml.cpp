// The schematic file's element "SDInstance": any input is read without a crash; what was read round-trips.

#include "fuzz/fuzzcommon.h"
#include "model/sdinstance.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SDInstance instance;
    fuzz::readXmlInput(data, size, instance);
    fuzz::checkXmlRoundTripExact(instance, "SDInstance");
    return 0;
}
