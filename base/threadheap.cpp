#include "base/threadheap.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>

namespace threadHeap {

void reserve(qint64 bytes)
{
#if defined(__GLIBC__)
    // Blocks below the least size the library maps apart come from the heap itself; taken one after the
    // other, each grows the heap by its size at once. Given back in the order taken, they join into one
    // free block at the top, which the library hands back to the system in one call.
    constexpr qint64 block = 120 * 1024;
    constexpr qint64 most = 48 * 1024 * 1024; // a thread's heap holds 64 MB; beyond, another is started
    QVarLengthArray<void *, 256> blocks;
    const qint64 count = std::min(bytes, most) / block;
    for (qint64 i = 0; i < count; ++i) {
        void *taken = std::malloc(std::size_t(block));
        if (!taken)
            break;
        blocks.append(taken);
    }
    for (void *taken : std::as_const(blocks))
        std::free(taken);
#else
    Q_UNUSED(bytes);
#endif
}

} // namespace threadHeap
