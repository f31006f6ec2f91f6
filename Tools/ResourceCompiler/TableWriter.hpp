#pragma once

#include "ResourceModel.hpp"

#include <string>
#include <string_view>

namespace ResourceCompiler {

// The C++ source that defines TavroAddOnResourceTable (Host/DevKit/ResourceTable.h) with `set`.
std::string WriteResourceTable(const ResourceSet& set);

// `text` as a C++ string literal: printable ASCII as it is, everything else as octal escapes.
std::string CppStringLiteral(std::string_view text);

} // namespace ResourceCompiler
