// The net-geometry stream of the layout viewer: any block is read without a crash, no count in the block
// makes the reader allocate more than a small multiple of the block, and the records read write a block
// that reads back into records writing the same bytes (read, write, read, write: the first block again).

#include "fuzz/fuzzcommon.h"
#include "peer/netgeometry.h"

#include <sanitizer/allocator_interface.h>

namespace {

// The largest single allocation while watching is on.
bool watching = false;
size_t largest = 0;

void watchMalloc(const volatile void *, size_t size)
{
    if (watching && size > largest)
        largest = size;
}

void watchFree(const volatile void *) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietMessages();
    __sanitizer_install_malloc_and_free_hooks(watchMalloc, watchFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray block = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    largest = 0;
    watching = true;
    const QList<NetGeometryRecord> records = readNetGeometries(block);
    watching = false;
    // The record list is made once at its size, and a record is read from at least 18 bytes: no allocation
    // passes sizeof(NetGeometryRecord) / 18 times the block (texts take two bytes a character).
    if (largest > (sizeof(NetGeometryRecord) * size + 17) / 18 + 65536)
        fuzz::fail("the reader allocated far more than the block holds");
    // Every record takes at least its four fields' length words: a block never yields more records than it
    // has room for.
    if (records.size() > qsizetype(size) / 4 + 1)
        fuzz::fail("more records than the block has room for");
    const QByteArray first = writeNetGeometries(records);
    const QList<NetGeometryRecord> reread = readNetGeometries(first);
    if (reread.size() != records.size())
        fuzz::fail("the written block reads back into another number of records", first);
    const QByteArray second = writeNetGeometries(reread);
    if (second != first)
        fuzz::fail("the records read back write another block", first, second);
    return 0;
}
