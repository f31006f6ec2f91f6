#pragma once

#include "ACAPinc.h"

#include <unordered_map>
#include <vector>

namespace Model {

// One element of the project as the host keeps it. The header is what every element has; the
// type-specific record and the memo join it here as the model grows.
struct StoredElement {
    API_Elem_Head head;
};

// The elements of the project by identifier, in creation order. Every change goes through Add,
// Replace and Remove, so an undoable command can journal them.
class ElementStore {
public:
    // False when an element with that identifier exists already.
    bool Add(const StoredElement& element);
    // False when there is no such element.
    bool Replace(const StoredElement& element);
    bool Remove(const API_Guid& guid);
    const StoredElement* Find(const API_Guid& guid) const;
    bool Contains(const API_Guid& guid) const { return Find(guid) != nullptr; }
    const std::vector<API_Guid>& Ids() const { return order; }
    std::size_t Size() const { return order.size(); }
    void Clear();

private:
    std::vector<API_Guid> order;
    std::unordered_map<API_Guid, StoredElement> elements;
};

} // namespace Model
