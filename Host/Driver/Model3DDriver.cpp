#include "Model3DDriver.hpp"

#include "Core/HostCalls.hpp"
#include "Model3D/ModelAccess.hpp"

namespace HostDriver {

void Fail3DComponent(API_3DTypeID kind, Int32 index, GSErrCode code) {
    HostCalls::FailForKey("ACAPI_ModelAccess_GetComponent", Model3D::ComponentKey(kind, index), code);
}

} // namespace HostDriver
