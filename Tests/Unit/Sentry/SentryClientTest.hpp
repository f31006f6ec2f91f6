#pragma once

#include "LoopbackHttpServer.hpp"
#include "SentryEnvelope.hpp"
#include "TempFolder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sentry.h>
#include <string>
#include <vector>

namespace SentryTest {

using Envelope = TavroTest::SentryEnvelope;
inline bool ParseEnvelope(const std::string& text, Envelope& envelope) {
    return TavroTest::ParseSentryEnvelope(text, envelope);
}

std::string ReadFile(const std::filesystem::path& path);
std::string UuidString(const sentry_uuid_t& uuid);

// A client on a fresh database that sends to a loopback server; closed after each test.
class SentryClientTest : public ::testing::Test {
protected:
    void TearDown() override { sentry_close(); }

    std::filesystem::path Database() const { return temp_.Path() / "db"; }
    static std::string DsnFor(uint16_t port) {
        return "http://testkey@127.0.0.1:" + std::to_string(port) + "/42";
    }

    int Start(const std::string& dsn, const char* handlerPath = nullptr);
    int StartWithServer(const char* handlerPath = nullptr) {
        return Start(DsnFor(server_.Port()), handlerPath);
    }

    // Captures a message event and returns its identifier.
    sentry_uuid_t CaptureMessage(const char* text);

    std::vector<std::filesystem::path> EnvelopesOnDisk() const;
    std::vector<std::filesystem::path> RunFolders() const;

    TavroTest::TempFolder temp_;
    TavroTest::LoopbackHttpServer server_;
};

} // namespace SentryTest
