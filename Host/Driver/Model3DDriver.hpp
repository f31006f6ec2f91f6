#pragma once

#include "ACAPinc.h"

// The 3D model as tests break it.
namespace HostDriver {

// Every later read of the 3D component of that kind and index (within any body, for the kinds
// that count within a body) fails with `code`.
void Fail3DComponent(API_3DTypeID kind, Int32 index, GSErrCode code);

} // namespace HostDriver
