#pragma once

#include "RS.hpp"
#include "UniString.hpp"

#include <string>
#include <vector>

// The dialog resources of a resource module, as the dialog library builds panels from them.
namespace DialogResources {

struct ItemResource {
    std::string kind; // "Button", "LeftText", "Browser"
    short left = 0;
    short top = 0;
    short width = 0;
    short height = 0;
    GS::UniString text;
};

struct DialogResource {
    GS::UniString title;
    short width = 0;
    short height = 0;
    bool growable = false;
    std::vector<ItemResource> items; // item 1 first
};

// The dialog `resId` of the module; false when there is none.
bool Find(GSResModule module, GSResID resId, DialogResource* dialog);

} // namespace DialogResources
