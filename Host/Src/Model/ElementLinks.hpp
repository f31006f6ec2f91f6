#pragma once

#include "ACAPinc.h"
#include "ElementStore.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Model {

// The operator's body applied to the target's (ACAPI_Element_SolidLink_Create).
struct SolidLink {
    API_Guid target {};
    API_Guid operatorElem {};
    UInt32 operation = APISolid_Substract;
    GSFlags flags = 0;

    bool operator==(const SolidLink& other) const = default;
};

// How elements are joined: merges (disjoint sets of two elements at least, in the order they
// were merged) and solid links (in creation order, one per target and operator). Every step is
// linear in the joins, so that large imports stay linear.
class ElementLinks {
public:
    const std::vector<std::vector<API_Guid>>& Merges() const { return merges; }
    const std::vector<SolidLink>& SolidLinks() const { return solidLinks; }

    // Merges the elements: with every merge that holds one of them, into one merge. A merge of
    // a single element changes nothing.
    void Merge(const std::vector<API_Guid>& elements);
    // Adds a merge of elements in no merge yet (a project file's).
    void AddMerge(const std::vector<API_Guid>& elements) { merges.push_back(elements); }
    // The link of the target to the operator (with any operation), or null.
    const SolidLink* LinkOf(const API_Guid& target, const API_Guid& operatorElem) const;
    // Adds a link of a pair that is not linked yet (see CheckSolidLink).
    void AddSolidLink(const SolidLink& link);
    // Removed elements leave their merges (a merge of one element left goes) and their links go.
    void Remove(const std::unordered_set<API_Guid>& guids);

    bool operator==(const ElementLinks& other) const {
        return merges == other.merges && solidLinks == other.solidLinks;
    }

private:
    std::vector<std::vector<API_Guid>> merges;
    std::vector<SolidLink> solidLinks;
    // The place of each link in solidLinks, by target and operator.
    std::unordered_map<API_Guid, std::unordered_map<API_Guid, std::size_t>> linkIndex;
};

// The elements whose joins differ between the two: the members of a merge only one of them has,
// and the target of a link only one of them has (the operator's body does not change).
std::unordered_set<API_Guid> ElementsWithOtherLinks(const ElementLinks& before, const ElementLinks& after);

// Whether the elements can be merged: NoError, or the code and the reason.
GSErrCode CheckMerge(const ElementStore& elements, const std::vector<API_Guid>& guids, std::string* why);
// Whether the link can be made in this model: NoError, or the code and the reason
// (APIERR_LINKEXIST for a second link of the same target and operator).
GSErrCode CheckSolidLink(const ElementStore& elements, const ElementLinks& links, const SolidLink& link,
                         std::string* why);

// The name of a solid operation in files ("subtraction", "subtractionUpwards",
// "subtractionDownwards", "intersection", "addition"); empty for
// another code.
std::string SolidOperationName(UInt32 operation);
// The operation of a name; false for an unknown name.
bool SolidOperationByName(const std::string& name, UInt32* operation);

} // namespace Model
