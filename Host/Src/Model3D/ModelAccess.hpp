#pragma once

#include "ACAPinc.h"

#include <string>

namespace Model3D {

// The key of a component's host-call faults: its kind and index ("vertex 3").
std::string ComponentKey(API_3DTypeID kind, Int32 index);

} // namespace Model3D
