#pragma once

#include "Core/LogLevel.hpp"

#include "UniString.hpp"

// The add-on's one logging front end: "[LEVEL] tag: message" lines in the report window;
// error lines also go to the thread's error aggregation or to error reporting.
class Logger {
public:
    static void Log(LogLevel level, const GS::UniString& tag, const GS::UniString& message);
    static void Debug(const GS::UniString& tag, const GS::UniString& message);
    static void Info(const GS::UniString& tag, const GS::UniString& message);
    static void Warning(const GS::UniString& tag, const GS::UniString& message);
    static void Error(const GS::UniString& tag, const GS::UniString& message);
    // An error line whose context reaches the error aggregation only.
    static void ErrorWithContext(const GS::UniString& tag, const GS::UniString& message, const GS::UniString& context);

    static constexpr LogLevel MinimumLevel = LogLevel::INFO;
    // Whether lines of the level are written: text for a level that is off need not be formatted.
    static constexpr bool IsEnabled(LogLevel level) {
        return static_cast<Int32>(level) >= static_cast<Int32>(MinimumLevel);
    }

private:
    static void WriteLine(LogLevel level, const GS::UniString& tag, const GS::UniString& message);
    static void RouteError(const GS::UniString& tag, const GS::UniString& message, const GS::UniString& context);
};

// True for the host's own error codes (the upper 16 bits of 0x81060000).
bool IsPolygonErrorCode(Int32 code);
