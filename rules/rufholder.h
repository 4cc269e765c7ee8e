#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// An owned sub-record that copies deeply: copying the holder copies the record (null stays null), so a record
// built from holders gets copy, assignment and destruction from the compiler. A record class with a virtual
// `clone()` (a family of figures, say) is copied through it, so a copy keeps its own class.
template <class T> class rufHolder
{
public:
    rufHolder() = default;
    explicit rufHolder(T *record) : m_record(record) {}
    rufHolder(const rufHolder &other) : m_record(cloneOf(other.m_record.get())) {}
    rufHolder(rufHolder &&other) noexcept = default;
    rufHolder &operator=(const rufHolder &other)
    {
        if (this != &other)
            m_record.reset(cloneOf(other.m_record.get()));
        return *this;
    }
    rufHolder &operator=(rufHolder &&other) noexcept = default;
    ~rufHolder() = default;

    T *get() const { return m_record.get(); }
    T *operator->() const { return m_record.get(); }
    T &operator*() const { return *m_record; }
    explicit operator bool() const { return bool(m_record); }

    // Replaces what the holder held by a fresh record and returns it.
    T *renew()
    {
        m_record.reset(new T());
        return m_record.get();
    }
    // Takes ownership of record (may be null), destroying what the holder held.
    void reset(T *record = nullptr) { m_record.reset(record); }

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

    std::unique_ptr<T> m_record;
};
