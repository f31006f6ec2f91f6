/*
 * Keeps the tags and the user that events have in common and merges them into an event on ApplyTo,
 * where the event's own values win. One mutex guards both, so setters and ApplyTo may run on
 * different threads.
 */
#include "Scope.hpp"

#include "Value.hpp"

namespace TavroSentry {

Scope::~Scope() {
    sentry_value_decref(user_);
}

void Scope::SetTag(const char* key, const char* value) {
    if (key == nullptr || value == nullptr)
        return;
    std::lock_guard lock(mutex_);
    for (auto& tag : tags_) {
        if (tag.first == key) {
            tag.second = value;
            return;
        }
    }
    tags_.emplace_back(key, value);
}

void Scope::SetUser(sentry_value_t user) {
    std::lock_guard lock(mutex_);
    sentry_value_decref(user_);
    user_ = user;
}

void Scope::Clear() {
    std::lock_guard lock(mutex_);
    tags_.clear();
    sentry_value_decref(user_);
    user_ = sentry_value_new_null();
}

void Scope::ApplyTo(sentry_value_t event) const {
    std::lock_guard lock(mutex_);
    if (!tags_.empty()) {
        if (sentry_value_is_null(sentry_value_get_by_key(event, "tags")))
            sentry_value_set_by_key(event, "tags", sentry_value_new_object());
        // A borrowed handle: the event owns the tags object, so it is not released here.
        const sentry_value_t tags = sentry_value_get_by_key(event, "tags");
        for (const auto& tag : tags_)
            SetIfAbsent(tags, tag.first.c_str(), sentry_value_new_string(tag.second.c_str()));
    }
    // SetIfAbsent consumes a reference, so Retain adds one and the scope keeps its own.
    if (!sentry_value_is_null(user_))
        SetIfAbsent(event, "user", Retain(user_));
}

} // namespace TavroSentry
