#include "ElementLinks.hpp"

#include "Project.hpp"

#include <algorithm>
#include <unordered_map>

namespace Model {

namespace {

const std::pair<UInt32, const char*> kOperations[] = {
    {APISolid_Substract, "subtraction"},
    {APISolid_SubstUp, "subtractionUpwards"},
    {APISolid_SubstDown, "subtractionDownwards"},
    {APISolid_Intersect, "intersection"},
    {APISolid_Add, "addition"},
};

} // namespace

// Joins the elements with every merge that shares a member with them. With {A,B}, {C,D} and {E,F},
// merging B, C and G leaves {E,F} and {A,B,C,D,G}.
void ElementLinks::Merge(const std::vector<API_Guid>& elements) {
    const std::unordered_set<API_Guid> joining(elements.begin(), elements.end());
    std::vector<API_Guid> merged;
    std::unordered_set<API_Guid> inMerged;
    std::vector<std::vector<API_Guid>> kept;
    for (auto& merge : merges) {
        bool joins =
            std::any_of(merge.begin(), merge.end(), [&](const API_Guid& g) { return joining.count(g) > 0; });
        if (!joins) {
            kept.push_back(std::move(merge));
            continue;
        }
        merged.insert(merged.end(), merge.begin(), merge.end());
        inMerged.insert(merge.begin(), merge.end());
    }
    // Members already brought in by an old merge, and repeats in the input, are skipped here.
    for (const API_Guid& guid : elements)
        if (inMerged.insert(guid).second)
            merged.push_back(guid);
    // A lone element that was in no merge, or one element given twice, makes no merge.
    if (merged.size() >= 2)
        kept.push_back(std::move(merged));
    merges = std::move(kept);
}

// The pointer leads into the vector, so it holds only until links are added or removed.
const SolidLink* ElementLinks::LinkOf(const API_Guid& target, const API_Guid& operatorElem) const {
    auto byTarget = linkIndex.find(target);
    if (byTarget == linkIndex.end())
        return nullptr;
    auto found = byTarget->second.find(operatorElem);
    return found == byTarget->second.end() ? nullptr : &solidLinks[found->second];
}

void ElementLinks::AddSolidLink(const SolidLink& link) {
    // The size before the push is the new link's position: 0 for the first. The pair must not be
    // linked yet, or the index would lose sight of the older entry.
    linkIndex[link.target][link.operatorElem] = solidLinks.size();
    solidLinks.push_back(link);
}

void ElementLinks::Remove(const std::unordered_set<API_Guid>& guids) {
    auto removed = [&guids](const API_Guid& g) { return guids.count(g) > 0; };
    for (auto& merge : merges)
        merge.erase(std::remove_if(merge.begin(), merge.end(), removed), merge.end());
    // A merge needs two members: {A,B,C} without C stays as {A,B}, but without B and C it goes.
    merges.erase(std::remove_if(merges.begin(), merges.end(), [](const auto& m) { return m.size() < 2; }),
                 merges.end());
    // Removal shifts the positions of later links, so the list and its index are rebuilt together,
    // in the old order. The clear gives the moved-from vector a definite empty state.
    std::vector<SolidLink> links = std::move(solidLinks);
    solidLinks.clear();
    linkIndex.clear();
    // Losing either end ends the link.
    for (const SolidLink& link : links)
        if (!removed(link.target) && !removed(link.operatorElem))
            AddSolidLink(link);
}

std::unordered_set<API_Guid> ElementsWithOtherLinks(const ElementLinks& before, const ElementLinks& after) {
    std::unordered_set<API_Guid> touched;
    // Merges are disjoint: a merge's first member finds the only merge of the other that can equal it.
    auto mergesOnlyIn = [&touched](const ElementLinks& one, const ElementLinks& other) {
        std::unordered_map<API_Guid, const std::vector<API_Guid>*> byFirst;
        for (const auto& merge : other.Merges())
            byFirst[merge.front()] = &merge;
        // Lists are compared in order, so the same members in another order count as a difference.
        // Taking the front relies on merges not being empty.
        for (const auto& merge : one.Merges()) {
            auto same = byFirst.find(merge.front());
            if (same == byFirst.end() || *same->second != merge)
                touched.insert(merge.begin(), merge.end());
        }
    };
    auto linksOnlyIn = [&touched](const ElementLinks& one, const ElementLinks& other) {
        for (const SolidLink& link : one.SolidLinks()) {
            const SolidLink* same = other.LinkOf(link.target, link.operatorElem);
            // Only the target is reported, also when just the link's other data differ.
            if (same == nullptr || !(*same == link))
                touched.insert(link.target);
        }
    };
    // Each pass sees only what its first argument has, so both directions are needed. When {A,B}
    // becomes {A,B,C}, the first pass reports A and B and the second adds C.
    mergesOnlyIn(before, after);
    mergesOnlyIn(after, before);
    linksOnlyIn(before, after);
    linksOnlyIn(after, before);
    return touched;
}

// A single existing element passes; Merge then adds no new merge for it. The reason is written
// only on refusal, and `why` must not be null.
GSErrCode CheckMerge(const ElementStore& elements, const std::vector<API_Guid>& guids, std::string* why) {
    if (guids.empty()) {
        *why = "no elements to merge";
        return APIERR_BADPARS;
    }
    for (const API_Guid& guid : guids)
        if (!elements.Contains(guid)) {
            *why = "element " + GuidText(guid) + " does not exist";
            return APIERR_BADID;
        }
    return NoError;
}

GSErrCode CheckSolidLink(const ElementStore& elements, const ElementLinks& links, const SolidLink& link,
                         std::string* why) {
    if (SolidOperationName(link.operation).empty()) {
        *why = "unknown solid operation " + std::to_string(link.operation);
        return APIERR_BADPARS;
    }
    for (const API_Guid& guid : {link.target, link.operatorElem})
        if (!elements.Contains(guid)) {
            *why = "element " + GuidText(guid) + " does not exist";
            return APIERR_BADID;
        }
    if (link.target == link.operatorElem) {
        *why = "an element cannot operate on itself";
        return APIERR_BADPARS;
    }
    // Direction matters: A operated on by B does not block B operated on by A.
    if (links.LinkOf(link.target, link.operatorElem) != nullptr) {
        *why = "the target is linked to that operator already";
        return APIERR_LINKEXIST;
    }
    return NoError;
}

std::string SolidOperationName(UInt32 operation) {
    for (const auto& [code, name] : kOperations)
        if (code == operation)
            return name;
    // The empty name marks an unknown code, which CheckSolidLink relies on.
    return std::string();
}

// Names must match exactly; for an unknown one the caller's value stays untouched.
bool SolidOperationByName(const std::string& name, UInt32* operation) {
    for (const auto& [code, known] : kOperations)
        if (name == known) {
            *operation = code;
            return true;
        }
    return false;
}

} // namespace Model
