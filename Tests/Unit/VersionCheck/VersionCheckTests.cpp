/*
 * Runs the version check against a loopback HTTP server and checks both its verdict and the lines
 * it reports. The fixture maps the service's host name to the server's port; a test queues a
 * response, calls CheckVersionAllowed and then reads the report. The answer cases vary the
 * response, and the failure cases break the connection or a single WinHTTP call. Two things refuse
 * the plugin here: a readable minimum above version 1.0.10, and status 426. Other outcomes let it
 * continue. The last tests call the comparison, splitting and text conversion directly and need no
 * server.
 */
#include "Core/VersionCheck.hpp"
#include "Core/WebAddresses.hpp"
#include "HostDriver.hpp"
#include "LoopbackHttpServer.hpp"
#include "SmallStackThread.hpp"
#include "WindowsDriver.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <winhttp.h>

using TavroTest::HttpResponse;

namespace {

class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first because it also drops host name mappings; the other way round the name
        // would not resolve.
        HostDriver::ResetHost();
        HostDriver::MapHostName(WebAddresses::ApiHost, server.Port());
    }
    void TearDown() override {
        // Holds for the failure cases too, so a path that gives up early must still close the
        // handles it opened. It is read before the reset.
        EXPECT_EQ(HostDriver::OpenInternetHandles(), 0u);
        HostDriver::ResetHost();
    }

    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& line : HostDriver::ReportLines())
            lines.push_back(line.text);
        return lines;
    }

    // The expected lines appear in this order (other lines may stand between them).
    static void ExpectLinesInOrder(const std::vector<std::string>& expected) {
        // Lines returns a new vector on each call, so one copy is kept for the iterators to stay
        // valid.
        const auto lines = Lines();
        auto at = lines.begin();
        for (const auto& line : expected) {
            at = std::find(at, lines.end(), line);
            // ASSERT leaves this helper, not the test that called it. It also keeps the step below
            // from moving past the end.
            ASSERT_NE(at, lines.end()) << "missing or out of order: " << line << "\n"
                                       << ::testing::PrintToString(lines);
            // Moves beyond the match, so a line expected twice has to be reported twice.
            ++at;
        }
    }

    static bool HasLine(const std::string& line) {
        // Both iterators must come from the same vector, hence the single copy.
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // GoogleTest builds a new fixture object for each test, so requests and queued responses are
    // not shared. As a member the server exists before SetUp asks for its port.
    TavroTest::LoopbackHttpServer server;
};

// Closes the path where no usable response arrived, which covers a 200 body over the cap as well
// as connection errors.
const std::string Failed = "[WARNING] VersionCheck: HTTP request failed - allowing plugin to continue";
// Follows a more specific line, either a JSON error with its offset or the missing field.
const std::string ParseFailed =
    "[WARNING] VersionCheck: Failed to parse response - allowing plugin to continue";
// Marks a check that got through a response with a minimum; the refused cases do not expect it.
const std::string Completed = "[INFO] VersionCheck: Version check completed successfully";
const std::string MissingField =
    "[WARNING] VersionCheck: Missing or invalid 'minimumVersionAllowed' field in response";

// The version goes into the JSON without escaping, so it must not contain quotes or backslashes.
std::string Minimum(const std::string& version) {
    return "{\"minimumVersionAllowed\": \"" + version + "\"}";
}

// The lines are those that must appear, in order; a case need not list everything that is
// reported.
struct AnswerCase {
    const char* name;
    int status;
    std::string body;
    bool allowed;
    std::vector<std::string> lines;
};

// GoogleTest finds this by the type's namespace and prints the case name instead of the raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class VersionAnswerTest : public VersionCheckTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VersionAnswerTest, AnswersAndLogs) {
    // The last member is the delay before the answer, zero here.
    server.Enqueue(HttpResponse{GetParam().status, {}, GetParam().body, {}});
    EXPECT_EQ(VersionCheck::CheckVersionAllowed(), GetParam().allowed);
    ExpectLinesInOrder(GetParam().lines);
    // One request per check, whatever the answer: neither an error status nor an unreadable body
    // leads to a retry.
    EXPECT_EQ(server.RequestCount(), 1u);
}

