#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace TavroTest {

// Absolute path of a file in Tests/Fixtures.
inline std::string FixturePath(const std::string& name) {
    return std::string(TAVRO_FIXTURES_DIR) + "/" + name;
}

// The bytes of a file in Tests/Fixtures; empty when it cannot be read.
inline std::string FixtureText(const std::string& name) {
    std::ifstream file(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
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
