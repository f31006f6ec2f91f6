#pragma once

#include "HostDriver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
};

} // namespace TavroTest
