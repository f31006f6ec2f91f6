#pragma once

#include "Model/Project.hpp"

#include <string>

namespace ProjectFile {

// The plan of every story as one SVG picture: a layer (<g>) per story, side by side, lowest story
// first, each with its name above it. Metres, the y axis pointing up as in the plan.
std::string PlanPicture(const Model::Project& project);

} // namespace ProjectFile
