#pragma once

#include "UniString.hpp"

#include <string>

namespace TavroTest {

// A host string as UTF-8, for comparing and printing in tests.
inline std::string Utf8(const GS::UniString& text) {
    return text.ToCStr(0, MaxUSize, CC_UTF8).Get();
}

} // namespace TavroTest
