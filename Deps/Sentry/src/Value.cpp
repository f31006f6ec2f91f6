/*
 * Implements reference-counted values as heap nodes whose address is the handle itself. A new
 * value starts with one reference, owned by its creator. Setting a member or appending an item
 * takes over the reference passed in, while the getters return borrowed handles. Dropping the last
 * reference deletes the node and releases its children. Only the counts are atomic, so threads
 * that share a value while one of them changes it need a lock of their own.
 */
#include "Value.hpp"

#include <cstring>
#include <limits>

namespace TavroSentry {

namespace {

sentry_value_t Wrap(Node* node) {
    sentry_value_t value;
    value._bits = reinterpret_cast<uintptr_t>(node);
    return value;
}

sentry_value_t NewNode(sentry_value_type_t type) {
    Node* node = new Node;
    node->type = type;
    return Wrap(node);
}

} // namespace

// The reverse of Wrap. The null value yields nullptr, so a handle that comes from a caller has to
// be checked before use.
Node* NodeOf(sentry_value_t value) {
    return reinterpret_cast<Node*>(static_cast<uintptr_t>(value._bits));
}

// Adds a reference for a second owner and returns the same handle. Relaxed order is enough because
// the caller already holds a reference, which keeps the node alive meanwhile.
sentry_value_t Retain(sentry_value_t value) {
    if (Node* node = NodeOf(value))
        node->refs.fetch_add(1, std::memory_order_relaxed);
    return value;
}

// A member stored as the null value counts as absent, since sentry_value_get_by_key answers both
// cases alike, and it is replaced.
void SetIfAbsent(sentry_value_t value, const char* k, sentry_value_t v) {
    if (sentry_value_get_type(value) == SENTRY_VALUE_TYPE_OBJECT &&
        sentry_value_is_null(sentry_value_get_by_key(value, k))) {
        sentry_value_set_by_key(value, k, v);
        return;
    }
    sentry_value_decref(v);
}

} // namespace TavroSentry

using TavroSentry::NewNode;
using TavroSentry::Node;
using TavroSentry::NodeOf;

