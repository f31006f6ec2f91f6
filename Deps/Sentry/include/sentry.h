/*
 * Minimal error-reporting client with the sentry-native C interface: the subset the add-on
 * calls. See Deps/Sentry/README.md for what is implemented.
 */
#ifndef SENTRY_H_INCLUDED
#define SENTRY_H_INCLUDED

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SENTRY_SDK_NAME "tavro.sentry-native"
#define SENTRY_SDK_VERSION "0.1.0"
#define SENTRY_SDK_USER_AGENT SENTRY_SDK_NAME "/" SENTRY_SDK_VERSION

#ifndef SENTRY_API
#define SENTRY_API
#endif

/* Event identifiers. */
typedef struct sentry_uuid_s {
    char bytes[16];
} sentry_uuid_t;

SENTRY_API sentry_uuid_t sentry_uuid_nil(void);
SENTRY_API int sentry_uuid_is_nil(const sentry_uuid_t* uuid);
/* Writes the hyphenated lower-case form and a terminating zero. */
SENTRY_API void sentry_uuid_as_string(const sentry_uuid_t* uuid, char str[37]);

/*
 * Reference-counted values. A function that is given a value takes over the caller's
 * reference, also when it fails. Values returned by the getters are borrowed.
 */
typedef union sentry_value_u {
    uint64_t _bits;
    double _double;
} sentry_value_t;

/* BOOL and UINT64 are listed so that the values match; this client makes no such values. */
typedef enum {
    SENTRY_VALUE_TYPE_NULL,
    SENTRY_VALUE_TYPE_BOOL,
    SENTRY_VALUE_TYPE_INT32,
    SENTRY_VALUE_TYPE_INT64,
    SENTRY_VALUE_TYPE_UINT64,
    SENTRY_VALUE_TYPE_DOUBLE,
    SENTRY_VALUE_TYPE_STRING,
    SENTRY_VALUE_TYPE_LIST,
    SENTRY_VALUE_TYPE_OBJECT,
} sentry_value_type_t;

SENTRY_API sentry_value_t sentry_value_new_null(void);
SENTRY_API sentry_value_t sentry_value_new_int32(int32_t value);
SENTRY_API sentry_value_t sentry_value_new_int64(int64_t value);
SENTRY_API sentry_value_t sentry_value_new_double(double value);
/* Copies the text; a null pointer gives the null value. */
SENTRY_API sentry_value_t sentry_value_new_string(const char* value);
SENTRY_API sentry_value_t sentry_value_new_list(void);
SENTRY_API sentry_value_t sentry_value_new_object(void);

/* Drops one reference; returns the references left (0 once the value is freed, and for null). */
SENTRY_API int sentry_value_decref(sentry_value_t value);

/* 0 on success; non-zero when value is not an object (or key is null). Takes v either way. */
SENTRY_API int sentry_value_set_by_key(sentry_value_t value, const char* k, sentry_value_t v);
/* 0 on success; non-zero when value is not a list. Takes v either way. */
SENTRY_API int sentry_value_append(sentry_value_t value, sentry_value_t v);

SENTRY_API sentry_value_type_t sentry_value_get_type(sentry_value_t value);
SENTRY_API int sentry_value_is_null(sentry_value_t value);
SENTRY_API sentry_value_t sentry_value_get_by_key(sentry_value_t value, const char* k);
SENTRY_API sentry_value_t sentry_value_get_by_index(sentry_value_t value, size_t index);
SENTRY_API size_t sentry_value_get_length(sentry_value_t value);
SENTRY_API int32_t sentry_value_as_int32(sentry_value_t value);
SENTRY_API int64_t sentry_value_as_int64(sentry_value_t value);
/* NaN when the value is not a number. */
SENTRY_API double sentry_value_as_double(sentry_value_t value);
/* The text of a string value, else "". Borrowed. */
SENTRY_API const char* sentry_value_as_string(sentry_value_t value);

/* Events. */
typedef enum sentry_level_e {
    SENTRY_LEVEL_TRACE = -2,
    SENTRY_LEVEL_DEBUG = -1,
    SENTRY_LEVEL_INFO = 0,
    SENTRY_LEVEL_WARNING = 1,
    SENTRY_LEVEL_ERROR = 2,
    SENTRY_LEVEL_FATAL = 3,
} sentry_level_t;

/* An object with a new "event_id" and the current "timestamp". */
SENTRY_API sentry_value_t sentry_value_new_event(void);
/* A new event with "level" ("info" for an unknown level), "logger" (when given) and
 * "message": {"formatted": text}. */
SENTRY_API sentry_value_t sentry_value_new_message_event(sentry_level_t level, const char* logger,
                                                         const char* text);

/* Options. */
typedef struct sentry_options_s sentry_options_t;

SENTRY_API sentry_options_t* sentry_options_new(void);
SENTRY_API void sentry_options_free(sentry_options_t* opts);
SENTRY_API void sentry_options_set_dsn(sentry_options_t* opts, const char* dsn);
SENTRY_API void sentry_options_set_release(sentry_options_t* opts, const char* release);
SENTRY_API void sentry_options_set_environment(sentry_options_t* opts, const char* environment);
SENTRY_API void sentry_options_set_database_path(sentry_options_t* opts, const char* path);
/*
 * This client captures no crashes and starts no handler. By default the path is recorded only;
 * with the environment variable TAVRO_SENTRY_REQUIRE_HANDLER set (to anything but "" or "0"),
 * sentry_init fails when no file exists at this path (or none is set), as a crash backend that
 * cannot start its handler does.
 */
SENTRY_API void sentry_options_set_handler_path(sentry_options_t* opts, const char* path);

/*
 * Starts the client; 0 on success. Takes the options, also when it fails. A DSN that cannot be
 * parsed is warned about on stderr and the client starts with sending off.
 */
SENTRY_API int sentry_init(sentry_options_t* options);
/* Flushes for a bounded time and stops the client; returns how many envelopes stayed on disk. */
SENTRY_API int sentry_close(void);

/* Scope: merged into every captured event without replacing what the event holds. */
SENTRY_API void sentry_set_tag(const char* key, const char* value);
/* Takes the user object; null removes the user. */
SENTRY_API void sentry_set_user(sentry_value_t user);

/*
 * Takes the event; returns its identifier once the event is handed to the transport (also when
 * sending is off or a rate limit will discard it), or the nil identifier when the client is not
 * started or the event is not an object.
 */
SENTRY_API sentry_uuid_t sentry_capture_event(sentry_value_t event);

#ifdef __cplusplus
}
#endif

#endif /* SENTRY_H_INCLUDED */
