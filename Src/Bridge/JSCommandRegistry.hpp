#pragma once

#include "DGBrowser.hpp"

// The page's ACAPI object: one function per page command, each run through JSCommandWrapper.
class JSCommandRegistry {
public:
    // Builds the object and registers it with the browser.
    static void RegisterAllCommands(DG::Browser& browser);
};
