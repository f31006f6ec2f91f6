#pragma once

#include "ResourceModel.hpp"

namespace ResourceCompiler {

// Reads each icon's image file, named relative to the folder of the .grc file that declares it.
// Throws GrcError, at the icon's declaration, for a file that cannot be read.
void LoadIconFiles(ResourceSet& set);

} // namespace ResourceCompiler
