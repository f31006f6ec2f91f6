#pragma once

#include "sentry.h"

#include <optional>
#include <string>

struct sentry_options_s {
    std::optional<std::string> dsn;
    std::optional<std::string> release;
    std::optional<std::string> environment;
    std::string databasePath = ".sentry-native";
    std::optional<std::string> handlerPath; // checked only when a handler is required
};
