#pragma once

#include <QtGlobal>

// The heap of a thread that is about to allocate much (a reader of a sheet, of the rest of a file).
//
// The C library gives every thread but the first a heap of its own, and grows it one page at a time with a
// change of the page protection, which stops every other thread of the process that takes a fresh page
// meanwhile: threads reading a large file at once spend most of their time waiting for each other there.
// Grown here in large steps first and given back at once, the heap keeps its protection and later grows
// without another such change; the pages are taken only when they are used, so memory does not grow.
// The heap of the process's first thread grows otherwise; there, and with another C library, nothing is done.
namespace threadHeap {

// Makes room for about the given number of bytes (at most one heap's worth) in the calling thread's heap,
// once a thread: later calls in the same thread do nothing.
void reserve(qint64 bytes);

} // namespace threadHeap
