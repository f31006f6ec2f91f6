#include "FaultSweep.hpp"
#include "HostTest.hpp"
#include "JSValueJson.hpp"
#include "ModelDriver.hpp"

#include "GSException.hpp"
#include "GSMemory.hpp"

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace TavroTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using FaultSweepTest = HostTest;

// The wall every fake flow's setup draws.
API_Guid wall {};

// Hands the JSON over as one JS string rather than as a parsed object, which is why the sweep's
// report shows the reply quoted and escaped.
FlowAnswer Reply(const char* json) {
    return FlowAnswer::Page(GS::Ref<JS::Base>(new JS::Value(GS::UniString(json))));
}
FlowAnswer Saved() {
    return Reply(R"({"success":true,"message":"saved"})");
}
FlowAnswer NotRead() {
    return Reply(R"({"success":false,"error":"The wall cannot be read"})");
}

// The host call that most of these flows have failed for them. The error code goes back untouched,
// so each action chooses its own failure branch.
GSErrCode ReadWall() {
    API_Element element = {};
    element.header.guid = wall;
    return ACAPI_Element_Get(&element);
}

// A fake page command: reads the wall of its setup with a scratch handle and a scratch pointer, and
// answers through the envelope; `whenReadFails` replaces its sound failure branch.
Flow FakeFlow(std::string name, std::function<FlowAnswer(GSHandle*)> whenReadFails = {}) {
    // Without a fault the action makes two allocations and one host call, so a full sweep takes 1
    // + 1 + 2 = 4 runs. The tests below rely on these counts.
    Flow flow;
    flow.name = std::move(name);
    flow.setup = [] {
        HostDriver::ResetHost();
        wall = HostDriver::AddElement(API_WallID);
    };
    // Captured by value, since the action runs after this function has returned and its parameters
    // are gone.
    flow.action = [whenReadFails] {
        GSHandle scratch = BMAllocateHandle(16, ALLOCATE_CLEAR, 0);
        if (scratch == nullptr)
            return Reply(R"({"success":false,"error":"Out of memory"})");
        GSPtr more = BMAllocatePtr(8, 0, 0);
        // The handle is already held at this point. Without the kill, the run that fails the
        // second allocation would report a leak even for the sound flow.
        if (more == nullptr) {
            BMKillHandle(&scratch);
            return Reply(R"({"success":false,"error":"Out of memory"})");
        }
        // Freed before the read, so that after a failed read the handle is the one block still to
        // be released.
        BMKillPtr(&more);
        if (ReadWall() != NoError) {
            // A replacement branch also takes over the duty to free the handle. An empty
            // std::function tests false and falls through to the sound branch.
            if (whenReadFails)
                return whenReadFails(&scratch);
            BMKillHandle(&scratch);
            return NotRead();
        }
        BMKillHandle(&scratch);
        return Saved();
    };
    return flow;
}

