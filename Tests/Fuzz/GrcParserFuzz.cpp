// Preprocessed .grc text for the resource compiler's parser: it either reads the resources or
// throws its own error naming where the fault is; any other exception or crash is a finding.

#include "GrcParser.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResourceCompiler::ResourceSet resources;
    try {
        ResourceCompiler::ParseGrc(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.grc",
                                   resources);
    } catch (const ResourceCompiler::GrcError&) {
    }
    return 0;
}
