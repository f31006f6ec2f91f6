#pragma once

#include "GSException.hpp"

#include <cstddef>
#include <memory>
#include <utility>

namespace GS {

// Reference-counted shared ownership of a heap object.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) {} // implicit, as public code passes `new T` where a Ref is asked
    template <typename U>
    Ref(const Ref<U>& other) : ptr(other.ptr) {}
    template <typename U>
    Ref(Ref<U>&& other) : ptr(std::move(other.ptr)) {}

    T* operator->() const {
        if (ptr == nullptr)
            throw NullPointerException();
        return ptr.get();
    }
    T& operator*() const {
        if (ptr == nullptr)
            throw NullPointerException();
        return *ptr;
    }
    // Passes on no ownership: the pointer is good only while some Ref holds the object, and null
    // comes back without a throw.
    T* Get() const { return ptr.get(); }
    bool IsNull() const { return ptr == nullptr; }
    bool operator==(std::nullptr_t) const { return ptr == nullptr; }
    bool operator!=(std::nullptr_t) const { return ptr != nullptr; }
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return ptr == other.ptr;
    }
    explicit operator bool() const { return ptr != nullptr; }
    long GetRefCount() const { return ptr.use_count(); }
    void Clear() { ptr.reset(); }

private:
    // Ref<T> and Ref<U> are unrelated classes, so the converting constructors need this to read
    // other.ptr.
    template <typename U>
    friend class Ref;
    template <typename To, typename From>
    friend Ref<To> DynamicCast(const Ref<From>& from);
    template <typename U, typename... Args>
    friend Ref<U> NewRef(Args&&... args);

    explicit Ref(std::shared_ptr<T> p) : ptr(std::move(p)) {}

    std::shared_ptr<T> ptr;
};

template <typename T, typename... Args>
Ref<T> NewRef(Args&&... args) {
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// The object as a To, or a null reference when it is not one.
template <typename To, typename From>
Ref<To> DynamicCast(const Ref<From>& from) {
    return Ref<To>(std::dynamic_pointer_cast<To>(from.ptr));
}

} // namespace GS
