#pragma once

#include <string>

namespace TavroTest {

// Absolute path of a file in Tests/Fixtures.
inline std::string FixturePath(const std::string& name) { return std::string(TAVRO_FIXTURES_DIR) + "/" + name; }

// The built add-on module, for tests that load it as the host does.
inline std::string AddOnPath() { return TAVRO_APX_PATH; }

// The host program.
inline std::string HostProgramPath() { return TAVRO_HOST_PROGRAM; }

} // namespace TavroTest
