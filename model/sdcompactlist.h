#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

// A list held by one pointer to one block of the heap: its size, its room and the entries. A design holds
// hundreds of thousands of short lists (the views of a pin, the paths of a wire, the vertices of a path),
// most of one or two entries: a list's own part is a third of a list's, its block has a smaller header, and
// an empty list takes no block. It offers the part of a list's interface in use. Its iterators are
// pointers; they and references hold only until the list next changes. Copies are deep: the records that
// hold these lists are themselves held in shared lists, which copy them only when they change.
template <class T> class SDCompactList
{
    struct alignas(8) Header
    {
        quint32 size;
        quint32 room;
    };
    static_assert(sizeof(Header) % alignof(T) == 0, "the entries follow the header");

public:
    using value_type = T;
    using iterator = T *;
    using const_iterator = const T *;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    SDCompactList() = default;
    SDCompactList(std::initializer_list<T> entries) { copyIn(entries.begin(), qsizetype(entries.size())); }
    SDCompactList(const QList<T> &entries) { copyIn(entries.constData(), entries.size()); }
    SDCompactList(const SDCompactList &other) { copyIn(other.constData(), other.size()); }
    SDCompactList(SDCompactList &&other) noexcept : d(std::exchange(other.d, nullptr)) {}
    ~SDCompactList() { clear(); }

    SDCompactList &operator=(const SDCompactList &other)
    {
        if (this != &other) {
            SDCompactList copy(other);
            swap(copy);
        }
        return *this;
    }
    SDCompactList &operator=(SDCompactList &&other) noexcept
    {
        SDCompactList moved(std::move(other));
        swap(moved);
        return *this;
    }
    SDCompactList &operator=(std::initializer_list<T> entries)
    {
        SDCompactList copy(entries);
        swap(copy);
        return *this;
    }
    void swap(SDCompactList &other) noexcept { std::swap(d, other.d); }

    qsizetype size() const { return d ? qsizetype(d->size) : 0; }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    const T *constData() const { return d ? entries() : nullptr; }
    const T *data() const { return constData(); }
    T *data() { return d ? entries() : nullptr; }

    const T &at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < size());
        return constData()[i];
    }
    const T &operator[](qsizetype i) const { return at(i); }
    T &operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < size());
        return data()[i];
    }
    T value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : T(); }
    const T &first() const { return at(0); }
    T &first() { return (*this)[0]; }
    const T &constFirst() const { return at(0); }
    const T &last() const { return at(size() - 1); }
    T &last() { return (*this)[size() - 1]; }
    const T &constLast() const { return at(size() - 1); }

    const_iterator begin() const { return constData(); }
    const_iterator end() const { return constData() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }

    void clear()
    {
        if (!d)
            return;
        std::destroy_n(entries(), d->size);
        ::operator delete(d);
        d = nullptr;
    }
    void reserve(qsizetype count)
    {
        if (count > (d ? qsizetype(d->room) : 0))
            moveToBlock(count);
    }
    // A default entry at the end; a list filled one by one grows by doubling from one.
    T &emplaceBack()
    {
        const qsizetype n = size();
        if (!d || d->size == d->room)
            moveToBlock(n == 0 ? 1 : 2 * n);
        T *entry = new (entries() + n) T();
        ++d->size;
        return *entry;
    }
    // The entry may be one of the list's own, which making room would move: it is copied first.
    void append(const T &entry) { append(T(entry)); }
    void append(T &&entry) { emplaceBack() = std::move(entry); }
    SDCompactList &operator<<(const T &entry)
    {
        append(entry);
        return *this;
    }
    // Replaces the entries by those of the range, which are moved from (the range keeps its size), in a
    // block of exactly their number.
    template <class Range> void assignMoved(Range &range)
    {
        clear();
        const qsizetype n = qsizetype(std::size(range));
        if (n == 0)
            return;
        d = allocate(n);
        T *entry = entries();
        for (auto &item : range)
            new (entry++) T(std::move(item));
        d->size = quint32(n);
    }

    // The entries as a list of their own.
    QList<T> toList() const { return QList<T>(begin(), end()); }

    friend bool operator==(const SDCompactList &a, const SDCompactList &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator!=(const SDCompactList &a, const SDCompactList &b) { return !(a == b); }

private:
    T *entries() const { return reinterpret_cast<T *>(reinterpret_cast<char *>(d) + sizeof(Header)); }
    static Header *allocate(qsizetype room)
    {
        Q_ASSERT(room > 0 && room <= qsizetype(0xffffffffu));
        void *block = ::operator new(sizeof(Header) + size_t(room) * sizeof(T));
        return new (block) Header{0, quint32(room)};
    }
    // Only into an empty list.
    void copyIn(const T *from, qsizetype n)
    {
        if (n == 0)
            return;
        d = allocate(n);
        std::uninitialized_copy_n(from, n, entries());
        d->size = quint32(n);
    }
    // Moves the entries to a new block with room for room entries (at least their number).
    void moveToBlock(qsizetype room)
    {
        const qsizetype n = size();
        Header *block = allocate(qMax(room, n));
        T *to = reinterpret_cast<T *>(reinterpret_cast<char *>(block) + sizeof(Header));
        if (d)
            std::uninitialized_move_n(entries(), n, to);
        block->size = quint32(n);
        clear();
        d = block;
    }

    Header *d = nullptr;
};
