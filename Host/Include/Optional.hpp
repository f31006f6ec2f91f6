/*
 * Holds a value that may be absent, on top of std::optional; reading an absent one through Get, *
 * or -> throws NullPointerException instead of being undefined behaviour.
 */
#pragma once

#include "GSException.hpp"

#include <optional>

namespace GS {

template <typename T>
class Optional {
public:
    Optional() = default;
    // Not explicit, so a plain T can be passed where an Optional is expected.
    Optional(const T& value) : value(value) {}

    bool HasValue() const { return value.has_value(); }
    explicit operator bool() const { return value.has_value(); }
    const T& Get() const {
        if (!value)
            throw NullPointerException(UniString("Optional has no value."));
        return *value;
    }
    T& Get() {
        if (!value)
            throw NullPointerException(UniString("Optional has no value."));
        return *value;
    }
    const T& operator*() const { return Get(); }
    const T* operator->() const { return &Get(); }
    // Returns a copy, so a temporary fallback is fine.
    T GetOr(const T& fallback) const { return value.value_or(fallback); }
    void Clear() { value.reset(); }

private:
    std::optional<T> value;
};

} // namespace GS
