#pragma once

#include "HostDriver.hpp"
#include "ModelDriver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace TavroTest {

// A test that starts from a host with nothing registered, recorded or pending.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { HostDriver::ResetHost(); }
    void TearDown() override { HostDriver::ResetHost(); }

    static std::vector<std::string> ReportTexts() {
        std::vector<std::string> texts;
        for (const auto& line : HostDriver::ReportLines())
            texts.push_back(line.text);
        return texts;
    }
    // Whether a report line of exactly this text was written.
    static bool Logged(const std::string& line) {
        const auto lines = ReportTexts();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The report lines that contain the text.
    static std::vector<std::string> LinesWith(const std::string& text) {
        std::vector<std::string> lines;
        for (std::string& line : ReportTexts())
            if (line.find(text) != std::string::npos)
                lines.push_back(std::move(line));
        return lines;
    }
    // The names of the undo steps recorded, oldest first.
    static std::vector<std::string> UndoStepNames() {
        std::vector<std::string> names;
        for (const HostDriver::UndoStep& step : HostDriver::UndoSteps())
            names.push_back(step.name);
        return names;
    }
};

} // namespace TavroTest
