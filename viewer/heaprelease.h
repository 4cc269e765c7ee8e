#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Hands the free pages of the heap back to the system, those of the heaps of other threads (ended or not)
// included: after a large piece of work whose buffers nothing would use again.
inline void releaseFreeHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
