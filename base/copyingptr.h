#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// An owned record that copies deeply: copying the pointer copies the record (null stays null), so a record
// built from these gets copy, assignment and destruction from the compiler. A record class with a virtual
// `clone()` (a family of figures, say) is copied through it, so a copy keeps its own class.
// The record changes hands only through reset() and renew(): the pointer neither converts to a raw pointer
// nor takes one by assignment, so a record it holds cannot be freed behind its back.
template <class T> class CopyingPtr
{
public:
    CopyingPtr() = default;
    explicit CopyingPtr(T *record) : held(record) {}
    CopyingPtr(const CopyingPtr &other) : held(cloneOf(other.held.get())) {}
    CopyingPtr(CopyingPtr &&other) noexcept = default;
    CopyingPtr &operator=(const CopyingPtr &other)
    {
        if (this != &other)
            held.reset(cloneOf(other.held.get()));
        return *this;
    }
    CopyingPtr &operator=(CopyingPtr &&other) noexcept = default;
    ~CopyingPtr() = default;

    T *get() const { return held.get(); }
    T *operator->() const { return held.get(); }
    T &operator*() const { return *held; }
    explicit operator bool() const { return bool(held); }

    // Replaces what the pointer held by a fresh record and returns it.
    T *renew()
    {
        held.reset(new T());
        return held.get();
    }
    // Takes ownership of record (may be null), destroying what the pointer held.
    void reset(T *record = nullptr) { held.reset(record); }

private:
    template <class U, class = void> struct HasClone : std::false_type
    {
    };
    template <class U>
    struct HasClone<U, std::void_t<decltype(std::declval<const U &>().clone())>> : std::true_type
    {
    };

    static T *cloneOf(const T *record)
    {
        if (!record)
            return nullptr;
        if constexpr (HasClone<T>::value)
            return record->clone();
        else
            return new T(*record);
    }

    std::unique_ptr<T> held;
};
