#pragma once

#include "ACAPinc.h"
#include "GSGuid.hpp"

// How the palettes make themselves known to the host as modeless windows.
namespace PaletteRegistration {

// The window kinds in which the palettes are enabled, as the host's control flags.
constexpr GSFlags ControlFlags = 1015;

// The palette's reference identifier: the sum, modulo 2^32, of the identifier's four 32-bit words
// in the GUID memory layout.
Int32 ReferenceId(const GS::Guid& guid);

GSErrCode Register(const GS::Guid& guid, APIPaletteControlCallBackProc* callback);

// What a palette does for the host's palette-control messages.
struct PaletteActions {
    bool (*exists)();
    bool (*visible)(); // called only when it exists
    void (*show)();
    void (*hide)();
    void (*disableItems)();
    void (*enableItems)();
    void (*open)(); // the host opens the palette
};

// Answers one palette-control message the same way for every palette: close and hide hide it,
// the end of a hide shows it again, items are disabled and enabled while it is visible, and the
// visibility question is answered through `param`. Nothing thrown reaches the host; it is logged
// under `tag`.
GSErrCode AnswerControlMessage(API_PaletteMessageID messageID, GS::IntPtr param,
                               const PaletteActions& actions, const char* tag);

} // namespace PaletteRegistration
