// The hierarchy-instance file "instnc": any input is read without a crash, and the database read writes an
// "SDInstance" element that reads back into a database writing the same text.

#include "fuzz/fuzzcommon.h"
#include "model/sdinstance.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::scratchPath(QStringLiteral("instnc"));
    fuzz::writeBytes(path, QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const SDInstance instance(path);
    fuzz::checkXmlRoundTripExact(instance, "instnc");
    return 0;
}
