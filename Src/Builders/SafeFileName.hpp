#pragma once

#include "UniString.hpp"

// The rule shared by every file name the add-on builds from page text: what the host's file
// system refuses in a name, and how a name is made acceptable.
namespace Tavro::Builders::SafeFileName {

// Control characters and / \ : * ? " < > |.
bool IsReserved(GS::UniChar unit);

// Cut to at most `length` units, never between the halves of a surrogate pair.
void CutTo(std::u16string& units, USize length);

// Trailing dots and blanks, which the file system drops silently, are taken off.
void TrimTrailingDotsAndBlanks(std::u16string& units);

// The name with every reserved character replaced by "_", cut to maxLength, without trailing dots
// and blanks; a name the platform reserves for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to
// LPT9, letter case aside, whatever follows after a dot) gets "_" after its device part.
GS::UniString Make(const GS::UniString& name, USize maxLength);

} // namespace Tavro::Builders::SafeFileName
