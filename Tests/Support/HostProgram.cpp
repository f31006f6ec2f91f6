#include "HostProgram.hpp"

#include "Fixtures.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace TavroTest {

HostProgramRun RunHostProgram(const std::string& scenarioText) {
    char path[] = "/tmp/tavro-scenario-XXXXXX";
    int fd = mkstemp(path);
    HostProgramRun run;
    if (fd < 0)
        return run;
    close(fd);
    std::ofstream(path) << scenarioText;
    std::string command = "'" + HostProgramPath() + "' --addon '" + AddOnPath() + "' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe != nullptr) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.output.append(buffer.data(), n);
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::remove(path);
    return run;
}

} // namespace TavroTest
