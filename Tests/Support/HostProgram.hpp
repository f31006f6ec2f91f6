#pragma once

#include <string>

namespace TavroTest {

struct HostProgramRun {
    int exitCode = -1;
    std::string output; // standard output and standard error, interleaved
};

// Runs tavro-host on a scenario text written to a temporary file.
HostProgramRun RunHostProgram(const std::string& scenarioText);

} // namespace TavroTest
