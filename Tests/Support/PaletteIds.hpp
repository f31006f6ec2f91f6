#pragma once

#include "GSGuid.hpp"
#include "HostDriver.hpp"

namespace TavroTest {

// The identifiers under which the add-on's palettes register with the host.
inline GS::Guid NativePaletteGuid() {
    return GS::Guid("{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2B}");
}
inline GS::Guid BrowserPaletteGuid() {
    return GS::Guid("{FEE27B6B-3873-4834-98B5-F0081AA4CD45}");
}

// The reference identifier the palette registered with; 0 when it is not registered.
inline Int32 RegisteredReference(const GS::Guid& palette) {
    for (const auto& window : HostDriver::ModelessWindows())
        if (window.guid == GSGuid2APIGuid(palette))
            return window.referenceID;
    return 0;
}

// Sends a palette-control message to the palette as the host does; message 7 answers through *visible.
inline void SendPaletteMessage(const GS::Guid& palette, API_PaletteMessageID message,
                               bool* visible = nullptr) {
    HostDriver::SendPaletteMessage(RegisteredReference(palette), message,
                                   reinterpret_cast<GS::IntPtr>(visible));
}

} // namespace TavroTest
