#pragma once

// Helpers for the records that own their sub-records through pointers.
namespace rufOwned {

// Makes target an own copy of source (null when source is null), destroying what target held.
template <class T> void copy(T *&target, const T *source)
{
    delete target;
    target = source ? new T(*source) : nullptr;
}

// Replaces what target holds by a fresh record and returns it.
template <class T> T *renew(T *&target)
{
    delete target;
    target = new T();
    return target;
}

template <class T> void release(T *&target)
{
    delete target;
    target = nullptr;
}

} // namespace rufOwned