// In RefusedBodyIsCutAndCleaned each control character becomes a space, so the response cannot
// begin a report line of its own; the cleaned start takes 25 characters, which leaves 256 - 25 =
// 231 of the 400 x before the dots. BodyOverTheCap and NulThenJunk carry minimum 9.9.9, which
// would refuse if it were used, so an allowed result proves that the body was rejected as a whole.
// An oversized 426 body still refuses, because the status alone decides. BrokenBody fails at
// offset 26, the end of its 26 characters.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersionAnswerTest,
    ::testing::Values(
        AnswerCase{"SameVersion",
                   200,
                   Minimum("1.0.10"),
                   true,
                   {"[INFO] VersionCheck: Minimum version allowed: 1.0.10", Completed}},
        AnswerCase{"OlderMinimumComparesAsNumbers", 200, Minimum("1.0.9"), true, {Completed}},
        AnswerCase{"PatchAbove",
                   200,
                   Minimum("1.0.11"),
                   false,
                   {"[ERROR] VersionCheck: Plugin version 1.0.10 is below minimum required version 1.0.11"}},
        AnswerCase{"MinorAbove",
                   200,
                   Minimum("1.1.0"),
                   false,
                   {"[ERROR] VersionCheck: Plugin version 1.0.10 is below minimum required version 1.1.0"}},
        AnswerCase{"MajorAbove",
                   200,
                   Minimum("2.0.0"),
                   false,
                   {"[ERROR] VersionCheck: Plugin version 1.0.10 is below minimum required version 2.0.0"}},
        AnswerCase{
            "TwoParts",
            200,
            Minimum("1.0"),
            true,
            {"[WARNING] VersionCheck: Invalid version format: current=1.0.10, minimum=1.0 - assuming valid",
             Completed}},
        AnswerCase{"FourParts",
                   200,
                   Minimum("1.0.10.1"),
                   true,
                   {"[WARNING] VersionCheck: Invalid version format: current=1.0.10, minimum=1.0.10.1 - "
                    "assuming valid"}},
        AnswerCase{
            "NotANumber",
            200,
            Minimum("1.x.0"),
            true,
            {"[WARNING] VersionCheck: Error parsing version numbers: stoi - assuming valid", Completed}},
        AnswerCase{"TrailingLettersIgnored", 200, Minimum("1.0.10beta"), true, {Completed}},
        AnswerCase{
            "NewerLatest",
            200,
            "{\"minimumVersionAllowed\":\"1.0.0\",\"latestVersion\":\"1.1.0\",\"pluginVersion\":\"1.0.10\"}",
            true,
            {"[INFO] VersionCheck: New version available: 1.1.0 (current: 1.0.10)", Completed}},
        AnswerCase{"UpToDate",
                   200,
                   "{\"minimumVersionAllowed\":\"1.0.0\",\"latestVersion\":\"1.0.10\"}",
                   true,
                   {"[INFO] VersionCheck: Plugin is up to date", Completed}},
        AnswerCase{
            "MinimumAsNumber", 200, "{\"minimumVersionAllowed\": 2}", true, {MissingField, ParseFailed}},
        AnswerCase{"ArrayBody", 200, "[]", true, {MissingField, ParseFailed}},
        AnswerCase{
            "EmptyBody",
            200,
            "",
            true,
            {"[WARNING] VersionCheck: JSON parse error at offset 0: The document is empty.", ParseFailed}},
        AnswerCase{"BrokenBody",
                   200,
                   "{\"minimumVersionAllowed\": ",
                   true,
                   {"[WARNING] VersionCheck: JSON parse error at offset 26: Invalid value.", ParseFailed}},
        AnswerCase{"BodyReadInPieces", 200, Minimum("1.0.10") + std::string(20000, ' '), true, {Completed}},
        AnswerCase{"Refused",
                   426,
                   "{\"error\":\"too old\"}",
                   false,
                   {"[ERROR] VersionCheck: Server returned 426: Plugin version is not allowed (response: "
                    "{\"error\":\"too old\"})"}},
        AnswerCase{"RefusedBodyIsCutAndCleaned",
                   426,
                   "line1\r\n[ERROR] forged\x1b[0m" + std::string(400, 'x'),
                   false,
                   {"[ERROR] VersionCheck: Server returned 426: Plugin version is not allowed (response: "
                    "line1  [ERROR] forged [0m" +
                    std::string(256 - 25, 'x') + "...)"}},
        AnswerCase{"ServerError",
                   500,
                   "oops",
                   true,
                   {"[WARNING] VersionCheck: Unexpected HTTP status 500 - allowing plugin to continue"}},
        AnswerCase{"RefusedBodyOverTheCap",
                   426,
                   std::string(VersionCheck::MaxBodyBytes + 1, 'x'),
                   false,
                   {"[WARNING] VersionCheck: Response body is longer than 65536 bytes",
                    "[ERROR] VersionCheck: Server returned 426: Plugin version is not allowed (response: " +
                        std::string(256, 'x') + "...)"}},
        AnswerCase{"BodyOverTheCap",
                   200,
                   Minimum("9.9.9") + std::string(VersionCheck::MaxBodyBytes, ' '),
                   true,
                   {"[WARNING] VersionCheck: Response body is longer than 65536 bytes", Failed}},
        // The root must be an object or an array.
        AnswerCase{
            "NumberBody",
            200,
            "42",
            true,
            {"[WARNING] VersionCheck: JSON parse error at offset 0: Unspecific syntax error.", ParseFailed}},
        AnswerCase{
            "TextBody",
            200,
            "\"1.0.10\"",
            true,
            {"[WARNING] VersionCheck: JSON parse error at offset 0: Unspecific syntax error.", ParseFailed}},
        AnswerCase{
            "NullBody",
            200,
            "null",
            true,
            {"[WARNING] VersionCheck: JSON parse error at offset 0: Unspecific syntax error.", ParseFailed}},
        // A NUL does not end the body: what follows it is read and fails the root rule.
        AnswerCase{"NulThenJunk",
                   200,
                   Minimum("9.9.9") + std::string(1, '\0') + "junk",
                   true,
                   {"[WARNING] VersionCheck: JSON parse error at offset " + std::to_string(Minimum("9.9.9").size()) +
                        ": The document root must not be followed by other values.",
                    ParseFailed}},
        AnswerCase{
            "BlankThenBoolean",
            200,
            " true",
            true,
            {"[WARNING] VersionCheck: JSON parse error at offset 1: Unspecific syntax error.", ParseFailed}},
        AnswerCase{
            "TooDeep",
            200,
            std::string(300, '['),
            true,
            {"[WARNING] VersionCheck: JSON parse error at offset 256: The document is nested too deeply.",
             ParseFailed}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VersionCheckTest, ABodyOfExactlyTheCapIsRead) {
    std::string body = Minimum("1.0.10");
    // Blanks after the JSON value are legal, so they bring the body to exactly 65536 bytes without
    // changing its meaning. The cap is inclusive; one byte more is the over-the-cap case.
    body += std::string(VersionCheck::MaxBodyBytes - body.size(), ' ');
    server.Enqueue(HttpResponse{200, {}, body, {}});
    EXPECT_TRUE(VersionCheck::CheckVersionAllowed());
    EXPECT_TRUE(HasLine(Completed));
}

// The host calls the check on its UI thread, whose stack is small.
TEST_F(VersionCheckTest, ADeeplyNestedBodyFailsOpenOnAHostSizedStack) {
    // The parser accepts 256 open brackets, offsets 0 to 255, and stops at the next one. Without
    // that limit, a parser that recurses once per bracket would go 20000 levels deep and could
    // exhaust the small stack.
    server.Enqueue(HttpResponse{200, {}, std::string(20000, '['), {}});
    // Starts as false, so a check that never finishes cannot pass as allowed.
    bool allowed = false;
    // The lambda writes to a local by reference, so the call must not return before the thread is
    // done.
    TavroTest::RunOnThreadWithStack(TavroTest::HostThreadStackBytes,
                                    [&] { allowed = VersionCheck::CheckVersionAllowed(); });
    EXPECT_TRUE(allowed);
    ExpectLinesInOrder(
        {"[WARNING] VersionCheck: JSON parse error at offset 256: The document is nested too deeply.",
         ParseFailed});
}

// The up-to-date line depends on latestVersion in the answer, not on the minimum being equal to
// the current version.
TEST_F(VersionCheckTest, SameVersionWithoutLatestWritesNoLatestLine) {
    server.Enqueue(HttpResponse{200, {}, Minimum("1.0.10"), {}});
    EXPECT_TRUE(VersionCheck::CheckVersionAllowed());
    EXPECT_FALSE(HasLine("[INFO] VersionCheck: Plugin is up to date"));
}

TEST_F(VersionCheckTest, AsksTheServiceWithItsUserAgentOverTls) {
    server.Enqueue(HttpResponse{200, {}, Minimum("1.0.10"), {}});
    // The verdict is ignored here; only the request and its settings matter.
    VersionCheck::CheckVersionAllowed();

    ExpectLinesInOrder(
        {"[INFO] VersionCheck: Starting version check...",
         "[INFO] VersionCheck: Current plugin version: 1.0.10",
         "[INFO] VersionCheck: Checking version at: api.tavro.example/v1/plugins/check_version_allowed"});
    // Guards the index below, which would read past the end if no request had arrived.
    ASSERT_EQ(server.RequestCount(), 1u);
    const auto request = server.Requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/v1/plugins/check_version_allowed");
    EXPECT_EQ(request.Header("User-Agent"), "Tavro-Archicad-plugin/1.0.10");
    // The server sees the real service name, although the connection was redirected to the
    // loopback port.
    EXPECT_EQ(request.Header("Host"), "api.tavro.example");
    EXPECT_TRUE(request.body.empty());

    const auto exchanges = HostDriver::HttpExchanges();
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].agent, "Tavro-Archicad-plugin/1.0.10");
    // The driver records what the check asked for, so port 443 and the secure flag show up even
    // though a local server answers.
    EXPECT_EQ(exchanges[0].port, 443);
    EXPECT_TRUE(exchanges[0].secure);
    // The agent text is given twice, once to the session and once as an added header, and both
    // must match.
    EXPECT_EQ(exchanges[0].addedHeaders,
              std::vector<std::string>{"User-Agent: Tavro-Archicad-plugin/1.0.10"});
    // WinHTTP takes four separate limits in milliseconds. Checking each one catches a phase left
    // at its default.
    for (int timeout : {exchanges[0].resolveTimeout, exchanges[0].connectTimeout, exchanges[0].sendTimeout,
                        exchanges[0].receiveTimeout})
        EXPECT_EQ(timeout, 5000);
}

