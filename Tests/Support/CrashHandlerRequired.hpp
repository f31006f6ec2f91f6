#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace TavroTest {

// While alive, our error-reporting client refuses to start without a crash handler file, as the
// real library's crash backend does (see Deps/Sentry/README.md).
class CrashHandlerRequired {
public:
    CrashHandlerRequired() {
        if (const char* value = std::getenv(Name))
            previous_ = value;
        ::setenv(Name, "1", 1);
    }
    CrashHandlerRequired(const CrashHandlerRequired&) = delete;
    CrashHandlerRequired& operator=(const CrashHandlerRequired&) = delete;
    ~CrashHandlerRequired() {
        if (previous_)
            ::setenv(Name, previous_->c_str(), 1);
        else
            ::unsetenv(Name);
    }

private:
    static constexpr const char* Name = "TAVRO_SENTRY_REQUIRE_HANDLER";
    std::optional<std::string> previous_;
};

} // namespace TavroTest
