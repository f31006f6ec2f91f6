/*
 * Makes reads of single 3D components fail or return altered data, by a keyed fault on
 * ACAPI_ModelAccess_GetComponent or a change kept by Model3D.
 */
#include "Model3DDriver.hpp"

#include "Core/HostCalls.hpp"
#include "Model3D/ModelAccess.hpp"

#include <utility>

namespace HostDriver {

void Fail3DComponent(API_3DTypeID kind, Int32 index, GSErrCode code) {
    HostCalls::FailForKey("ACAPI_ModelAccess_GetComponent", Model3D::ComponentKey(kind, index), code);
}

void Alter3DComponent(API_3DTypeID kind, Int32 index, std::function<void(API_Component3D&)> change) {
    Model3D::AlterComponent(kind, index, std::move(change));
}

} // namespace HostDriver