TEST_F(FaultSweepTest, ACleanFlowRunsOnceAndThenOnceForEachCallAndAllocation) {
    SweepReport report = RunFaultSweep(FakeFlow("clean"));
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_THAT(report.calls, ElementsAre("ACAPI_Element_Get"));
    EXPECT_EQ(report.allocations, 2);
    EXPECT_EQ(report.runs, 4);
    EXPECT_EQ(report.reply, R"("{\"success\":true,\"message\":\"saved\"}")");

    // With the allocation runs switched off, the fault-free run and the run with the failed read
    // remain.
    SweepOptions callsOnly;
    callsOnly.allocations = false;
    EXPECT_EQ(RunFaultSweep(FakeFlow("clean"), callsOnly).runs, 2);
}

// Each planted fault is found in the run that reaches it, and named by that run.
TEST_F(FaultSweepTest, FindsThePlantedFaults) {
    struct Case {
        Flow flow;
        const char* problem;
    };
    // A planted branch is entered when the read fails. That happens in the call 1 run, while the
    // two allocation runs return before the read, so each row expects exactly one problem in four
    // runs. The rows that are not about a leak free the handle first; otherwise a leak would be
    // reported next to the expected problem.
    const Case cases[] = {
        {FakeFlow("leaks its handle", [](GSHandle*) { return NotRead(); }),
         "call 1 (ACAPI_Element_Get #1) fails: memory blocks "},
        {FakeFlow("answers an empty error",
                  [](GSHandle* scratch) {
                      BMKillHandle(scratch);
                      return Reply(R"({"success":false,"error":""})");
                  }),
         "call 1 (ACAPI_Element_Get #1) fails: the page got an unclear reply: a failure with an empty error "
         "text"},
        {FakeFlow("answers no error text",
                  [](GSHandle* scratch) {
                      BMKillHandle(scratch);
                      return Reply(R"({"success":false,"message":"no"})");
                  }),
         "the page got an unclear reply: a failure without an error text"},
        {FakeFlow("answers nothing",
                  [](GSHandle* scratch) {
                      BMKillHandle(scratch);
                      return FlowAnswer::Page(GS::Ref<JS::Base>());
                  }),
         "the page got an unclear reply: no reply"},
        {FakeFlow("throws",
                  [](GSHandle* scratch) -> FlowAnswer {
                      BMKillHandle(scratch);
                      throw GS::IllegalArgumentException();
                  }),
         "call 1 (ACAPI_Element_Get #1) fails: an exception reached the host: GS::GSException: "},
        {FakeFlow("deletes outside an undoable command",
                  [](GSHandle* scratch) {
                      BMKillHandle(scratch);
                      GS::Array<API_Guid> guids;
                      guids.Push(wall);
                      ACAPI_Element_Delete(guids);
                      return NotRead();
                  }),
         "call 1 (ACAPI_Element_Get #1) fails: undo rule broken: ACAPI_Element_Delete"},
        {FakeFlow("frees twice",
                  [](GSHandle* scratch) {
                      // Keeps the handle's value, so that the second kill goes to the same block
                      // whatever the first one does to the caller's variable.
                      GSHandle copy = *scratch;
                      BMKillHandle(scratch);
                      BMKillHandle(&copy);
                      return NotRead();
                  }),
         "call 1 (ACAPI_Element_Get #1) fails: 1 frees of blocks not allocated"},
    };
    for (const auto& c : cases) {
        SweepReport report = RunFaultSweep(c.flow);
        EXPECT_THAT(report.problems, ElementsAre(HasSubstr(c.problem))) << c.flow.name;
        EXPECT_EQ(report.runs, 4) << c.flow.name;
    }
}

TEST_F(FaultSweepTest, AMemoKeptOnAFailureIsFound) {
    Flow flow = FakeFlow("keeps the memo when the read fails");
    flow.action = [] {
        // One problem is expected from two failing runs: when the first call fails there is no
        // memo to give back, and when the second fails the memo from the first is still held.
        API_ElementMemo memo = {};
        if (ACAPI_Element_GetMemo(wall, &memo, APIMemoMask_ElemInfoString) != NoError)
            return NotRead();
        if (ReadWall() != NoError)
            return NotRead(); // the memo's element ID text stays with the add-on
        ACAPI_DisposeElemMemoHdls(&memo);
        return Saved();
    };
    SweepReport report = RunFaultSweep(flow);
    EXPECT_THAT(report.calls, ElementsAre("ACAPI_Element_GetMemo", "ACAPI_Element_Get"));
    EXPECT_THAT(report.problems,
                ElementsAre(HasSubstr("call 2 (ACAPI_Element_Get #1) fails: host objects held ")));
}

TEST_F(FaultSweepTest, FailsEachAllocationInTurn) {
    Flow flow = FakeFlow("leaks the handle when the pointer cannot be had");
    flow.action = [] {
        GSHandle scratch = BMAllocateHandle(16, 0, 0);
        GSPtr more = BMAllocatePtr(8, 0, 0);
        // If allocation 1 fails, the pointer is the only block held and is freed here, so that run
        // has no problem. If allocation 2 fails, the pointer is null and the handle stays
        // allocated, which is the leak expected below.
        if (scratch == nullptr || more == nullptr) {
            BMKillPtr(&more);
            return Reply(R"({"success":false,"error":"Out of memory"})");
        }
        BMKillPtr(&more);
        BMKillHandle(&scratch);
        return Saved();
    };
    SweepReport report = RunFaultSweep(flow);
    EXPECT_THAT(report.calls, IsEmpty());
    EXPECT_THAT(report.problems, ElementsAre(HasSubstr("allocation 2 fails: memory blocks ")));
}

// The setup's calls are never failed; the action's calls are counted from after it.
TEST_F(FaultSweepTest, FailsOnlyTheActionsCalls) {
    // Shared, so that copies of the flow and its lambda still count in the same integer.
    auto failuresSeen = std::make_shared<int>(0);
    Flow flow = FakeFlow("reads the wall in its setup too");
    // Copied out before flow.setup is replaced; the new lambda calls this copy and not itself.
    std::function<void()> setup = flow.setup;
    flow.setup = [setup] {
        setup();
        // A fault landing in the setup would throw here and show up in the report's problems,
        // which must stay empty.
        if (ReadWall() != NoError || ReadWall() != NoError)
            throw std::runtime_error("the setup's read failed");
    };
    flow.action = [failuresSeen] {
        if (ReadWall() != NoError) {
            ++*failuresSeen;
            return NotRead();
        }
        return Saved();
    };
    SweepReport report = RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_THAT(report.calls, ElementsAre("ACAPI_Element_Get"));
    // The fault-free run reads the wall successfully, and the run that fails call 1 adds the
    // single count.
    EXPECT_EQ(*failuresSeen, 1);
}

TEST_F(FaultSweepTest, AFlowThatDoesNotRepeatItsCallsIsNamed) {
    auto runs = std::make_shared<int>(0);
    Flow flow = FakeFlow("reads only the first time");
    flow.action = [runs] {
        // The counter lives across runs: the first run makes the call and so gets a fault run
        // planned for it, but that second run skips the call and the fault is not reached.
        if (++*runs == 1)
            ReadWall();
        return Saved();
    };
    EXPECT_THAT(
        RunFaultSweep(flow).problems,
        ElementsAre("call 1 (ACAPI_Element_Get #1) fails: the fault was not reached: the flow does not "
                    "repeat its calls"));
}

TEST_F(FaultSweepTest, AFailingSetupEndsTheSweep) {
    Flow flow = FakeFlow("cannot start");
    // The exception is turned into a problem under the label of the fault-free run, and no fault
    // runs follow, hence a count of 1.
    flow.setup = [] { throw std::runtime_error("no add-on"); };
    auto tornDown = std::make_shared<int>(0);
    flow.teardown = [tornDown] { ++*tornDown; };
    SweepReport report = RunFaultSweep(flow);
    EXPECT_THAT(report.problems, ElementsAre("no fault: the setup threw std::exception: no add-on"));
    EXPECT_EQ(report.runs, 1);
    EXPECT_EQ(*tornDown, 1); // what the setup got to is ended
}

TEST_F(FaultSweepTest, LeaksAreCountedAfterTheTeardown) {
    auto kept = std::make_shared<GSHandle>(nullptr);
    Flow flow = FakeFlow("keeps a handle until its teardown");
    flow.action = [kept] {
        *kept = BMAllocateHandle(4, 0, 0);
        return Saved();
    };
    flow.teardown = [kept] { BMKillHandle(kept.get()); };
    // The action makes no ACAPI call, so with allocation faults off there is nothing to fail. The
    // handle is still live when the action returns and is freed by the teardown, so a count taken
    // between the two would report a leak.
    SweepOptions callsOnly;
    callsOnly.allocations = false;
    EXPECT_THAT(RunFaultSweep(flow, callsOnly).problems, IsEmpty());
}

TEST_F(FaultSweepTest, ACrashNamesTheRunItHappenedIn) {
    // This style starts the death test in a newly executed process instead of continuing in a
    // plain fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Flow flow = FakeFlow("crashes");
    flow.action = [] {
        if (ReadWall() != NoError) {
            // Volatile on both the pointer and its target keeps the compiler from dropping the
            // write or reasoning from the known null.
            volatile int* volatile nothing = nullptr;
            *nothing = 1;
        }
        return Saved();
    };
    // The text is a regular expression matched against the dying process's error output, so the
    // parentheses are escaped.
    EXPECT_DEATH(
        RunFaultSweep(flow),
        "fault sweep: the flow \"crashes\" crashed in the run: call 1 \\(ACAPI_Element_Get #1\\) fails");
}

TEST_F(FaultSweepTest, ClassifiesPageReplies) {
    struct Case {
        const char* json; // the reply as JSON, null for no reply
        ReplyKind kind;
        const char* why;
    };
    // Rows with an outer pair of quotes are JS strings, mostly holding JSON text; the braced ones
    // are JS objects. A reply without a "success" member counts as success, even a non-empty text
    // that is not JSON. A number is accepted for "success", so 0 with an error text is a clear
    // error, but an "error" of 7 is not a text and makes the reply unclear.
    const Case cases[] = {
        {R"("{\"success\":true,\"message\":\"\"}")", ReplyKind::Success, ""},
        {R"("{\"success\":false,\"error\":\"No wall\"}")", ReplyKind::ClearError, ""},
        {R"({"success":0,"error":"Failed to retrieve working unit preferences"})", ReplyKind::ClearError, ""},
        {R"({"success":1,"value":[]})", ReplyKind::Success, ""},
        {R"("[\"{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}\"]")", ReplyKind::Success, ""},
        {R"("{}")", ReplyKind::Success, ""},
        {R"("not JSON")", ReplyKind::Success, ""},
        {R"({"major":1,"minor":0})", ReplyKind::Success, ""},
        {R"("{\"success\":false,\"error\":\"\"}")", ReplyKind::Unclear, "a failure with an empty error text"},
        {R"("{\"success\":false}")", ReplyKind::Unclear, "a failure without an error text"},
        {R"({"success":0,"error":7})", ReplyKind::Unclear, "a failure without an error text"},
        {R"("{\"success\":\"no\",\"error\":\"x\"}")", ReplyKind::Unclear,
         "\"success\" is neither a boolean nor a number"},
        {R"("")", ReplyKind::Unclear, "an empty text"},
        {"null", ReplyKind::Unclear, "no value (null)"},
        {nullptr, ReplyKind::Unclear, "no reply"},
    };
    for (const auto& c : cases) {
        GS::Ref<JS::Base> reply;
        if (c.json != nullptr) {
            std::string error;
            reply = HostDriver::JsonToJSValue(c.json, &error);
            // A row that cannot be converted stops the test with the parser's message, so a typing
            // mistake in the table is not taken for a wrong classification.
            ASSERT_TRUE(reply != nullptr || std::string(c.json) == "null") << c.json << ": " << error;
        }
        std::string why;
        EXPECT_EQ(ClassifyPageReply(reply, &why), c.kind) << (c.json ? c.json : "no reply");
        // An empty reason in the row demands an empty reason from the classifier. The explicit
        // matcher type gives both arms of the conditional one common type.
        EXPECT_THAT(why, c.why[0] == '\0' ? testing::Matcher<std::string>(IsEmpty()) : HasSubstr(c.why))
            << (c.json ? c.json : "no reply");
    }
}

} // namespace
