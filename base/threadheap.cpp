#include "base/threadheap.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>

namespace threadHeap {

void reserve(qint64 bytes)
{
#if defined(__GLIBC__)
    // A small block taken after the large ones and held while the thread lives keeps them from joining the
    // free top of the heap, which the library would hand back to the system at once (and with it memory the
    // heap held from before, which the thread then takes fresh again).
    struct Fence
    {
        void *block = nullptr;
        ~Fence() { std::free(block); }
    };
    thread_local Fence fence;
    if (fence.block)
        return;
    // Blocks below the least size the library maps apart come from the heap itself; taken one after the
    // other, each grows the heap by its size at once. Given back, they join into one free block that the
    // thread's allocations are then cut from.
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
    fence.block = std::malloc(1);
    for (void *taken : std::as_const(blocks))
        std::free(taken);
#else
    Q_UNUSED(bytes);
#endif
}

} // namespace threadHeap
