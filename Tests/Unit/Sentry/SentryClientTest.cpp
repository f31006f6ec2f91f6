/*
 * Holds the helpers that the client tests share: starting a client, capturing an error message and
 * listing what is left on disk. Each start within a test uses the same database folder, so one run
 * can find the envelopes of the run before it.
 */
#include "SentryClientTest.hpp"

#include "FileText.hpp"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace SentryTest {

std::string ReadFile(const fs::path& path) {
    return TavroTest::FileText(path);
}

std::string UuidString(const sentry_uuid_t& uuid) {
    // 36 characters of the UUID and the terminating zero.
    char text[37];
    sentry_uuid_as_string(&uuid, text);
    return text;
}

int SentryClientTest::Start(const std::string& dsn, const char* handlerPath) {
    sentry_options_t* options = sentry_options_new();
    sentry_options_set_dsn(options, dsn.c_str());
    sentry_options_set_release(options, "app@1.2.3");
    sentry_options_set_environment(options, "test");
    sentry_options_set_database_path(options, Database().c_str());
    if (handlerPath != nullptr)
        sentry_options_set_handler_path(options, handlerPath);
    // Takes over the options, so they are not freed here.
    return sentry_init(options);
}

sentry_uuid_t SentryClientTest::CaptureMessage(const char* text) {
    return sentry_capture_event(sentry_value_new_message_event(SENTRY_LEVEL_ERROR, "Test", text));
}

std::vector<fs::path> SentryClientTest::EnvelopesOnDisk() const {
    std::vector<fs::path> found;
    // With an error code, a missing database folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(Database(), ec)) {
        if (entry.path().extension() == ".envelope")
            found.push_back(entry.path());
    }
    return found;
}

std::vector<fs::path> SentryClientTest::RunFolders() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Database(), ec)) {
        // Skips the lock files that lie beside the run folders.
        if (entry.is_directory())
            found.push_back(entry.path());
    }
    return found;
}

} // namespace SentryTest
