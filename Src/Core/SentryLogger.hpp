#pragma once

#include "Core/ErrorAggregation.hpp"

#include "UniString.hpp"

#include <sentry.h>

// Sends the add-on's errors to the error-reporting service: one event per error line outside
// an aggregation scope, one aggregated event per closing scope with errors. Starts itself on
// the first event, when the settings file beside the add-on names an address.
class SentryLogger {
public:
    static void Initialize();
    static void SendError(const GS::UniString& category, const GS::UniString& message);
    static void SendAggregatedError(const ErrorAggregation::ErrorAggregationContext& context,
                                    const ErrorAggregation::PatternTable& patterns);
    static void Shutdown();

    static void SetupContext();
    // The caller owns the returned event.
    static sentry_value_t BuildAggregatedEvent(const ErrorAggregation::ErrorAggregationContext& context,
                                               const ErrorAggregation::PatternTable& patterns);
    static GS::UniString GetArchicadVersion();
    static GS::UniString GetPlatform();
    static GS::UniString GetAnonymousUserId();

    // Runs once the library begins to unload: shuts reporting down for good, so that an error
    // logged by a static destructor does not start the reporting worker again.
    static void OnLibraryUnload();

private:
    static bool EnsureStarted();
};
