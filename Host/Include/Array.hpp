/*
 * Wraps std::vector with 32-bit sizes and host exceptions. Element access, Pop and Delete pass
 * through CheckIndex, which throws IndexOutOfRangeException before the vector is touched, while
 * Insert clamps its position instead. Iterators come straight from the vector, so growth or
 * removal can invalidate them.
 */
#pragma once

#include "Definitions.hpp"
#include "GSException.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace GS {

// Owning growable array.
template <typename T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items(items) {}

    USize GetSize() const { return static_cast<USize>(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    void Clear() { items.clear(); }
    // Growing adds value-initialised elements (0 for numbers); shrinking destroys the tail.
    void SetSize(USize size) { items.resize(size); }
    void SetCapacity(USize capacity) { items.reserve(capacity); }
    USize GetCapacity() const { return static_cast<USize>(items.capacity()); }

    void Push(const T& item) { items.push_back(item); }
    void Push(T&& item) { items.push_back(std::move(item)); }
    // The returned reference holds until the array next reallocates.
    template <typename... Args>
    T& PushNew(Args&&... args) {
        return items.emplace_back(std::forward<Args>(args)...);
    }
    // Checking index 0 makes an empty array throw, since pop_back on an empty vector is undefined.
    void Pop() {
        CheckIndex(0);
        items.pop_back();
    }
    // An index past the end appends: with 3 items, index 10 becomes 3.
    void Insert(UIndex index, const T& item) { items.insert(items.begin() + std::min<std::size_t>(index, items.size()), item); }
    void Delete(UIndex index) {
        CheckIndex(index);
        items.erase(items.begin() + index);
    }
    void Append(const Array& other) { items.insert(items.end(), other.items.begin(), other.items.end()); }

    T& operator[](UIndex index) {
        CheckIndex(index);
        return items[index];
    }
    const T& operator[](UIndex index) const {
        CheckIndex(index);
        return items[index];
    }
    T& GetFirst() { return (*this)[0]; }
    const T& GetFirst() const { return (*this)[0]; }
    // On an empty array 0 - 1 wraps to 0xFFFFFFFF, which CheckIndex rejects.
    T& GetLast() { return (*this)[GetSize() - 1]; }
    const T& GetLast() const { return (*this)[GetSize() - 1]; }

    bool Contains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    // Returns MaxUIndex when nothing matches, so test the result before using it as an index.
    UIndex FindFirst(const T& item) const {
        auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? MaxUIndex : static_cast<UIndex>(it - items.begin());
    }

    bool operator==(const Array& other) const { return items == other.items; }
    bool operator!=(const Array& other) const { return items != other.items; }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    void CheckIndex(UIndex index) const {
        if (index >= items.size())
            throw IndexOutOfRangeException();
    }

    std::vector<T> items;
};

} // namespace GS
