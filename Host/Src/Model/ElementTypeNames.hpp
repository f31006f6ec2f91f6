#pragma once

#include "ACAPinc.h"

#include <string>

namespace Model {

// Element types by their names in project files and scenarios ("wall", "zone", ...).
bool TypeByName(const std::string& name, API_ElemTypeID* type);
// The name of a type; "type N" for one without a name.
std::string TypeName(API_ElemTypeID type);

} // namespace Model
