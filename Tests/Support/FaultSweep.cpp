/*
 * Runs a flow once without a fault to record its host calls and allocations, then once more for
 * each recorded call and, if asked, each allocation, with that one made to fail. Every run goes
 * through setup, action and teardown, and compares the host's counters to find leaks, bad frees
 * and broken undo rules. Replies to the page are judged by whether they tell a success from an
 * explained error. The scheme needs a flow that repeats the same calls in each run. Meanwhile a
 * static buffer names the current run in case the process dies.
 */
#include "FaultSweep.hpp"

#include "HostDriver.hpp"
#include "JSValueJson.hpp"
#include "ModelDriver.hpp"

#include "GSException.hpp"

#include <rapidjson/document.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// A run that crashes names itself on stderr: the sanitizers' reports and an abort end the process
// before any test output would say which fault was injected.
char crashNote[512];

// Runs inside signal handlers, so it keeps to write and strlen on a static buffer; stdio or an
// allocation could deadlock there. An empty note prints nothing.
void WriteCrashNote() {
    if (crashNote[0] != '\0') {
        ssize_t written = write(STDERR_FILENO, crashNote, std::strlen(crashNote));
        (void)written;
    }
}

void OnFatalSignal(int signal) {
    WriteCrashNote();
    // With the default action back in place, raising the signal again ends the process with its
    // original cause instead of entering this handler once more.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Installs the handlers for its lifetime. The note is one shared buffer that the destructor
// clears, so two of these objects must not overlap.
class CrashNote {
public:
    CrashNote() {
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(WriteCrashNote);
        const int signals[] = {SIGABRT}; // the sanitizers handle the others and report first
#else
        const int signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
#endif
        for (int s : signals)
            previous[s] = std::signal(s, OnFatalSignal);
    }
    ~CrashNote() {
        // The undefined-behaviour hook stays linked in after the sweep, and the empty note keeps
        // it from naming a run that is over.
        crashNote[0] = '\0';
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(nullptr);
#endif
        for (const auto& [s, handler] : previous)
            std::signal(s, handler);
    }
    // The text is formatted before the run because a signal handler must not do it. An overlong
    // one is cut to fit the buffer and stays terminated.
    void Set(const std::string& flow, const std::string& fault) {
        std::snprintf(crashNote, sizeof crashNote, "fault sweep: the flow \"%s\" crashed in the run: %s\n",
                      flow.c_str(), fault.c_str());
    }

private:
    std::map<int, void (*)(int)> previous;
};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Undefined behaviour ends the process without the sanitizers' death callback; this hook of their
// runtime runs before each such report.
extern "C" void __ubsan_on_report() {
    WriteCrashNote();
}
#endif

namespace TavroTest {

FlowAnswer FlowAnswer::Code(GSErrCode code) {
    FlowAnswer answer;
    answer.code = code;
    return answer;
}

FlowAnswer FlowAnswer::Page(GS::Ref<JS::Base> reply) {
    FlowAnswer answer;
    answer.kind = PageReply;
    answer.reply = std::move(reply);
    return answer;
}

namespace {

// Rethrows the exception being handled to find its type, so it may be called only from within a
// catch block; elsewhere the bare throw would end the process.
std::string ExceptionText() {
    try {
        throw;
    } catch (const GS::GSException& e) {
        return std::string("GS::GSException: ") + e.GetMessage().ToCStr(0, MaxUSize, CC_UTF8).Get();
    } catch (const std::exception& e) {
        return std::string("std::exception: ") + e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

// One injected fault: armed after the setup, cancelled after the action when it was not reached.
struct Fault {
    std::string description = "no fault";
    // An empty `call` and an `allocation` of 0 arm nothing, which makes a default Fault the one
    // for the baseline run.
    std::string call; // fails at its `occurrence`-th call in the action
    int occurrence = 0;
    long allocation = 0; // the allocation of the action that fails
};

struct RunResult {
    std::string reply;
    std::vector<std::string> calls;
    long allocations = 0;
    std::vector<std::string> problems;
    bool setupFailed = false;
};

// Occurrences and allocations are counted from construction, so they are relative to the action
// and not to the setup. The fault is held by reference and must outlive this object.
class FaultArm {
public:
    FaultArm(const Fault& fault, GSErrCode code) : fault(fault) {
        if (!fault.call.empty()) {
            callsBefore = HostDriver::CallCount(fault.call);
            HostDriver::FailNthCall(fault.call, fault.occurrence, code);
        }
        // Read after the call fault is set, so that whatever setting it allocates stays out of the
        // action's count.
        allocationsBefore = HostDriver::AllocationCount();
        if (fault.allocation > 0)
            HostDriver::FailNthAllocation(static_cast<int>(fault.allocation));
    }
    // Cancels a fault the action did not reach, so that the teardown does not meet it; false then.
    bool Disarm() {
        bool reached = true;
        if (!fault.call.empty()) {
            // With the 3rd call set to fail and only 1 made, 2 are left, so the call two further
            // on is armed again with NoError. Zero or less means the fault was met.
            int left = fault.occurrence - (HostDriver::CallCount(fault.call) - callsBefore);
            if (left > 0) {
                HostDriver::FailNthCall(fault.call, left, NoError);
                reached = false;
            }
        }
        if (fault.allocation > 0) {
            HostDriver::FailNthAllocation(0);
            // Allocation 5 counts as reached once at least five were made since arming.
            reached = reached && AllocationsMade() >= fault.allocation;
        }
        return reached;
    }
    long AllocationsMade() const { return HostDriver::AllocationCount() - allocationsBefore; }

private:
    const Fault& fault;
    int callsBefore = 0;
    long allocationsBefore = 0;
};

void CheckAnswer(const FlowAnswer& answer, RunResult* result) {
    if (answer.kind != FlowAnswer::PageReply)
        return; // the host reads nothing from the code but success
    result->reply = HostDriver::JSValueToJson(answer.reply);
    std::string why;
    if (ClassifyPageReply(answer.reply, &why) == ReplyKind::Unclear)
        result->problems.push_back("the page got an unclear reply: " + why);
}

RunResult RunOnce(const Flow& flow, const Fault& fault, GSErrCode code) {
    RunResult result;
    // Both totals are taken before the setup, so whatever setup and action acquire has to be given
    // back by the end of the teardown.
    const std::size_t blocksBefore = HostDriver::LiveMemoryBlocks();
    const std::size_t heldBefore = HostDriver::HeldHostObjects();
    try {
        if (flow.setup)
            flow.setup();
    } catch (...) {
        result.problems.push_back("the setup threw " + ExceptionText());
        // The leak checks are skipped for such a run, and the flag makes the sweep stop.
        result.setupFailed = true;
        try { // ends what the setup got to, such as a loaded module
            if (flow.teardown)
                flow.teardown();
        } catch (...) {
        }
        return result;
    }
    // Read after the setup, since a setup may reset the host and with it these records; older
    // totals would not match.
    const std::size_t badFreesBefore = HostDriver::BadFrees();
    const std::size_t violationsBefore = HostDriver::Violations().size();
    const std::size_t logBefore = HostDriver::CallLog().size();

    FaultArm arm(fault, code);
    try {
        CheckAnswer(flow.action(), &result);
    } catch (...) {
        result.problems.push_back("an exception reached the host: " + ExceptionText());
    }
    if (!arm.Disarm())
        result.problems.push_back("the fault was not reached: the flow does not repeat its calls");
    // Copied before the teardown, so only calls made by the action become faults to inject.
    std::vector<std::string> log = HostDriver::CallLog();
    result.calls.assign(log.begin() + static_cast<std::ptrdiff_t>(logBefore), log.end());
    result.allocations = arm.AllocationsMade();

    try {
        if (flow.teardown)
            flow.teardown();
    } catch (...) {
        result.problems.push_back("the teardown threw " + ExceptionText());
    }
    std::vector<std::string> violations = HostDriver::Violations();
    // Covers action and teardown: with 2 violations before and 3 now, only index 2 is reported.
    for (std::size_t i = violationsBefore; i < violations.size(); ++i)
        result.problems.push_back("undo rule broken: " + violations[i]);
    if (std::size_t bad = HostDriver::BadFrees(); bad > badFreesBefore)
        result.problems.push_back(std::to_string(bad - badFreesBefore) + " frees of blocks not allocated");
    if (std::size_t blocks = HostDriver::LiveMemoryBlocks(); blocks != blocksBefore)
        result.problems.push_back("memory blocks " + std::to_string(blocksBefore) + " before, " +
                                  std::to_string(blocks) + " after");
    if (std::size_t held = HostDriver::HeldHostObjects(); held != heldBefore)
        result.problems.push_back("host objects held " + std::to_string(heldBefore) + " before, " +
                                  std::to_string(held) + " after");
    return result;
}

void Collect(const Fault& fault, const RunResult& run, SweepReport* report) {
    ++report->runs;
    for (const std::string& problem : run.problems)
        report->problems.push_back(fault.description + ": " + problem);
}

// The member `name` of a JSON object, when it is a string.
bool StringMember(const rapidjson::Value& object, const char* name, std::string* text) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString())
        return false;
    *text = it->value.GetString();
    return true;
}

// An envelope or error object: "success" true or 1 is a success, false or 0 needs an error text.
ReplyKind ClassifyEnvelope(const rapidjson::Value& object, std::string* why) {
    // The caller must have checked that the member exists, as RapidJSON asserts on a missing one.
    const rapidjson::Value& success = object["success"];
    bool succeeded = false;
    if (success.IsBool())
        succeeded = success.GetBool();
    else if (success.IsInt())
        succeeded = success.GetInt() != 0;
    else {
        *why = "\"success\" is neither a boolean nor a number";
        return ReplyKind::Unclear;
    }
    if (succeeded)
        return ReplyKind::Success;
    std::string error;
    if (!StringMember(object, "error", &error)) {
        *why = "a failure without an error text";
        return ReplyKind::Unclear;
    }
    if (error.empty()) {
        *why = "a failure with an empty error text";
        return ReplyKind::Unclear;
    }
    return ReplyKind::ClearError;
}

} // namespace

// Works from the outside in: a missing reply, a null, a text that may itself hold JSON, an object
// with "success", then plain data. `why` is written only when the result is Unclear.
ReplyKind ClassifyPageReply(const GS::Ref<JS::Base>& reply, std::string* why) {
    if (reply == nullptr) {
        *why = "no reply";
        return ReplyKind::Unclear;
    }
    const std::string json = HostDriver::JSValueToJson(reply);
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || document.IsNull()) {
        *why = "no value (" + json + ")";
        return ReplyKind::Unclear;
    }
    if (document.IsString()) { // most commands answer JSON text
        std::string text(document.GetString(), document.GetStringLength());
        if (text.empty()) {
            *why = "an empty text";
            return ReplyKind::Unclear;
        }
        rapidjson::Document inner;
        inner.Parse(text.c_str(), text.size());
        // A text such as "Level 1" is not JSON and passes as data, while {"success": false,
        // "error": "no wall"} goes on to the envelope check and gives ClearError.
        if (inner.HasParseError() || !inner.IsObject() || !inner.HasMember("success"))
            return ReplyKind::Success; // data
        std::string detail;
        ReplyKind kind = ClassifyEnvelope(inner, &detail);
        if (kind == ReplyKind::Unclear)
            *why = detail + " (" + text + ")";
        return kind;
    }
    if (document.IsObject() && document.HasMember("success")) {
        std::string detail;
        ReplyKind kind = ClassifyEnvelope(document, &detail);
        if (kind == ReplyKind::Unclear)
            *why = detail + " (" + json + ")";
        return kind;
    }
    return ReplyKind::Success; // a data object, array or number
}

SweepReport RunFaultSweep(const Flow& flow, const SweepOptions& options) {
    SweepReport report;
    CrashNote crashNote;

    const Fault none;
    // Set before the baseline too, since a flow can crash without a fault.
    crashNote.Set(flow.name, none.description);
    RunResult baseline = RunOnce(flow, none, options.code);
    Collect(none, baseline, &report);
    // Without a completed setup there are no recorded calls to make fail.
    if (baseline.setupFailed)
        return report;
    report.calls = baseline.calls;
    report.reply = baseline.reply;
    report.allocations = baseline.allocations;

    std::vector<Fault> faults;
    std::map<std::string, int> seen;
    for (std::size_t k = 0; k < baseline.calls.size(); ++k) {
        Fault fault;
        fault.call = baseline.calls[k];
        // Numbers the calls of one name from 1: the calls A, B, A become A #1, B #1 and A #2, the
        // last described as "call 3 (A #2) fails".
        fault.occurrence = ++seen[fault.call];
        fault.description = "call " + std::to_string(k + 1) + " (" + fault.call + " #" +
                            std::to_string(fault.occurrence) + ") fails";
        faults.push_back(fault);
    }
    // Counted from 1, as 0 means no allocation fault. A baseline with 40 allocations adds 40 runs.
    if (options.allocations)
        for (long k = 1; k <= baseline.allocations; ++k) {
            Fault fault;
            fault.allocation = k;
            fault.description = "allocation " + std::to_string(k) + " fails";
            faults.push_back(fault);
        }

    for (const Fault& fault : faults) {
        crashNote.Set(flow.name, fault.description);
        RunResult run = RunOnce(flow, fault, options.code);
        Collect(fault, run, &report);
        // Faults are armed only after the setup, so its failure says nothing about this fault, and
        // the sweep ends with what it has.
        if (run.setupFailed)
            break;
    }
    return report;
}

} // namespace TavroTest
