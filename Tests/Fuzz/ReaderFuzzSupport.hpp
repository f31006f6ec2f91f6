#pragma once

// Shared by the fuzz targets of the page's JSON readers.

#include "Data/JsonText.hpp"

#include "HostDriver.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace ReaderFuzz {

// The input bytes as the host text the page would send, read as UTF-8.
inline GS::UniString Text(const std::uint8_t* data, std::size_t size) {
    return GS::UniString(reinterpret_cast<const char*>(data), static_cast<USize>(size), CC_UTF8);
}

// Each input starts from an empty host, so that the report lines of the readers' warnings do not
// pile up over a run.
inline void ResetHost() {
    HostDriver::ResetHost();
}

// Any finding stops the run here, with the input kept by libFuzzer.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace ReaderFuzz
