#pragma once

#include "API/APITypes.h"
#include "Model3D/MeshBody.hpp"

// The 3D model's component records and calls are added with the model exports.
