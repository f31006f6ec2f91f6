#pragma once

#include "sentry.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TavroSentry {

// Tags and user set through sentry_set_tag and sentry_set_user.
class Scope {
public:
    Scope() = default;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

    void SetTag(const char* key, const char* value);
    void SetUser(sentry_value_t user); // takes the reference
    void Clear();

    // Adds the tags the event lacks and the user when the event has none.
    void ApplyTo(sentry_value_t event) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> tags_;
    sentry_value_t user_{0};
};

} // namespace TavroSentry
