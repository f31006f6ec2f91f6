#pragma once

#include <optional>
#include <string>

// The folder of the add-on's own module file, with its trailing separator ("\" or "/"), as
// 8-bit text; none when the module or its path cannot be found. Long paths are read whole.
namespace AddOnFolder {

std::optional<std::string> Get();

} // namespace AddOnFolder
