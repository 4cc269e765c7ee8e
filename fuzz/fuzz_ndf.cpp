// The netlist (".ndf") reader of the import: any input is read without a crash, every net read has a name
// and one id of the run 1, 2, ..., and the design holding the nets writes a schematic file that round-trips.

#include "dgimport/dgimport.h"
#include "fuzz/schematicroundtrip.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::chooseReadThreads(size);
    SDSchematic design;
    DgImport::readNetlist(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                          &design);
    if (design.signalsById.size() != design.signalsByName.size())
        fuzz::fail("a net is known under one key only");
    int expected = 0;
    for (auto it = design.signalsById.cbegin(); it != design.signalsById.cend(); ++it) {
        if (it.key() != ++expected)
            fuzz::fail("the net ids do not run 1, 2, ...");
        if (it.value()->name.isEmpty() || design.signalsByName.value(it.value()->name) != it.value())
            fuzz::fail("a net is not found by its name");
    }
    fuzz::checkSchematicRoundTripExact(design, true);
    return 0;
}
