#include "Core/SentryLogger.hpp"

#include "Core/AddOnFolder.hpp"
#include "Core/AddOnVersion.hpp"
#include "Core/Logger.hpp"
#include "Core/ReportingSettings.hpp"

#include "ACAPinc.h"

#include <Windows.h>

#include <cstdlib>
#include <exception>
#include <string>

namespace {

const GS::UniString LogTag("SentryLogger");

constexpr const char* ReleasePrefix = "tavro-archicad-plugin@";
constexpr const char* Environment = "production";
constexpr const char* DatabaseFolder = ".sentry-native";
constexpr const char* CrashHandler = "crashpad_handler.exe";

// Started and not shut down since.
bool initialized = false;
// A start failed; never retried while the add-on is loaded.
bool initFailed = false;
// No address is configured; nothing is ever started.
bool reportingOff = false;
// The library is being unloaded.
bool unloading = false;

// The texts handed to the reporting library are UTF-8.
std::string Utf8(const GS::UniString& text) {
    const GS::UniString::CStr bytes = text.ToCStr(0, MaxUSize, CC_UTF8);
    return std::string(bytes.Get(), bytes.GetLength());
}

void Warn(const GS::UniString& message) {
    Logger::Warning(LogTag, message);
}

void UnloadHandler() {
    SentryLogger::OnLibraryUnload();
}

// Registered once the add-on has started using reporting: exit handlers of a library run
// when it unloads, before the destructors of the statics that were built before them.
void ArmUnloadHandler() {
    // Both Initialize and Shutdown come through here, and the flag keeps the handler from being
    // registered twice. LogTag is one of the statics that must still exist when the handler runs,
    // since Shutdown logs with it.
    static bool armed = false;
    if (!armed) {
        armed = true;
        std::atexit(UnloadHandler);
    }
}

// Counts must stay within 2147483647, the largest number the signed 32-bit value can hold.
sentry_value_t Int32Value(UInt32 value) {
    return sentry_value_new_int32(static_cast<int32_t>(value));
}

// The library makes its own copy of the text, so the temporary buffer may go when the call ends.
sentry_value_t StringValue(const GS::UniString& text) {
    return sentry_value_new_string(Utf8(text).c_str());
}

// Adds up occurrences, not patterns: two patterns seen 3 and 5 times give 8, while the table size
// is 2.
UInt32 TotalErrors(const ErrorAggregation::PatternTable& patterns) {
    UInt32 total = 0;
    patterns.Enumerate([&](const GS::UniString&, const ErrorAggregation::AggregatedErrorData& data) {
        total += data.count;
    });
    return total;
}

// Each child value passes into the ownership of its parent when it is set or appended, so only the
// returned group is left for the caller to hand on or release.
sentry_value_t BuildErrorGroup(const ErrorAggregation::AggregatedErrorData& data) {
    sentry_value_t group = sentry_value_new_object();
    sentry_value_set_by_key(group, "pattern", StringValue(data.pattern));
    sentry_value_set_by_key(group, "count", Int32Value(data.count));
    sentry_value_t categories = sentry_value_new_object();
    // The list sets the order in which categories are added; the table only supplies the count for
    // each.
    for (const GS::UniString& category : data.categoryOrder)
        sentry_value_set_by_key(categories, Utf8(category).c_str(),
                                Int32Value(data.categoryCounts.Get(category)));
    sentry_value_set_by_key(group, "categories", categories);
    sentry_value_t samples = sentry_value_new_list();
    for (const ErrorAggregation::ErrorSample& sample : data.samples) {
        sentry_value_t item = sentry_value_new_object();
        sentry_value_set_by_key(item, "category", StringValue(sample.category));
        sentry_value_set_by_key(item, "message", StringValue(sample.message));
        sentry_value_set_by_key(item, "context", StringValue(sample.context));
        // Stays at 64 bits, since a timestamp may exceed the 32-bit range used for the counts.
        sentry_value_set_by_key(item, "timestamp", sentry_value_new_int64(sample.timestamp));
        sentry_value_append(samples, item);
    }
    sentry_value_set_by_key(group, "samples", samples);
    return group;
}

} // namespace

