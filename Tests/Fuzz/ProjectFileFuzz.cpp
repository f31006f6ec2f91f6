// The host stand-in's project file reader: every text opens a project or fails with an error that
// says why, leaving the open project as it was; an opened project's dump opens back to the same
// dump; reading leaves no memory block allocated.

#include "HostDriver.hpp"
#include "ProjectDriver.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HostDriver::ResetHost(); // a new project, and no records piling up over a run
    static const std::string newProject = HostDriver::DumpProject();
    const std::size_t blocks = HostDriver::LiveMemoryBlocks();

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!HostDriver::OpenProjectText(text, "", &error)) {
        Check(!error.empty());
        Check(HostDriver::DumpProject() == newProject);
    } else {
        const std::string dump = HostDriver::DumpProject();
        std::string reopenError;
        Check(HostDriver::OpenProjectText(dump, "", &reopenError));
        Check(HostDriver::DumpProject() == dump);
    }
    Check(HostDriver::LiveMemoryBlocks() == blocks);
    return 0;
}
