#include "Uuid.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

std::string TimestampNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

const char* LevelName(sentry_level_t level) {
    switch (level) {
    case SENTRY_LEVEL_DEBUG:
        return "debug";
    case SENTRY_LEVEL_INFO:
        return "info";
    case SENTRY_LEVEL_WARNING:
        return "warning";
    case SENTRY_LEVEL_FATAL:
        return "fatal";
    case SENTRY_LEVEL_ERROR:
    default:
        return "error";
    }
}

} // namespace

extern "C" {

sentry_value_t sentry_value_new_event(void) {
    sentry_value_t event = sentry_value_new_object();
    sentry_value_set_by_key(event, "event_id",
                            sentry_value_new_string(TavroSentry::UuidText(TavroSentry::NewUuid()).c_str()));
    sentry_value_set_by_key(event, "timestamp", sentry_value_new_string(TimestampNow().c_str()));
    return event;
}

sentry_value_t sentry_value_new_message_event(sentry_level_t level, const char* logger, const char* text) {
    sentry_value_t event = sentry_value_new_event();
    sentry_value_set_by_key(event, "level", sentry_value_new_string(LevelName(level)));
    if (logger != nullptr)
        sentry_value_set_by_key(event, "logger", sentry_value_new_string(logger));
    if (text != nullptr) {
        sentry_value_t message = sentry_value_new_object();
        sentry_value_set_by_key(message, "formatted", sentry_value_new_string(text));
        sentry_value_set_by_key(event, "message", message);
    }
    return event;
}

} // extern "C"
