#pragma once

#include <string>

// RapidJSON as it ships, for the readers' benchmark: built in a translation unit of its own,
// without the add-on's checks that throw (Data/JsonAssert.hpp).
namespace StockRapidJson {

// Parses the text into a DOM with the default flags and drops it; false on a parse error.
bool Parse(const std::string& text);

} // namespace StockRapidJson
