#pragma once

#include "LoopbackHttpServer.hpp"
#include "SentryEnvelope.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Every test of this program reports to one loopback server: the add-on's folder is a
// temporary folder whose settings file names that server. Reporting starts with the first
// error and stays started for the whole program.
namespace ReportingTestSupport {

constexpr const char* ComputerName = "TAVRO-TEST";
constexpr const char* ComputerUserId = "user-dea8417e";
constexpr const char* DsnKey = "reportkey";

TavroTest::LoopbackHttpServer& Server();

class ReportingTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The events that arrived since the test started (SetUp waits for those of earlier tests),
    // without the markers.
    // Logs a marker error and waits for it: the worker sends in order, so everything captured
    // before it has arrived.
    std::vector<std::shared_ptr<TavroTest::SentryEnvelope>> EventsSinceStart();
    std::vector<std::string> LinesSinceStart() const;

private:
    // Logs a marker error, waits for it and returns the index after it; the events from `from`
    // up to it go into events.
    std::size_t AwaitMarker(std::size_t from,
                            std::vector<std::shared_ptr<TavroTest::SentryEnvelope>>& events);

    std::size_t firstRequest = 0;
    std::size_t firstLine = 0;
};

} // namespace ReportingTestSupport
