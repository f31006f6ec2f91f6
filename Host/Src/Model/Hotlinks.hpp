#pragma once

#include "ACAPinc.h"

#include <string>
#include <vector>

namespace Model {

// A hotlink node: the project's link to a module file, which its instances place.
struct HotlinkNode {
    API_Guid guid = {};
    API_HotlinkTypeID type = APIHotlink_Module;
    API_HotlinkSourceTypeID sourceType = APIHotlink_LocalFile;
    API_HotlinkStoryRangeID storyRange = APIHotlink_SingleStory;
    std::string file;
    GS::UniString name;
};

// The project's hotlink nodes in creation order.
struct Hotlinks {
    std::vector<HotlinkNode> nodes;

    const HotlinkNode* Find(const API_Guid& guid) const;
    bool Remove(const API_Guid& guid);
};

} // namespace Model
