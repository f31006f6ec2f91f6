#include "Core/Logger.hpp"

#include "Core/ErrorAggregation.hpp"
#include "Core/SentryLogger.hpp"

#include "ACAPinc.h"

#include <string>

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::DEBUG:
        return "DEBUG";
    case LogLevel::INFO:
        return "INFO";
    case LogLevel::WARNING:
        return "WARNING";
    case LogLevel::ERROR:
        return "ERROR";
    }
    return "UNKNOWN";
}

} // namespace

void Logger::Log(LogLevel level, const GS::UniString& tag, const GS::UniString& message) {
    if (!IsEnabled(level))
        return;
    WriteLine(level, tag, message);
    if (level == LogLevel::ERROR)
        RouteError(tag, message, GS::UniString());
}

void Logger::Debug(const GS::UniString& tag, const GS::UniString& message) { Log(LogLevel::DEBUG, tag, message); }
void Logger::Info(const GS::UniString& tag, const GS::UniString& message) { Log(LogLevel::INFO, tag, message); }
void Logger::Warning(const GS::UniString& tag, const GS::UniString& message) { Log(LogLevel::WARNING, tag, message); }
void Logger::Error(const GS::UniString& tag, const GS::UniString& message) { Log(LogLevel::ERROR, tag, message); }

void Logger::ErrorWithContext(const GS::UniString& tag, const GS::UniString& message, const GS::UniString& context) {
    WriteLine(LogLevel::ERROR, tag, message);
    RouteError(tag, message, context);
}

void Logger::WriteLine(LogLevel level, const GS::UniString& tag, const GS::UniString& message) {
    std::string line = std::string("[") + LevelName(level) + "] " + tag.ToCStr().Get() + ": " + message.ToCStr().Get();
    // The line is passed as an argument, not as the format, so a percent sign in a message is
    // printed as it is.
    ACAPI_WriteReport("%s", false, line.c_str());
}

void Logger::RouteError(const GS::UniString& tag, const GS::UniString& message, const GS::UniString& context) {
    try {
        if (ErrorAggregation::IsAggregationActive())
            ErrorAggregation::RecordError(tag, message, context);
        else
            SentryLogger::SendError(tag, message);
    } catch (...) {
        // Reporting never costs the caller its log line.
    }
}

// The cast avoids masking a negative number. For example, 0x81060123 loses its lower 16 bits and
// matches 0x81060000.
bool IsPolygonErrorCode(Int32 code) { return (static_cast<UInt32>(code) & 0xFFFF0000u) == 0x81060000u; }
