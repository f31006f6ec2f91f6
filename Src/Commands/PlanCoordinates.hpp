#pragma once

#include "Data/PlanRecords.hpp"

namespace JSCommands {

// Where a plan holds a coordinate that is not finite, as read or once moved by its container's
// transform: a path such as "subContainers[2].bounds"; empty when every coordinate is finite.
GS::UniString FindNonFiniteCoordinate(const PlanTemplate& plan);

} // namespace JSCommands
