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

TEST(HostProgram, BadScenariosEndWithAMessageNamingTheStep) {
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not valid JSON"},
        {R"({"steps":{}})", "\"steps\" array"},
        {R"({"steps":[{"do":"menu","menu":32505,"item":1},{"do":"dance"}]})", "step 2: unknown step kind \"dance\""},
        {R"({"steps":[{"do":"menu","menu":"x","item":1}]})", "step 1 (menu): \"menu\" must be an integer"},
        {R"({"steps":[{"do":"palette","window":"side","message":1}]})", "step 1 (palette): \"window\" must be"},
    };
    for (auto [scenario, message] : cases) {
        auto run = TavroTest::RunHostProgram(scenario);
        EXPECT_NE(run.exitCode, 0) << scenario;
        EXPECT_THAT(run.output, HasSubstr(message)) << scenario;
    }
}

} // namespace
