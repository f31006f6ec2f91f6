/*
 * Implements a hash map as a vector of buckets, each a small vector of pairs sorted by hash.
 * Lookups go through Find, which scans the one bucket chosen by IndexOf; additions go through
 * Insert, which may first Rehash and then calls PlaceInBucket. Pointers, references and iterators
 * into the table must not be kept across additions, Delete or Clear, because pairs move.
 */
#pragma once

#include "Definitions.hpp"
#include "GSException.hpp"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace GS {

// Hash map. Iteration follows the hash buckets: deterministic, but not the insertion order,
// so callers that need an order keep it themselves.
template <typename Key, typename Value, typename Hasher = std::hash<Key>>
class HashTable {
public:
    struct Pair {
        Key key;
        Value value;
        std::size_t hash = 0; // of the key, kept for placing and rehashing
    };

    HashTable() : buckets(kInitialBuckets) {}

    USize GetSize() const { return size; }
    bool IsEmpty() const { return size == 0; }
    // Also drops back to 16 buckets, so a table that had grown will grow again when refilled.
    void Clear() {
        buckets.assign(kInitialBuckets, {});
        size = 0;
    }

    // Adds a new key; returns false and changes nothing when the key is already there.
    bool Add(const Key& key, const Value& value) {
        if (Find(key) != nullptr)
            return false;
        Insert(Pair{key, value, Hasher()(key)});
        return true;
    }
    // Adds or replaces.
    void Put(const Key& key, const Value& value) {
        if (Value* existing = Find(key))
            *existing = value;
        else
            Insert(Pair{key, value, Hasher()(key)});
    }
    // The bucket count never shrinks here, so the remaining pairs keep their relative order.
    bool Delete(const Key& key) {
        auto& bucket = BucketOf(key);
        auto it = std::find_if(bucket.begin(), bucket.end(), [&](const Pair& p) { return p.key == key; });
        if (it == bucket.end())
            return false;
        bucket.erase(it);
        --size;
        return true;
    }

    bool ContainsKey(const Key& key) const { return Find(key) != nullptr; }
    // Throws when the key is missing.
    Value& Get(const Key& key) {
        if (Value* v = Find(key))
            return *v;
        throw IllegalArgumentException(UniString("Key not found."));
    }
    const Value& Get(const Key& key) const { return const_cast<HashTable*>(this)->Get(key); }
    // Leaves *value untouched when the key is missing.
    bool Get(const Key& key, Value* value) const {
        const Value* v = Find(key);
        if (v == nullptr)
            return false;
        *value = *v;
        return true;
    }
    // Unlike std::unordered_map, a missing key throws instead of being inserted; use Put to add.
    Value& operator[](const Key& key) { return Get(key); }
    const Value& operator[](const Key& key) const { return Get(key); }
    // Returns null for a missing key, which makes it the lookup that needs neither an exception
    // nor a copy.
    Value* GetPtr(const Key& key) { return Find(key); }
    const Value* GetPtr(const Key& key) const { return Find(key); }

    // Iteration over all pairs in bucket order.
    template <typename F>
    void EnumerateKeys(F&& f) const {
        for (const auto& bucket : buckets)
            for (const auto& p : bucket)
                f(p.key);
    }
    template <typename F>
    void Enumerate(F&& f) const {
        for (const auto& bucket : buckets)
            for (const auto& p : bucket)
                f(p.key, p.value);
    }
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        EnumerateKeys([&](const Key& k) { keys.push_back(k); });
        return keys;
    }

    // Holds a position (bucket, index), not a pointer. Deleting the current pair moves the next
    // one into its index, so the following ++ would skip it.
    class ConstIterator {
    public:
        ConstIterator(const HashTable* table, std::size_t bucket, std::size_t index)
            : table(table), bucket(bucket), index(index) {
            Settle();
        }
        const Pair& operator*() const { return table->buckets[bucket][index]; }
        const Pair* operator->() const { return &table->buckets[bucket][index]; }
        ConstIterator& operator++() {
            ++index;
            Settle();
            return *this;
        }
        bool operator==(const ConstIterator& o) const { return bucket == o.bucket && index == o.index; }
        bool operator!=(const ConstIterator& o) const { return !(*this == o); }

    private:
        // Moves past empty buckets until a pair is found or the buckets run out. An empty table
        // thus settles at (16, 0), which equals end().
        void Settle() {
            while (bucket < table->buckets.size() && index >= table->buckets[bucket].size()) {
                ++bucket;
                index = 0;
            }
        }
        const HashTable* table;
        std::size_t bucket;
        std::size_t index;
    };
    ConstIterator begin() const { return ConstIterator(this, 0, 0); }
    ConstIterator end() const { return ConstIterator(this, buckets.size(), 0); }

private:
    static constexpr std::size_t kInitialBuckets = 16;

    // The product wraps at 64 bits. Hash 1 lands in bucket 5 of 16, and in bucket 37 once there
    // are 64.
    std::size_t IndexOfHash(std::size_t hash) const {
        // Mix the hash so that the order depends on the key, not on when it was added.
        return ((hash * 0x9E3779B97F4A7C15ull) >> 17) % buckets.size();
    }
    std::size_t IndexOf(const Key& key) const { return IndexOfHash(Hasher()(key)); }
    std::vector<Pair>& BucketOf(const Key& key) { return buckets[IndexOf(key)]; }
    Value* Find(const Key& key) {
        for (auto& p : buckets[IndexOf(key)])
            if (p.key == key)
                return &p.value;
        return nullptr;
    }
    const Value* Find(const Key& key) const { return const_cast<HashTable*>(this)->Find(key); }
    // The caller must have checked that the key is absent, as no duplicate test happens here.
    // Growth starts above two pairs per bucket: with 16 buckets the 33rd pair gives 33 > 32 and a
    // rehash to 64. Rehashing comes first so that the new pair is placed by the final bucket
    // count.
    void Insert(Pair&& pair) {
        if (size + 1 > buckets.size() * 2)
            Rehash(buckets.size() * 4);
        PlaceInBucket(std::move(pair));
        ++size;
    }
    // The swap must precede the placing, because IndexOfHash divides by the current bucket count.
    // Stored hashes are reused, so Hasher is not called again.
    void Rehash(std::size_t count) {
        std::vector<std::vector<Pair>> old(count);
        old.swap(buckets);
        for (auto& bucket : old)
            for (auto& p : bucket)
                PlaceInBucket(std::move(p));
    }

    // Within a bucket pairs are ordered by hash, so the order does not depend on insertion.
    void PlaceInBucket(Pair&& pair) {
        auto& bucket = buckets[IndexOfHash(pair.hash)];
        auto at = std::find_if(bucket.begin(), bucket.end(), [&](const Pair& p) { return p.hash > pair.hash; });
        bucket.insert(at, std::move(pair));
    }

    std::vector<std::vector<Pair>> buckets;
    USize size = 0;
};

} // namespace GS
