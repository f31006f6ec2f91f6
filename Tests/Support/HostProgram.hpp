#pragma once

#include <string>
#include <vector>

namespace TavroTest {

struct HostProgramRun {
    int exitCode = -1;
    std::string output; // standard output and standard error, interleaved
};

// Runs tavro-host on a scenario text written to a temporary file (in `folder` when one is given,
// so that the scenario's relative file names point there), with the options before it.
HostProgramRun RunHostProgram(const std::string& scenarioText, const std::vector<std::string>& options = {},
                              const std::string& folder = {});

// Runs tavro-host with these arguments after its --addon option, as they stand.
HostProgramRun RunHostProgramWith(const std::vector<std::string>& arguments);

// The answers the host program printed for a page method ("result METHOD: JSON" lines), each as
// its JSON text, in order.
std::vector<std::string> PrintedResults(const std::string& output, const std::string& method);

} // namespace TavroTest