void SentryLogger::Initialize() {
    if (initialized || initFailed || reportingOff || unloading)
        return;
    ArmUnloadHandler();
    try {
        const std::optional<std::string> folder = AddOnFolder::Get();
        const ReportingSettings::Result settings =
            folder ? ReportingSettings::ReadDsn(*folder)
                   : ReportingSettings::Result{ReportingSettings::Status::NoFile, {}};
        if (settings.status != ReportingSettings::Status::Found) {
            reportingOff = true;
            if (settings.status == ReportingSettings::Status::Unreadable ||
                settings.status == ReportingSettings::Status::NotJson)
                Warn(GS::UniString::Printf("Error reporting is off: the settings file %s cannot be read",
                                           ReportingSettings::FileName));
            else if (settings.status == ReportingSettings::Status::Malformed)
                Warn(GS::UniString::Printf(
                    "Error reporting is off: the error-reporting address in %s cannot be parsed",
                    ReportingSettings::FileName));
            return;
        }

        sentry_options_t* options = sentry_options_new();
        if (options == nullptr) {
            Warn(GS::UniString("Failed to create Sentry options"));
            initFailed = true;
            return;
        }
        sentry_options_set_dsn(options, settings.dsn.c_str());
        sentry_options_set_release(options, (std::string(ReleasePrefix) + AddOnVersion::Text).c_str());
        sentry_options_set_environment(options, Environment);
        if (folder) {
            sentry_options_set_database_path(options, (*folder + DatabaseFolder).c_str());
            const std::string handler = *folder + CrashHandler;
            if (GetFileAttributesA(handler.c_str()) == INVALID_FILE_ATTRIBUTES)
                Warn(GS::UniString::Printf("Crashpad handler not found: %s", handler.c_str()));
            sentry_options_set_handler_path(options, handler.c_str());
        }
        const int result = sentry_init(options);
        if (result != 0) {
            Warn(GS::UniString::Printf("Failed to initialize Sentry SDK: %d", result));
            initFailed = true;
            return;
        }
        SetupContext();
        initialized = true;
        Logger::Info(LogTag, GS::UniString("Sentry SDK initialized successfully"));
    } catch (...) {
        Warn(GS::UniString("Exception during Sentry initialization"));
        initFailed = true;
    }
}

bool SentryLogger::EnsureStarted() {
    if (!initialized)
        Initialize();
    return initialized;
}

// Sets values on the library's global scope, from where they apply to later events too, including
// the single errors, which carry only a category tag of their own.
void SentryLogger::SetupContext() {
    try {
        const GS::UniString version = GetArchicadVersion();
        if (!version.IsEmpty())
            sentry_set_tag("archicad.version", Utf8(version).c_str());
        sentry_set_tag("plugin.version", AddOnVersion::Text);
        const GS::UniString platform = GetPlatform();
        if (!platform.IsEmpty())
            sentry_set_tag("platform", Utf8(platform).c_str());
        const GS::UniString userId = GetAnonymousUserId();
        if (!userId.IsEmpty()) {
            sentry_value_t user = sentry_value_new_object();
            sentry_value_set_by_key(user, "id", StringValue(userId));
            // The user object passes to the library with this call and needs no release.
            sentry_set_user(user);
        }
    } catch (...) {
        Warn(GS::UniString("Exception during context setup"));
    }
}

void SentryLogger::SendError(const GS::UniString& category, const GS::UniString& message) {
    if (!EnsureStarted())
        return;
    try {
        // The category goes in twice: here as the logger name of the event, and below as a tag.
        sentry_value_t event =
            sentry_value_new_message_event(SENTRY_LEVEL_ERROR, Utf8(category).c_str(), Utf8(message).c_str());
        sentry_value_t tags = sentry_value_new_object();
        sentry_value_set_by_key(tags, "category", StringValue(category));
        sentry_value_set_by_key(event, "tags", tags);
        // Capturing consumes the event together with its tags, so nothing is released here.
        sentry_capture_event(event);
    } catch (...) {
        Logger::Debug(LogTag, GS::UniString("Exception while sending error to Sentry"));
    }
}

