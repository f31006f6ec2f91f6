/*
 * Looks up nodes by guid with a linear scan. The pointer Find answers points into the vector, so
 * adding or removing a node can leave it dangling.
 */
#include "Hotlinks.hpp"

#include <algorithm>

namespace Model {

const HotlinkNode* Hotlinks::Find(const API_Guid& guid) const {
    auto it =
        std::find_if(nodes.begin(), nodes.end(), [&](const HotlinkNode& node) { return node.guid == guid; });
    return it == nodes.end() ? nullptr : &*it;
}

bool Hotlinks::Remove(const API_Guid& guid) {
    auto it =
        std::find_if(nodes.begin(), nodes.end(), [&](const HotlinkNode& node) { return node.guid == guid; });
    if (it == nodes.end())
        return false;
    nodes.erase(it);
    return true;
}

} // namespace Model
