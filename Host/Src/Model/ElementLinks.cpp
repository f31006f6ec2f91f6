#include "ElementLinks.hpp"

#include "Project.hpp"

#include <algorithm>
#include <set>

namespace Model {

namespace {

const std::pair<UInt32, const char*> kOperations[] = {
    {APISolid_Subtraction, "subtraction"},
    {APISolid_Intersection, "intersection"},
    {APISolid_Union, "union"},
};

bool Holds(const std::vector<API_Guid>& list, const API_Guid& guid) {
    return std::find(list.begin(), list.end(), guid) != list.end();
}

} // namespace

void ElementLinks::Merge(const std::vector<API_Guid>& elements) {
    std::vector<API_Guid> merged;
    std::vector<std::vector<API_Guid>> kept;
    for (auto& merge : merges) {
        bool joins =
            std::any_of(merge.begin(), merge.end(), [&](const API_Guid& g) { return Holds(elements, g); });
        if (!joins) {
            kept.push_back(std::move(merge));
            continue;
        }
        merged.insert(merged.end(), merge.begin(), merge.end());
    }
    for (const API_Guid& guid : elements)
        if (!Holds(merged, guid))
            merged.push_back(guid);
    if (merged.size() >= 2)
        kept.push_back(std::move(merged));
    merges = std::move(kept);
}

bool ElementLinks::Linked(const API_Guid& target, const API_Guid& operatorElem) const {
    return std::any_of(solidLinks.begin(), solidLinks.end(), [&](const SolidLink& link) {
        return link.target == target && link.operatorElem == operatorElem;
    });
}

void ElementLinks::Remove(const std::unordered_set<API_Guid>& guids) {
    auto removed = [&guids](const API_Guid& g) { return guids.count(g) > 0; };
    for (auto& merge : merges)
        merge.erase(std::remove_if(merge.begin(), merge.end(), removed), merge.end());
    merges.erase(std::remove_if(merges.begin(), merges.end(), [](const auto& m) { return m.size() < 2; }),
                 merges.end());
    solidLinks.erase(std::remove_if(solidLinks.begin(), solidLinks.end(),
                                    [&](const SolidLink& link) {
                                        return removed(link.target) || removed(link.operatorElem);
                                    }),
                     solidLinks.end());
}

std::unordered_set<API_Guid> ElementsWithOtherLinks(const ElementLinks& before, const ElementLinks& after) {
    std::unordered_set<API_Guid> touched;
    auto mergesOnlyIn = [&touched](const ElementLinks& one, const ElementLinks& other) {
        for (const auto& merge : one.merges)
            if (std::find(other.merges.begin(), other.merges.end(), merge) == other.merges.end())
                touched.insert(merge.begin(), merge.end());
    };
    auto linksOnlyIn = [&touched](const ElementLinks& one, const ElementLinks& other) {
        for (const SolidLink& link : one.solidLinks)
            if (std::find(other.solidLinks.begin(), other.solidLinks.end(), link) == other.solidLinks.end())
                touched.insert(link.target);
    };
    mergesOnlyIn(before, after);
    mergesOnlyIn(after, before);
    linksOnlyIn(before, after);
    linksOnlyIn(after, before);
    return touched;
}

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
    if (links.Linked(link.target, link.operatorElem)) {
        *why = "the target is linked to that operator already";
        return APIERR_LINKEXIST;
    }
    return NoError;
}

std::string SolidOperationName(UInt32 operation) {
    for (const auto& [code, name] : kOperations)
        if (code == operation)
            return name;
    return std::string();
}

bool SolidOperationByName(const std::string& name, UInt32* operation) {
    for (const auto& [code, known] : kOperations)
        if (name == known) {
            *operation = code;
            return true;
        }
    return false;
}

} // namespace Model