sentry_value_t SentryLogger::BuildAggregatedEvent(const ErrorAggregation::ErrorAggregationContext& context,
                                                  const ErrorAggregation::PatternTable& patterns) {
    const UInt32 totalErrors = TotalErrors(patterns);
    const UInt32 patternCount = patterns.GetSize();
    sentry_value_t event = sentry_value_new_event();
    // For an operation "Export" with 100 items, 92 successes and 8 errors in 2 patterns the text
    // is "Export: 8 errors (2 patterns) - 92/100 items succeeded".
    const std::string message = Utf8(context.operationName) + ": " + std::to_string(totalErrors) +
                                " errors (" + std::to_string(patternCount) + " patterns) - " +
                                std::to_string(context.successCount) + "/" +
                                std::to_string(context.totalItems) + " items succeeded";
    sentry_value_set_by_key(event, "message", sentry_value_new_string(message.c_str()));
    sentry_value_set_by_key(event, "level", sentry_value_new_string("error"));

    sentry_value_t tags = sentry_value_new_object();
    sentry_value_set_by_key(tags, "operation_type", StringValue(context.operationName));
    sentry_value_set_by_key(tags, "total_items", Int32Value(context.totalItems));
    sentry_value_set_by_key(tags, "success_count", Int32Value(context.successCount));
    sentry_value_set_by_key(tags, "failed_count", Int32Value(context.failedCount));
    sentry_value_set_by_key(tags, "skipped_count", Int32Value(context.skippedCount));
    sentry_value_set_by_key(tags, "unique_error_patterns", Int32Value(patternCount));
    const GS::UniString version = GetArchicadVersion();
    if (!version.IsEmpty())
        sentry_value_set_by_key(tags, "archicad.version", StringValue(version));
    sentry_value_set_by_key(tags, "plugin.version", sentry_value_new_string(AddOnVersion::Text));
    const GS::UniString platform = GetPlatform();
    if (!platform.IsEmpty())
        sentry_value_set_by_key(tags, "platform", StringValue(platform));
    sentry_value_set_by_key(event, "tags", tags);

    sentry_value_t groups = sentry_value_new_list();
    // Groups follow the order of patternOrder, and a pattern without an entry in the table is
    // skipped. The totals above come from the table alone.
    for (const GS::UniString& pattern : context.patternOrder) {
        if (const ErrorAggregation::AggregatedErrorData* data = patterns.GetPtr(pattern))
            sentry_value_append(groups, BuildErrorGroup(*data));
    }
    sentry_value_t extra = sentry_value_new_object();
    sentry_value_set_by_key(extra, "error_groups", groups);
    sentry_value_set_by_key(event, "extra", extra);
    return event;
}

void SentryLogger::SendAggregatedError(const ErrorAggregation::ErrorAggregationContext& context,
                                       const ErrorAggregation::PatternTable& patterns) {
    if (!EnsureStarted())
        return;
    try {
        // The event belongs to the library after this call, so the log line below takes its
        // numbers from the table again.
        sentry_capture_event(BuildAggregatedEvent(context, patterns));
        Logger::Info(LogTag,
                     GS::UniString::Printf("Sent aggregated Sentry event: %T (%u errors, %u patterns)",
                                           context.operationName.ToPrintf(), TotalErrors(patterns),
                                           patterns.GetSize()));
    } catch (...) {
        Logger::Debug(LogTag, GS::UniString("Exception while sending aggregated error to Sentry"));
    }
}

void SentryLogger::Shutdown() {
    // Armed even if reporting never started; otherwise an error logged during unloading could
    // still start it for the first time.
    ArmUnloadHandler();
    if (!initialized)
        return;
    try {
        // Closing tries to deliver queued events first, so this call can take a while.
        sentry_close();
        initialized = false;
        Logger::Info(LogTag, GS::UniString("Sentry SDK shut down"));
    } catch (...) {
        Warn(GS::UniString("Exception during Sentry shutdown"));
    }
}

void SentryLogger::OnLibraryUnload() {
    // Must be set before Shutdown clears initialized, or the next error would find nothing to stop
    // a new start.
    unloading = true;
    Shutdown();
}

GS::UniString SentryLogger::GetArchicadVersion() {
    try {
        API_ServerApplicationInfo info = {};
        ACAPI_GetReleaseNumber(&info);
        return GS::UniString::Printf("%d", static_cast<int>(info.mainVersion));
    } catch (...) {
        return GS::UniString("Unknown");
    }
}

GS::UniString SentryLogger::GetPlatform() {
    return GS::UniString("Windows") + GS::UniString("-Release");
}

// Derives a stable id from the computer name: the same name gives the same id in each session, and
// only the hash appears in it.
GS::UniString SentryLogger::GetAnonymousUserId() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // On input this is the buffer size, on return the length of the name without its closing zero.
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size))
        return GS::UniString("user-unknown");
    // Multiplies by 33 and adds each byte, wrapping at 32 bits. The name "A" gives 5381 * 33 + 65
    // = 177638, hence "user-0002b5e6".
    UInt32 hash = 5381;
    for (DWORD i = 0; i < size && name[i] != '\0'; ++i)
        hash = hash * 33 + static_cast<UInt32>(static_cast<Int32>(static_cast<signed char>(name[i])));
    return GS::UniString::Printf("user-%08lx", static_cast<unsigned long>(hash));
}
