#pragma once

#include <QByteArray>

// size bytes of a fixed pseudo-random sequence (the same for every run): a file of no kind, for the readers
// to refuse.
inline QByteArray pseudoRandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 1;
    for (char &c : bytes) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    return bytes;
}
