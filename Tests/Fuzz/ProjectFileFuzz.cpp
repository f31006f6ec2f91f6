// The host stand-in's project file reader: every text opens a project or fails with an error that
// says why, leaving the open project as it was; an opened project's dump opens back to the same
// dump; reading leaves no memory block allocated.
//
// The dump rounds numbers to 1e-6, so a text with finer values (two levels 1e-7 apart, a thickness
// of 1e-7) may have a dump that does not open; of such a text only a dump that opens is compared.

#include "HostDriver.hpp"
#include "ProjectDriver.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Whether every number of the text is one the dump writes unchanged.
bool OnDumpGrid(const rapidjson::Value& value) {
    if (value.IsNumber()) {
        const double x = value.GetDouble();
        const double scaled = x * 1e6;
        return !std::isfinite(scaled) || std::round(scaled) / 1e6 == x;
    }
    if (value.IsArray()) {
        for (const auto& item : value.GetArray())
            if (!OnDumpGrid(item))
                return false;
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject())
            if (!OnDumpGrid(member.value))
                return false;
    }
    return true;
}

bool OnDumpGrid(const std::string& text) {
    rapidjson::Document doc;
    std::string error;
    return HostDriver::ParseJson(text, doc, &error) && OnDumpGrid(doc);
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
        if (HostDriver::OpenProjectText(dump, "", &reopenError))
            Check(HostDriver::DumpProject() == dump);
        else
            Check(!OnDumpGrid(text));
    }
    Check(HostDriver::LiveMemoryBlocks() == blocks);
    return 0;
}
