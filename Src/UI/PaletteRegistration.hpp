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

} // namespace PaletteRegistration
