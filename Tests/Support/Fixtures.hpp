#pragma once

#include "FileText.hpp"

#include <string>

namespace TavroTest {

// Absolute path of a file in Tests/Fixtures.
inline std::string FixturePath(const std::string& name) {
    return std::string(TAVRO_FIXTURES_DIR) + "/" + name;
}

// The bytes of a file in Tests/Fixtures; empty when it cannot be read.
inline std::string FixtureText(const std::string& name) {
    return FileText(FixturePath(name));
}

// The built add-on module, for tests that load it as the host does.
inline std::string AddOnPath() {
    return TAVRO_APX_PATH;
}

// The host program.
inline std::string HostProgramPath() {
    return TAVRO_HOST_PROGRAM;
}

} // namespace TavroTest
