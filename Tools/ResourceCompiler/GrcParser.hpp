#pragma once

#include "ResourceModel.hpp"

#include <string>
#include <string_view>

namespace ResourceCompiler {

// Reads the resources of one preprocessed .grc text and adds them to `into`. `inputName` names the
// text in errors until a line marker names its source. Throws GrcError at the first fault, also for a
// resource whose kind and id are already in `into`.
void ParseGrc(std::string_view text, const std::string& inputName, ResourceSet& into);

} // namespace ResourceCompiler
