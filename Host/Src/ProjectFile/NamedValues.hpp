#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Tables of the names a project file gives to the values of a host enumeration.
namespace ProjectFile {

template <typename Value> struct Named {
    const char* name;
    Value value;
};

// The value the table names `text`, or none.
template <typename Value, std::size_t N>
std::optional<Value> ValueNamed(const std::string& text, const Named<Value> (&names)[N]) {
    for (const auto& n : names)
        if (text == n.name)
            return n.value;
    return std::nullopt;
}

// The table's name for the value, or `otherwise`.
template <typename Value, std::size_t N>
std::string NameOf(Value value, const Named<Value> (&names)[N], const char* otherwise = "") {
    for (const auto& n : names)
        if (n.value == value)
            return n.name;
    return otherwise;
}

} // namespace ProjectFile