// There is no verdict field, since each of these cases must let the plugin continue. The arrange
// step runs after SetUp and can therefore undo its host name mapping.
struct FailureCase {
    const char* name;
    std::function<void(TavroTest::LoopbackHttpServer&)> arrange;
    std::vector<std::string> lines;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class VersionFailureTest : public VersionCheckTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(VersionFailureTest, FailsOpen) {
    GetParam().arrange(server);
    EXPECT_TRUE(VersionCheck::CheckVersionAllowed());
    ExpectLinesInOrder(GetParam().lines);
}

// The driver takes its error as a GSErrCode, so the Windows code is cast. The 1 selects the next
// call of that function.
void Fail(const char* call, DWORD code) {
    HostDriver::FailNthCall(call, 1, static_cast<GSErrCode>(code));
}

// NoServer maps the name to a port where nothing listens and gets 12029, cannot connect;
// NameNotResolved resets the host to lose the mapping and gets 12007. Failures of the three
// opening calls report only the function's name, while those during sending or receiving add the
// error number.
INSTANTIATE_TEST_SUITE_P(
    Failures, VersionFailureTest,
    ::testing::Values(
        FailureCase{
            "NoServer",
            [](auto&) { HostDriver::MapHostName(WebAddresses::ApiHost, TavroTest::UnusedLoopbackPort()); },
            {"[WARNING] VersionCheck: WinHTTP request/response failed with error: 12029", Failed}},
        FailureCase{"NameNotResolved",
                    [](auto&) { HostDriver::ResetHost(); },
                    {"[WARNING] VersionCheck: WinHTTP request/response failed with error: 12007", Failed}},
        FailureCase{
            "TimeOut",
            [](auto& server) {
                // The answer is held back for 20 seconds and carries a minimum that would refuse,
                // so an allowed result shows that it was never used.
                server.Enqueue(HttpResponse{200, {}, Minimum("9.9.9"), std::chrono::milliseconds(20000)});
                // Cuts the wait to 300 ms; the check's own limits of 5000 ms would make the case
                // slow.
                HostDriver::LimitHttpTimeouts(300);
            },
            {"[WARNING] VersionCheck: WinHTTP request/response failed with error: 12002", Failed}},
        FailureCase{"OpenFails",
                    [](auto&) { Fail("WinHttpOpen", ERROR_NOT_ENOUGH_MEMORY); },
                    {"[WARNING] VersionCheck: WinHttpOpen failed", Failed}},
        FailureCase{"ConnectFails",
                    [](auto&) { Fail("WinHttpConnect", ERROR_INVALID_PARAMETER); },
                    {"[WARNING] VersionCheck: WinHttpConnect failed", Failed}},
        FailureCase{"OpenRequestFails",
                    [](auto&) { Fail("WinHttpOpenRequest", ERROR_NOT_ENOUGH_MEMORY); },
                    {"[WARNING] VersionCheck: WinHttpOpenRequest failed", Failed}},
        FailureCase{"ReceiveFails",
                    [](auto&) { Fail("WinHttpReceiveResponse", ERROR_WINHTTP_CONNECTION_ERROR); },
                    {"[WARNING] VersionCheck: WinHTTP request/response failed with error: 12030", Failed}},
        FailureCase{"NoStatus",
                    [](auto& server) {
                        // Status 426 would refuse, but the failed header query leaves the status
                        // at 0, which counts as unexpected and allows.
                        server.Enqueue(HttpResponse{426, {}, "refused", {}});
                        Fail("WinHttpQueryHeaders", ERROR_WINHTTP_HEADER_NOT_FOUND);
                    },
                    {"[WARNING] VersionCheck: Unexpected HTTP status 0 - allowing plugin to continue"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag is the expected result for version being equal to or above reference.
struct VersionOrderCase {
    const char* version;
    const char* reference;
    bool atLeast;
};

void PrintTo(const VersionOrderCase& c, std::ostream* out) {
    *out << c.version << " vs " << c.reference;
}

class VersionOrderTest : public ::testing::TestWithParam<VersionOrderCase> {};

TEST_P(VersionOrderTest, ComparesPartsAsNumbers) {
    EXPECT_EQ(VersionCheck::IsVersionAtLeast(GS::UniString(GetParam().version),
                                             GS::UniString(GetParam().reference)),
              GetParam().atLeast);
}

// Parts are compared from the left as numbers: 1.2.0 is below 1.10.0 because 2 < 10, although as
// text it would sort after it. In " +1.0.10" stoi skips the blank and accepts the sign, so the
// versions are equal. The last two cases make stoi throw, 99999999999 because it does not fit an
// int and the empty middle part because it has no digits; a version that cannot be read counts as
// high enough.
INSTANTIATE_TEST_SUITE_P(Versions, VersionOrderTest,
                         ::testing::Values(VersionOrderCase{"1.0.10", "1.0.9", true},
                                           VersionOrderCase{"1.0.10", "1.0.10", true},
                                           VersionOrderCase{"1.0.10", "1.0.11", false},
                                           VersionOrderCase{"1.2.0", "1.10.0", false},
                                           VersionOrderCase{"2.0.0", "1.99.99", true},
                                           VersionOrderCase{"1.0.10", " +1.0.10", true},
                                           VersionOrderCase{"1.0.10", "1.0.99999999999", true},
                                           VersionOrderCase{"1.0.10", "1..10", true}));

TEST(VersionCheckText, SplitsLikeLineReadingWithASeparator) {
    using Parts = std::vector<std::string>;
    auto split = [](const char* text) {
        // Copied into a vector, so the comparison does not depend on the container SplitString
        // returns.
        const auto parts = VersionCheck::SplitString(text, '.');
        return Parts(parts.begin(), parts.end());
    };
    EXPECT_EQ(split("1.0.10"), (Parts{"1", "0", "10"}));
    EXPECT_EQ(split("1..0"), (Parts{"1", "", "0"}));
    // A separator at the end adds no empty part, just as std::getline yields nothing after the
    // last one. That is why "." gives one empty part and not two, and an empty text gives none.
    EXPECT_EQ(split("1.0."), (Parts{"1", "0"}));
    EXPECT_EQ(split("."), (Parts{""}));
    EXPECT_EQ(split(""), Parts{});
}

TEST(VersionCheckText, WideTextReadsTheEightBitTextAsUtf8) {
    EXPECT_EQ(VersionCheck::ToWideString(GS::UniString("api.tavro.example")), L"api.tavro.example");
    // A lone E9 byte opens a three-byte UTF-8 sequence that never continues. The whole conversion
    // then yields an empty text, not the readable start "caf".
    EXPECT_EQ(VersionCheck::ToWideString(GS::UniString("caf\xE9", CC_Default)),
              L""); // not UTF-8 once encoded
}

} // namespace
