#pragma once

#include "ACAPinc.h"

#include <string>
#include <vector>

namespace Model {

// A hotlink node: the project's link to a module file, which its instances place.
struct HotlinkNode {
    API_Guid guid = {};
    API_HotlinkTypeID type = APIHotlink_Module;
    API_HotlinkSourceTypeID sourceType = APIHotlinkSource_File;
    std::string file;
    GS::UniString name;
};

// The project's hotlink nodes in creation order, and the module files saved from it.
struct Hotlinks {
    std::vector<HotlinkNode> nodes;
    std::vector<std::string> moduleFiles;

    const HotlinkNode* Find(const API_Guid& guid) const;
    bool Remove(const API_Guid& guid);
};

} // namespace Model
