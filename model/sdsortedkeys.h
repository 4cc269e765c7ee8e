#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <algorithm>

// The keys of a table in ascending order, so that passes taking "the first" match give the same result in
// every run, whatever the hash order.
template <class T> QList<int> sortedKeys(const QHash<int, T> &table)
{
    QList<int> keys = table.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// An ordered table's keys are ascending already.
template <class T> QList<int> sortedKeys(const QMap<int, T> &table)
{
    return table.keys();
}
