#pragma once

#include "Data/PlanRecords.hpp"

#include "ACAPinc.h"

namespace Tavro::Builders {

// The sections of a furniture part, written into the open scratch part: empty master and 3D
// scripts, the 2D script of the shapes, the comment "Tavro furniture: <name>" and the parameter
// section with A and B (metres). A section the host refuses is left out with a warning; the
// scratch part stays open for its save. The number of edges drawn.
int WriteFurnitureSections(const API_LibPart& libPart, const FurnitureTemplate& furnitureTemplate, double a,
                           double b);

} // namespace Tavro::Builders
