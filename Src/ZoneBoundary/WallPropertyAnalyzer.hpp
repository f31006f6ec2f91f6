#pragma once

#include "API/APITypes.h"

// Whether a wall is exterior, from its built-in "Position" property. The property's definition
// is looked up once and kept while the add-on stays loaded; a lookup that fails is tried again.
class WallPropertyAnalyzer {
public:
    static bool IsExteriorWall(const API_Guid& wall);
};
