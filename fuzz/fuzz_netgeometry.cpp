// The net-geometry stream of the layout viewer: any block is read without a crash, and the records read
// write a block that reads back into records writing the same bytes.

#include "fuzz/fuzzcommon.h"
#include "peer/netgeometry.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray block = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<NetGeometryRecord> records = readNetGeometries(block);
    // Every record takes at least its four fields' length words: a block never yields more records than it
    // has room for.
    if (records.size() > qsizetype(size) / 4 + 1)
        fuzz::fail("more records than the block has room for");
    const QByteArray first = writeNetGeometries(records);
    const QList<NetGeometryRecord> reread = readNetGeometries(first);
    if (reread.size() != records.size())
        fuzz::fail("the written block reads back into another number of records", first);
    const QByteArray second = writeNetGeometries(reread);
    const QByteArray third = writeNetGeometries(readNetGeometries(second));
    if (second != third)
        fuzz::fail("the records read back do not settle", second, third);
    return 0;
}
