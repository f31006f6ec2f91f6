/*
 * Shared fixture for tests that drive the add-on against local servers. SetUp points the API host
 * name at the version server but does not load the add-on, so a test can first choose the answer
 * or write settings, then load and send menu commands.
 */
#pragma once

#include "AddOnCopy.hpp"
#include "HostDriver.hpp"
#include "LoopbackHttpServer.hpp"
#include "WindowsDriver.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

// A freshly loaded add-on whose version service (and, when enabled, error reporting) is a
// loopback server.
class VersionServiceFlow : public ::testing::Test {
protected:
    static constexpr const char* ApiHost = "api.tavro.example";
    static constexpr const char* DsnKey = "flowkey";

    void SetUp() override {
        HostDriver::ResetHost();
        HostDriver::MapHostName(ApiHost, versionServer.Port());
        HostDriver::SetComputerName(std::string("FLOW-PC"));
    }
    void TearDown() override {
        addOn.Unload();
        HostDriver::ResetHost();
    }

    void EnableReporting() const {
        addOn.WriteFile("tavro.settings.json", "{\"errorReportingDsn\": \"http://" + std::string(DsnKey) +
                                                   "@127.0.0.1:" + std::to_string(reportServer.Port()) +
                                                   "/5\"}");
    }
    // The body is plain text, and it turns up in the add-on's log line as "(response: outdated)".
    void Refuse() { versionServer.SetDefaultResponse(TavroTest::HttpResponse{426, {}, "outdated", {}}); }
    static GSErrCode Menu() { return HostDriver::RunMenuCommand(32505, 1); }

    static long CountLines(const std::string& text) {
        const auto lines = HostDriver::ReportLines();
        // Matches whole lines only, so the text passed in must include any "[ERROR] " prefix.
        return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; });
    }

    // Members are destroyed in reverse order, so both servers outlive the add-on copy.
    TavroTest::LoopbackHttpServer versionServer;
    TavroTest::LoopbackHttpServer reportServer;
    TavroTest::AddOnCopy addOn;
};
