/*
 * Collects errors per thread while a scope is open and reports them together when it closes.
 * Opening a scope pushes its context on a thread-local stack, and RecordError adds to the
 * innermost context only, so an outer scope does not see errors recorded in a nested one. A scope
 * must close on the thread that opened it, and nested scopes close in reverse order.
 */
#include "Core/ErrorAggregation.hpp"

#include "Core/ErrorPatternScanner.hpp"
#include "Core/Logger.hpp"
#include "Core/SentryLogger.hpp"

#include <chrono>

namespace ErrorAggregation {

namespace {

const GS::UniString LogTag("ErrorAggregation");

// The thread's open contexts, innermost last. A plain pointer, so that the thread-local needs
// no destructor (which would keep the library loaded); it is freed whenever it empties.
thread_local GS::Array<ErrorAggregationContext*>* contextStack = nullptr;

// Creates the stack on first use; Remove deletes it again when the last context leaves. The stack
// only borrows the contexts, which their scopes own.
void Push(ErrorAggregationContext* context) {
    if (contextStack == nullptr)
        contextStack = new GS::Array<ErrorAggregationContext*>();
    contextStack->Push(context);
}

// Takes the context off the stack; true when it was the innermost one.
bool Remove(ErrorAggregationContext* context) {
    if (contextStack == nullptr)
        return false;
    bool innermost = false;
    if (!contextStack->IsEmpty() && contextStack->GetLast() == context) {
        contextStack->Pop();
        // A context that is not innermost is still taken out below, so the stack never keeps a
        // pointer to a context about to be destroyed.
        innermost = true;
    } else if (UIndex index = contextStack->FindFirst(context); index != MaxUIndex) {
        contextStack->Delete(index);
    }
    if (contextStack->IsEmpty()) {
        delete contextStack;
        contextStack = nullptr;
    }
    return innermost;
}

Int64 NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

// Messages that differ only in replaced parts share an entry: "Wall 12 failed" and "Wall 7 failed"
// both count under "Wall <N> failed".
void ErrorAggregationContext::AddError(const GS::UniString& category, const GS::UniString& message,
                                       const GS::UniString& context) {
    const GS::UniString pattern = NormalizeErrorMessage(message);
    const ErrorSample sample{category, message, context, NowMilliseconds()};

    if (AggregatedErrorData* data = patterns.GetPtr(pattern)) {
        ++data->count;
        if (UInt32* categoryCount = data->categoryCounts.GetPtr(category)) {
            ++*categoryCount;
        } else {
            data->categoryCounts.Add(category, 1);
            data->categoryOrder.Push(category);
        }
        // Later samples are dropped once the limit is reached, but the counts above go on: seven
        // matching errors give a count of 7 with 5 samples.
        if (data->samples.GetSize() < MaxSamplesPerPattern)
            data->samples.Push(sample);
        return;
    }
    AggregatedErrorData data;
    data.pattern = pattern;
    data.count = 1;
    data.categoryCounts.Add(category, 1);
    data.categoryOrder.Push(category);
    data.samples.Push(sample);
    patterns.Add(pattern, data);
    patternOrder.Push(pattern);
}

AggregationScope::AggregationScope(const GS::UniString& operationName, UInt32 totalItems)
    : context(std::make_unique<ErrorAggregationContext>()) {
    context->operationName = operationName;
    context->totalItems = totalItems;
    Push(context.get());
}

AggregationScope::~AggregationScope() {
    if (!context)
        return;
    try {
        // Only the innermost scope sends a report, and only if it recorded errors; one closed out
        // of order logs a warning instead.
        if (Remove(context.get())) {
            // Sent after leaving the stack, so that nothing logged while sending lands in it.
            if (!context->patterns.IsEmpty())
                SentryLogger::SendAggregatedError(*context, context->patterns);
        } else {
            Logger::Warning(LogTag, GS::UniString("Destructor: context not at top of stack"));
        }
    } catch (...) {
        // A report that cannot be made never disturbs the operation.
    }
    context.reset();
}

void AggregationScope::RecordSuccess() {
    if (context)
        ++context->successCount;
}

void AggregationScope::RecordFailure() {
    if (context)
        ++context->failedCount;
}

void AggregationScope::RecordSkipped() {
    if (context)
        ++context->skippedCount;
}

bool IsAggregationActive() {
    return contextStack != nullptr && !contextStack->IsEmpty();
}

// Does nothing when no scope is open on this thread, so callers need not check first.
void RecordError(const GS::UniString& category, const GS::UniString& message, const GS::UniString& context) {
    if (IsAggregationActive())
        contextStack->GetLast()->AddError(category, message, context);
}

GS::UniString NormalizeErrorMessage(const GS::UniString& message) {
    const GS::UniString::CStr text = message.ToCStr();
    const std::string pattern = ErrorPatternScanner::Normalize(std::string(text.Get(), text.GetLength()));
    return GS::UniString(pattern.c_str(), static_cast<USize>(pattern.size()), CC_Default);
}

} // namespace ErrorAggregation
