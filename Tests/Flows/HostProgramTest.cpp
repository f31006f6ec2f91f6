#include "HostProgram.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

TEST(HostProgram, PrintsTheAddOnAndItsMenuThenRunsTheSteps) {
    auto run = TavroTest::RunHostProgram(R"({"steps":[{"do":"menu","menu":32505,"item":1},{"do":"event","id":64}]})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("addon: Tavro AddOn | Tavro3D Add-On v1.0.10\nmenu: Tavro / Launch Tavro (Beta)\n"));
}

TEST(HostProgram, PrintsBrowserLinesAndPageResults) {
    auto run = TavroTest::RunHostProgram(R"({"steps":[
        {"do":"menu","menu":32505,"item":1},
        {"do":"click","window":"native","item":2},
        {"do":"element","type":"zone","id":"{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}"},
        {"do":"select","ids":["{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}"]},
        {"do":"page","method":"getSelection"},
        {"do":"page","method":"launchBrowser","arg":["x"]},
        {"do":"point","cancel":true},
        {"do":"click","window":"native","item":1},
        {"do":"palette","window":"native","message":1},
        {"do":"click","window":"native","item":3}]})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("browser: load https://app.tavro.example/\n"
                                      "browser: run loadPluginVersion()\n"
                                      "browser: fail loadPluginVersion(): ReferenceError: loadPluginVersion is not defined\n"));
    EXPECT_THAT(run.output, HasSubstr("browser: load https://app.tavro.example/download\n"));
    EXPECT_THAT(run.output, HasSubstr("result getSelection: \"[\\\"{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}\\\"]\"\n"));
    EXPECT_THAT(run.output, HasSubstr("An error occurred while processing your request."));
    EXPECT_THAT(run.output, HasSubstr("User cancelled point selection"));
    EXPECT_THAT(run.output, HasSubstr("click native/3: ignored, the palette is hidden\n"));
}

TEST(HostProgram, BadScenariosEndWithAMessageNamingTheStep) {
    const std::pair<std::string, std::string> cases[] = {
        {"not json", "not valid JSON"},
        {R"({"steps":{}})", "\"steps\" array"},
        {R"({"steps":[{"do":"menu","menu":32505,"item":1},{"do":"dance"}]})",
         "step 2: unknown step kind \"dance\""},
        {R"({"steps":[{"do":"menu","menu":"x","item":1}]})", "step 1 (menu): \"menu\" must be an integer"},
        {R"({"steps":[{"do":"palette","window":"side","message":1}]})",
         "step 1 (palette): \"window\" must be"},
        {R"({"steps":[{"do":"click","window":"native","item":1}]})",
         "step 1 (click): cannot click native/1: no such palette"},
        {R"({"steps":[{"do":"page","method":"getSelection"}]})", "step 1 (page): no browser control exists"},
        {R"({"steps":[{"do":"select","ids":["{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}"]}]})",
         "names no element"},
        {R"({"steps":[{"do":"element","type":"stair"}]})", "unknown element type \"stair\""},
        {R"({"steps":[{"do":"point","x":"1","y":2}]})", "\"x\" must be a number"},
        // Nesting deep enough to exhaust the reader's stack, and texts with a NUL inside, read and
        // printed whole.
        {"{\"steps\":" + std::string(100000, '['),
         "the scenario is nested deeper than 256 levels (offset 264)"},
        {R"({"steps":[{"do":"dance\u0000x"}]})", "step 1: unknown step kind \"dance\\u0000x\""},
        {R"({"steps":[{"do":"menu","menu":32505,"item":1},{"do":"click","window":"native","item":2},
                      {"do":"page","method":"getPluginVersion\u0000x"}]})",
         "step 3 (page): ACAPI has no function getPluginVersion\\u0000x"},
    };
    for (const auto& [scenario, message] : cases) {
        auto run = TavroTest::RunHostProgram(scenario);
        EXPECT_NE(run.exitCode, 0) << scenario;
        EXPECT_THAT(run.output, HasSubstr(message)) << scenario;
    }
}

TEST(HostProgram, BracketsInsideTextsDoNotCountAsNesting) {
    auto run = TavroTest::RunHostProgram(R"({"steps":[],"note":")" + std::string(1000, '[') + "\\\"[\"}");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

} // namespace
