/*
 * Holds a caller's settings in a heap object that lives from sentry_options_new until
 * sentry_options_free. Each setter copies its string, so the caller's buffer may go away
 * afterwards, and null options are ignored.
 */
#include "Options.hpp"

namespace {

// Null clears the field, whereas an empty string is kept as a set value.
void Assign(std::optional<std::string>& field, const char* value) {
    if (value == nullptr)
        field.reset();
    else
        field = value;
}

} // namespace

extern "C" {

sentry_options_t* sentry_options_new(void) {
    return new sentry_options_t;
}

void sentry_options_free(sentry_options_t* opts) {
    delete opts;
}

void sentry_options_set_dsn(sentry_options_t* opts, const char* dsn) {
    if (opts != nullptr)
        Assign(opts->dsn, dsn);
}

void sentry_options_set_release(sentry_options_t* opts, const char* release) {
    if (opts != nullptr)
        Assign(opts->release, release);
}

void sentry_options_set_environment(sentry_options_t* opts, const char* environment) {
    if (opts != nullptr)
        Assign(opts->environment, environment);
}

void sentry_options_set_database_path(sentry_options_t* opts, const char* path) {
    // This path has a default and is not optional, so null leaves it as it is.
    if (opts != nullptr && path != nullptr)
        opts->databasePath = path;
}

void sentry_options_set_handler_path(sentry_options_t* opts, const char* path) {
    if (opts != nullptr)
        Assign(opts->handlerPath, path);
}

} // extern "C"
