#pragma once

#include <QHash>
#include <QList>
#include <algorithm>

// The keys of a table in ascending order, so that passes taking "the first" match give the same result in
// every run, whatever the hash order.
template <class T> QList<int> sortedKeys(const QHash<int, T> &table)
{
    QList<int> keys = table.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}
