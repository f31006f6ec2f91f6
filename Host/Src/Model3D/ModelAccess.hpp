#pragma once

#include "ACAPinc.h"

#include <functional>
#include <string>

namespace Model3D {

// The key of a component's host-call faults: its kind and index ("vertex 3").
std::string ComponentKey(API_3DTypeID kind, Int32 index);

// Every later successful read of the component of that kind and index is changed by `change`
// before the caller sees it (a model whose tables do not agree); cleared with the model.
void AlterComponent(API_3DTypeID kind, Int32 index, std::function<void(API_Component3D&)> change);
void ResetAlterations();

} // namespace Model3D
