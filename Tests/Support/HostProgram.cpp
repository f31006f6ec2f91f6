#include "HostProgram.hpp"

#include "Fixtures.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace TavroTest {

namespace {

// A word for the shell, quoted.
std::string Quoted(const std::string& word) {
    // Single quotes stop shell expansion; a quote inside closes them, adds an escaped one and
    // reopens, so it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

HostProgramRun RunHostProgram(const std::string& scenarioText, const std::vector<std::string>& options,
                              const std::string& folder) {
    std::string path = (folder.empty() ? std::string("/tmp") : folder) + "/tavro-scenario-XXXXXX";
    int fd = mkstemp(path.data());
    HostProgramRun run;
    if (fd < 0)
        return run;
    close(fd);
    std::ofstream(path) << scenarioText;
    std::vector<std::string> arguments = options;
    arguments.push_back(path);
    run = RunHostProgramWith(arguments);
    std::remove(path.c_str());
    return run;
}

HostProgramRun RunHostProgramWith(const std::vector<std::string>& arguments) {
    HostProgramRun run;
    std::string command = Quoted(HostProgramPath()) + " --addon " + Quoted(AddOnPath());
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe != nullptr) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.output.append(buffer.data(), n);
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

std::vector<std::string> PrintedResults(const std::string& output, const std::string& method) {
    std::vector<std::string> results;
    std::istringstream lines(output);
    const std::string head = "result " + method + ": ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(head, 0) == 0)
            results.push_back(line.substr(head.size()));
    return results;
}

} // namespace TavroTest
