#pragma once

#include "RecordCheck.hpp"
#include "MemoData.hpp"
#include "Properties.hpp"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Model {

// One element of the project as the host keeps it: its record (the header inside it), its memo
// and its own property values.
struct StoredElement {
    API_Element record = ZeroedRecord<API_Element>();
    MemoData memo;
    double zoneArea = 0.0; // a zone's area (outline less holes), computed by the host
    PropertyValues properties;

    const API_Elem_Head& Head() const { return record.header; }
    const API_Guid& Guid() const { return record.header.guid; }
    API_ElemTypeID Type() const { return record.header.type.typeID; }
    bool operator==(const StoredElement& other) const;
};

// The elements of the project by identifier, in creation order.
class ElementStore {
public:
    // False when an element with that identifier exists already.
    bool Add(const StoredElement& element);
    // False when there is no such element.
    bool Replace(const StoredElement& element);
    bool Remove(const API_Guid& guid);
    // Removes every element of the set that exists, in one pass.
    void RemoveAll(const std::unordered_set<API_Guid>& guids);
    const StoredElement* Find(const API_Guid& guid) const;
    StoredElement* Find(const API_Guid& guid);
    bool Contains(const API_Guid& guid) const { return Find(guid) != nullptr; }
    // Identifiers in creation order.
    const std::vector<API_Guid>& Ids() const { return order; }
    std::size_t Size() const { return order.size(); }
    void Clear();

private:
    std::vector<API_Guid> order;
    std::unordered_map<API_Guid, StoredElement> elements;
};

} // namespace Model
