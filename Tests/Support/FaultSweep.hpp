#pragma once

#include "ACAPinc.h"
#include "JavascriptEngine.hpp"

#include <functional>
#include <string>
#include <vector>

// Runs a flow once to learn its host calls and allocations, then once more for each of them with
// that one failing, and checks every run: no exception reaches the host, nothing leaks, no undo
// rule is broken, and the page gets a success or a clear error.
namespace TavroTest {

// What the flow's action handed back to the host or the page.
struct FlowAnswer {
    enum Kind { HostCode, PageReply };
    Kind kind = HostCode;
    GSErrCode code = NoError; // HostCode: what a menu command, palette message or event returned
    GS::Ref<JS::Base> reply;  // PageReply: what a page call answered

    static FlowAnswer Code(GSErrCode code);
    static FlowAnswer Page(GS::Ref<JS::Base> reply);
};

// A flow: the setup brings host and add-on to where the action starts (its calls never fail),
// the action does one thing as the user, the host or the page, the teardown ends what the setup
// started (unloads the add-on, closes palettes) without resetting the host's records. Blocks,
// host objects and bad frees are compared from before the setup to after the teardown.
struct Flow {
    std::string name;
    std::function<void()> setup;
    std::function<FlowAnswer()> action;
    std::function<void()> teardown;
};

// How a page reply reads: a success (the envelope's success form, or data), a clear error (the
// error form or the error object with a non-empty text), or neither.
enum class ReplyKind { Success, ClearError, Unclear };
ReplyKind ClassifyPageReply(const GS::Ref<JS::Base>& reply, std::string* why);

struct SweepOptions {
    GSErrCode code = APIERR_GENERAL; // what a failing host call answers
    bool allocations = true;         // also fail each handle or pointer allocation in turn
};

struct SweepReport {
    std::vector<std::string> calls; // the action's host calls in the run without faults
    long allocations = 0;           // its handle and pointer allocations
    int runs = 0;                   // with the run without faults
    std::string reply; // the page reply of the run without faults, as JSON; empty for a host code
    // Each "FAULT: PROBLEM", where FAULT names the run ("no fault", "call 3 ACAPI_Element_Get #2
    // fails", "allocation 4 fails").
    std::vector<std::string> problems;
};

SweepReport RunFaultSweep(const Flow& flow, const SweepOptions& options = {});

} // namespace TavroTest
