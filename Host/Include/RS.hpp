#pragma once

#include "Definitions.hpp"
#include "UniString.hpp"

// A module's resources; the add-on asks the host for its own.
using GSResModule = Int32;
constexpr GSResModule InvalidResModule = -1;

// Item `index` (from 1) of string list `resID`; false when there is no such item.
bool RSGetIndString(GS::UniString* text, GSResID resID, Int32 index, GSResModule resModule);
// The same, in the shape the host's environment record is filled with.
bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID resID, Int32 index, GSResModule resModule);
