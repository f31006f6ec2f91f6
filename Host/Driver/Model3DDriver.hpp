#pragma once

#include "ACAPinc.h"

#include <functional>

// The 3D model as tests break it.
namespace HostDriver {

// Every later read of the 3D component of that kind and index (within any body, for the kinds
// that count within a body) fails with `code`.
void Fail3DComponent(API_3DTypeID kind, Int32 index, GSErrCode code);
// Every later read of that component that succeeds hands out the component as `change` leaves it
// (indices that do not agree with the body's tables, say).
void Alter3DComponent(API_3DTypeID kind, Int32 index, std::function<void(API_Component3D&)> change);

} // namespace HostDriver
