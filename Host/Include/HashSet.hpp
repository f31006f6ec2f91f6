/*
 * Builds a set on HashTable by storing each member as a key with a dummy true value, so lookup,
 * growth and order are the table's.
 */
#pragma once

#include "HashTable.hpp"

namespace GS {

// Hash set with the iteration rules of HashTable.
template <typename Key, typename Hasher = std::hash<Key>>
class HashSet {
public:
    // Returns false when the key was already present.
    bool Add(const Key& key) { return table.Add(key, true); }
    bool Delete(const Key& key) { return table.Delete(key); }
    bool Contains(const Key& key) const { return table.ContainsKey(key); }
    USize GetSize() const { return table.GetSize(); }
    bool IsEmpty() const { return table.IsEmpty(); }
    void Clear() { table.Clear(); }
    template <typename F>
    void Enumerate(F&& f) const {
        table.EnumerateKeys(f);
    }

private:
    HashTable<Key, bool, Hasher> table;
};

} // namespace GS
