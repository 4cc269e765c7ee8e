#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

// Records by key in ascending key order, held in one list: a component's pins or a signal's components are
// read once and then looked up far more often than changed, and one list costs a fraction of a tree of nodes,
// one per record. It shares its data on copy as the other containers do and offers the part of a map's
// interface in use. Unlike a map's, its iterators and references hold only until the list next changes.
template <class Key, class T> class SDKeyedList
{
    struct Entry
    {
        Key key;
        T value;
        bool operator==(const Entry &other) const { return key == other.key && value == other.value; }
    };
    template <class EntryPtr, class Ref, class Ptr> class Iter
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using difference_type = qsizetype;
        using value_type = T;
        using pointer = Ptr;
        using reference = Ref;

        Iter() = default;
        explicit Iter(EntryPtr at) : entry(at) {}
        const Key &key() const { return entry->key; }
        Ref value() const { return entry->value; }
        Ref operator*() const { return entry->value; }
        Ptr operator->() const { return &entry->value; }
        Iter &operator++()
        {
            ++entry;
            return *this;
        }
        Iter operator++(int) { return Iter(entry++); }
        Iter &operator--()
        {
            --entry;
            return *this;
        }
        Iter operator--(int) { return Iter(entry--); }
        bool operator==(const Iter &other) const { return entry == other.entry; }
        bool operator!=(const Iter &other) const { return entry != other.entry; }

    private:
        EntryPtr entry = nullptr;
    };

public:
    using iterator = Iter<Entry *, T &, T *>;
    using const_iterator = Iter<const Entry *, const T &, const T *>;

    SDKeyedList() = default;
    SDKeyedList(std::initializer_list<std::pair<Key, T>> records)
    {
        entries.reserve(qsizetype(records.size()));
        for (const auto &record : records)
            insert(record.first, record.second);
    }

    qsizetype size() const { return entries.size(); }
    bool isEmpty() const { return entries.isEmpty(); }
    void clear() { entries.clear(); }
    void reserve(qsizetype count) { entries.reserve(count); }
    bool contains(const Key &key) const { return constFind(key) != cend(); }
    QList<Key> keys() const
    {
        QList<Key> keys;
        keys.reserve(entries.size());
        for (const Entry &entry : entries)
            keys.append(entry.key);
        return keys;
    }
    T value(const Key &key, const T &absent = T()) const
    {
        const const_iterator it = constFind(key);
        return it == cend() ? absent : *it;
    }
    // Inserts a default record when the key is absent.
    T &operator[](const Key &key) { return *insertAt(key); }
    T operator[](const Key &key) const { return value(key); }
    // Replaces the record of an existing key. The record may be one of the list's own, which making room
    // would move: it is copied first.
    iterator insert(const Key &key, const T &record) { return insert(key, T(record)); }
    iterator insert(const Key &key, T &&record)
    {
        const iterator it = insertAt(key);
        *it = std::move(record);
        return it;
    }
    // Removes the record of the key; returns the number of records removed (0 or 1).
    qsizetype remove(const Key &key)
    {
        const qsizetype i = lowerBound(key) - entries.constData();
        if (i == entries.size() || entries.at(i).key != key)
            return 0;
        entries.remove(i);
        return 1;
    }
    // Replaces the records by the given (key, record) pairs, which are moved from and may come in any order:
    // of equal keys the last given is kept, as inserting them one by one would keep it. One list of exactly
    // their number is made, in n log n steps however the keys are ordered.
    template <class Pairs> void assign(Pairs &records)
    {
        QList<Entry> sorted;
        sorted.reserve(qsizetype(std::size(records)));
        for (auto &record : records)
            sorted.append(Entry{std::move(record.first), std::move(record.second)});
        const auto before = [](const Entry &a, const Entry &b) { return a.key < b.key; };
        if (sorted.size() <= 16) {
            // A record's few entries: sorted in place, without the buffer a stable sort takes.
            for (qsizetype i = 1; i < sorted.size(); ++i) {
                for (qsizetype j = i; j > 0 && before(sorted.at(j), sorted.at(j - 1)); --j)
                    std::swap(sorted[j], sorted[j - 1]);
            }
        } else if (!std::is_sorted(sorted.cbegin(), sorted.cend(), before)) {
            std::stable_sort(sorted.begin(), sorted.end(), before);
        }
        // Of a run of equal keys the last entry stays.
        qsizetype kept = 0;
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            if (i + 1 < sorted.size() && !(sorted.at(i).key < sorted.at(i + 1).key))
                continue;
            if (kept != i)
                sorted[kept] = std::move(sorted[i]);
            ++kept;
        }
        sorted.resize(kept);
        entries = std::move(sorted);
    }
    bool isSharedWith(const SDKeyedList &other) const { return entries.isSharedWith(other.entries); }
    const_iterator constFind(const Key &key) const
    {
        const Entry *at = lowerBound(key);
        return at != entries.constData() + entries.size() && at->key == key ? const_iterator(at) : cend();
    }
    iterator find(const Key &key)
    {
        const qsizetype i = lowerBound(key) - entries.constData();
        if (i == entries.size() || entries.at(i).key != key)
            return end();
        return iterator(entries.data() + i);
    }

    iterator begin() { return iterator(entries.data()); }
    iterator end() { return iterator(entries.data() + entries.size()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    const_iterator cbegin() const { return const_iterator(entries.constData()); }
    const_iterator cend() const { return const_iterator(entries.constData() + entries.size()); }
    const_iterator constBegin() const { return cbegin(); }
    const_iterator constEnd() const { return cend(); }

    bool operator==(const SDKeyedList &other) const { return entries == other.entries; }
    bool operator!=(const SDKeyedList &other) const { return !(entries == other.entries); }

private:
    const Entry *lowerBound(const Key &key) const
    {
        const Entry *from = entries.constData();
        return std::lower_bound(from, from + entries.size(), key,
                                [](const Entry &entry, const Key &k) { return entry.key < k; });
    }
    // The entry of the key, made (with a default record) when absent; records mostly come in key order.
    iterator insertAt(const Key &key)
    {
        qsizetype i = entries.size();
        if (!entries.isEmpty() && entries.constLast().key >= key)
            i = lowerBound(key) - entries.constData();
        if (i == entries.size() || entries.at(i).key != key)
            entries.insert(i, Entry{key, T()});
        return iterator(entries.data() + i);
    }

    QList<Entry> entries;
};

// Its keys are ascending already.
template <class T> QList<int> sortedKeys(const SDKeyedList<int, T> &table)
{
    return table.keys();
}
