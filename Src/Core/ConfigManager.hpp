#pragma once

#include "UniString.hpp"

// The built-in configuration of the web application.
class ConfigManager {
public:
    // The production base address: HTTPS, ending with "/".
    static GS::UniString GetProductionUrl();
    // The page's address under the base address, with exactly one "/" between them when the base
    // does not end with one.
    static GS::UniString JoinUrl(const GS::UniString& base, const GS::UniString& page);
};
