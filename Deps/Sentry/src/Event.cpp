/*
 * Builds the object values that stand for events. An event begins with a fresh id and the current
 * time, and a message event adds its level and then, when given, a logger and a text. Each new
 * value is handed over to the object it is set in, so the caller owns just the returned event.
 */
#include "Time.hpp"
#include "Uuid.hpp"

namespace {

const char* LevelName(sentry_level_t level) {
    switch (level) {
    case SENTRY_LEVEL_TRACE:
        return "trace";
    case SENTRY_LEVEL_DEBUG:
        return "debug";
    case SENTRY_LEVEL_WARNING:
        return "warning";
    case SENTRY_LEVEL_ERROR:
        return "error";
    case SENTRY_LEVEL_FATAL:
        return "fatal";
    // A level outside the listed ones is reported as info.
    case SENTRY_LEVEL_INFO:
    default:
        return "info";
    }
}

} // namespace

extern "C" {

sentry_value_t sentry_value_new_event(void) {
    sentry_value_t event = sentry_value_new_object();
    sentry_value_set_by_key(event, "event_id",
                            sentry_value_new_string(TavroSentry::UuidText(TavroSentry::NewUuid()).c_str()));
    sentry_value_set_by_key(event, "timestamp", sentry_value_new_string(TavroSentry::Rfc3339Now().c_str()));
    return event;
}

sentry_value_t sentry_value_new_message_event(sentry_level_t level, const char* logger, const char* text) {
    sentry_value_t event = sentry_value_new_event();
    sentry_value_set_by_key(event, "level", sentry_value_new_string(LevelName(level)));
    if (logger != nullptr)
        sentry_value_set_by_key(event, "logger", sentry_value_new_string(logger));
    if (text != nullptr) {
        // The text sits one level down: "hi" becomes {"message":{"formatted":"hi"}}.
        sentry_value_t message = sentry_value_new_object();
        sentry_value_set_by_key(message, "formatted", sentry_value_new_string(text));
        sentry_value_set_by_key(event, "message", message);
    }
    return event;
}

} // extern "C"
