#pragma once

#include "sentry.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace TavroSentry {

// A heap node behind every non-null sentry_value_t; the null value is the all-zero handle.
struct Node {
    std::atomic<int> refs{1};
    sentry_value_type_t type = SENTRY_VALUE_TYPE_NULL;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<sentry_value_t> items;                           // owned references
    std::vector<std::pair<std::string, sentry_value_t>> members; // owned, in insertion order
};

Node* NodeOf(sentry_value_t value);
sentry_value_t Retain(sentry_value_t value);

// Sets k only when value is an object that has no member k; takes v either way.
void SetIfAbsent(sentry_value_t value, const char* k, sentry_value_t v);

} // namespace TavroSentry