extern "C" {

sentry_value_t sentry_value_new_null(void) {
    return sentry_value_t{0};
}

sentry_value_t sentry_value_new_int32(int32_t value) {
    sentry_value_t v = NewNode(SENTRY_VALUE_TYPE_INT32);
    NodeOf(v)->integer = value;
    return v;
}

sentry_value_t sentry_value_new_int64(int64_t value) {
    sentry_value_t v = NewNode(SENTRY_VALUE_TYPE_INT64);
    NodeOf(v)->integer = value;
    return v;
}

sentry_value_t sentry_value_new_double(double value) {
    sentry_value_t v = NewNode(SENTRY_VALUE_TYPE_DOUBLE);
    NodeOf(v)->real = value;
    return v;
}

// Null text gives the null value, not an empty string.
sentry_value_t sentry_value_new_string(const char* value) {
    if (value == nullptr)
        return sentry_value_new_null();
    sentry_value_t v = NewNode(SENTRY_VALUE_TYPE_STRING);
    NodeOf(v)->text = value;
    return v;
}

sentry_value_t sentry_value_new_list(void) {
    return NewNode(SENTRY_VALUE_TYPE_LIST);
}

sentry_value_t sentry_value_new_object(void) {
    return NewNode(SENTRY_VALUE_TYPE_OBJECT);
}

int sentry_value_decref(sentry_value_t value) {
    Node* node = NodeOf(value);
    if (node == nullptr)
        return 0;
    // fetch_sub returns the earlier count, so 1 means this was the last reference. The
    // acquire-release order makes what other threads did before dropping their references visible
    // before the node is deleted.
    const int before = node->refs.fetch_sub(1, std::memory_order_acq_rel);
    if (before != 1)
        return before - 1;
    // Each child loses the one reference its parent held; a child that is also held elsewhere
    // lives on.
    for (sentry_value_t item : node->items)
        sentry_value_decref(item);
    for (auto& member : node->members)
        sentry_value_decref(member.second);
    delete node;
    return 0;
}

// Returns 0 on success and 1 when value is not an object or k is null. The reference to v is
// consumed either way, so the caller must not release it afterwards.
int sentry_value_set_by_key(sentry_value_t value, const char* k, sentry_value_t v) {
    Node* node = NodeOf(value);
    if (node == nullptr || node->type != SENTRY_VALUE_TYPE_OBJECT || k == nullptr) {
        sentry_value_decref(v);
        return 1;
    }
    // The linear search keeps one entry per key, and a replaced member stays at its old position.
    for (auto& member : node->members) {
        if (member.first == k) {
            sentry_value_decref(member.second);
            member.second = v;
            return 0;
        }
    }
    node->members.emplace_back(k, v);
    return 0;
}

// Consumes v even when value is not a list, in the same way as sentry_value_set_by_key.
int sentry_value_append(sentry_value_t value, sentry_value_t v) {
    Node* node = NodeOf(value);
    if (node == nullptr || node->type != SENTRY_VALUE_TYPE_LIST) {
        sentry_value_decref(v);
        return 1;
    }
    node->items.push_back(v);
    return 0;
}

sentry_value_type_t sentry_value_get_type(sentry_value_t value) {
    Node* node = NodeOf(value);
    return node == nullptr ? SENTRY_VALUE_TYPE_NULL : node->type;
}

int sentry_value_is_null(sentry_value_t value) {
    return NodeOf(value) == nullptr;
}

// The result is borrowed and lasts while the object holds the member; keeping it longer takes a
// Retain. A missing key and a stored null look the same.
sentry_value_t sentry_value_get_by_key(sentry_value_t value, const char* k) {
    Node* node = NodeOf(value);
    if (node != nullptr && node->type == SENTRY_VALUE_TYPE_OBJECT && k != nullptr) {
        for (const auto& member : node->members) {
            if (member.first == k)
                return member.second;
        }
    }
    return sentry_value_new_null();
}

sentry_value_t sentry_value_get_by_index(sentry_value_t value, size_t index) {
    Node* node = NodeOf(value);
    if (node != nullptr && node->type == SENTRY_VALUE_TYPE_LIST && index < node->items.size())
        return node->items[index];
    return sentry_value_new_null();
}

size_t sentry_value_get_length(sentry_value_t value) {
    Node* node = NodeOf(value);
    if (node == nullptr)
        return 0;
    switch (node->type) {
    case SENTRY_VALUE_TYPE_LIST:
        return node->items.size();
    case SENTRY_VALUE_TYPE_OBJECT:
        return node->members.size();
    // Counts bytes, so a two-byte UTF-8 character adds 2.
    case SENTRY_VALUE_TYPE_STRING:
        return node->text.size();
    default:
        return 0;
    }
}

int32_t sentry_value_as_int32(sentry_value_t value) {
    Node* node = NodeOf(value);
    // An int64 value gives 0 here even when its number would fit, while sentry_value_as_int64
    // accepts both widths.
    return node != nullptr && node->type == SENTRY_VALUE_TYPE_INT32 ? static_cast<int32_t>(node->integer) : 0;
}

int64_t sentry_value_as_int64(sentry_value_t value) {
    Node* node = NodeOf(value);
    if (node == nullptr)
        return 0;
    return node->type == SENTRY_VALUE_TYPE_INT32 || node->type == SENTRY_VALUE_TYPE_INT64 ? node->integer : 0;
}

// Integers are converted, with possible rounding beyond 2^53. A value that is not a number gives
// NaN, which a caller can tell from a real 0.
double sentry_value_as_double(sentry_value_t value) {
    Node* node = NodeOf(value);
    if (node == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    switch (node->type) {
    case SENTRY_VALUE_TYPE_INT32:
    case SENTRY_VALUE_TYPE_INT64:
        return static_cast<double>(node->integer);
    case SENTRY_VALUE_TYPE_DOUBLE:
        return node->real;
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// The pointer belongs to the node and must not be used after the node is gone. Other types give an
// empty string instead of null.
const char* sentry_value_as_string(sentry_value_t value) {
    Node* node = NodeOf(value);
    return node != nullptr && node->type == SENTRY_VALUE_TYPE_STRING ? node->text.c_str() : "";
}

} // extern "C"
