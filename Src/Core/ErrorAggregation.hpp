#pragma once

#include "Array.hpp"
#include "HashTable.hpp"
#include "UniString.hpp"

#include <memory>

// Groups the error lines of a bulk operation: while a scope is open on a thread, every error
// line logged on that thread is counted under its normalised pattern, and the closing scope
// sends one aggregated report.
namespace ErrorAggregation {

constexpr UInt32 MaxSamplesPerPattern = 5;

struct ErrorSample {
    GS::UniString category;
    GS::UniString message;
    GS::UniString context;
    Int64 timestamp = 0; // milliseconds since 1970-01-01 00:00 UTC
};

struct AggregatedErrorData {
    GS::UniString pattern;
    UInt32 count = 0;
    GS::Array<ErrorSample> samples; // the first MaxSamplesPerPattern, in recorded order
    GS::HashTable<GS::UniString, UInt32> categoryCounts;
    GS::Array<GS::UniString> categoryOrder; // the keys of categoryCounts, first recorded first
};

using PatternTable = GS::HashTable<GS::UniString, AggregatedErrorData>;

struct ErrorAggregationContext {
    GS::UniString operationName;
    UInt32 totalItems = 0;
    UInt32 successCount = 0;
    UInt32 failedCount = 0;
    UInt32 skippedCount = 0;
    PatternTable patterns;
    GS::Array<GS::UniString> patternOrder; // the keys of patterns, first recorded first

    void AddError(const GS::UniString& category, const GS::UniString& message, const GS::UniString& context);
};

// Opens a context on the calling thread's stack; closing it sends the aggregated report.
class AggregationScope {
public:
    AggregationScope(const GS::UniString& operationName, UInt32 totalItems);
    AggregationScope(const AggregationScope&) = delete;
    AggregationScope& operator=(const AggregationScope&) = delete;
    ~AggregationScope();

    void RecordSuccess();
    void RecordFailure();
    void RecordSkipped();

private:
    std::unique_ptr<ErrorAggregationContext> context;
};

bool IsAggregationActive();
void RecordError(const GS::UniString& category, const GS::UniString& message, const GS::UniString& context);
GS::UniString NormalizeErrorMessage(const GS::UniString& message);

} // namespace ErrorAggregation
