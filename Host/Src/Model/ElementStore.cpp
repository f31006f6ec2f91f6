/*
 * Keeps elements in a hash map for look-up and their identifiers in a vector for creation order.
 * Each change to the set of elements must reach both, or Ids() would name elements that Find does
 * not return.
 */
#include "ElementStore.hpp"

#include <algorithm>
#include <cstring>

namespace Model {

bool StoredElement::operator==(const StoredElement& other) const {
    return std::memcmp(&record, &other.record, sizeof(API_Element)) == 0 && memo == other.memo &&
           SameValues(properties, other.properties);
}

bool ElementStore::Add(const StoredElement& element) {
    // emplace leaves an existing element alone, and the order grows only after a real insertion,
    // so no identifier is listed twice.
    if (!elements.emplace(element.Guid(), element).second)
        return false;
    order.push_back(element.Guid());
    return true;
}

bool ElementStore::Replace(const StoredElement& element) {
    auto it = elements.find(element.Guid());
    if (it == elements.end())
        return false;
    // The identifier is unchanged, so the element keeps its place in the order.
    it->second = element;
    return true;
}

bool ElementStore::Remove(const API_Guid& guid) {
    if (elements.erase(guid) == 0)
        return false;
    order.erase(std::remove(order.begin(), order.end(), guid), order.end());
    return true;
}

void ElementStore::RemoveAll(const std::unordered_set<API_Guid>& guids) {
    for (const API_Guid& guid : guids)
        elements.erase(guid);
    order.erase(
        std::remove_if(order.begin(), order.end(), [&](const API_Guid& g) { return guids.count(g) > 0; }),
        order.end());
}

const StoredElement* ElementStore::Find(const API_Guid& guid) const {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second;
}

// The pointer holds until the element is erased. Its identifier must not be changed through it,
// being the map's key.
StoredElement* ElementStore::Find(const API_Guid& guid) {
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second;
}

void ElementStore::Clear() {
    order.clear();
    elements.clear();
}

} // namespace Model
