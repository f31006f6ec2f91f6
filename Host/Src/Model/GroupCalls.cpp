#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Project.hpp"

namespace {

// A group's identifier: its first member's with the first word turned ('GRUP'), so that it stays
// with the group as long as that member does and is no element's identifier.
API_Guid GroupIdOf(const std::vector<API_Guid>& members) {
    API_Guid id = members.front();
    id.data1 ^= 0x47525550;
    return id;
}

} // namespace

GSErrCode GetElementGroup(const API_Guid& elemGuid, API_Guid* groupGuid) {
    if (GSErrCode err = HostCalls::Enter("GetElementGroup", Model::GuidText(elemGuid)))
        return err;
    if (groupGuid == nullptr)
        return APIERR_BADPARS;
    const Model::Project& project = Model::TheProject();
    if (!project.Elements().Contains(elemGuid))
        return APIERR_BADID;
    *groupGuid = APINULLGuid;
    for (const auto& members : project.undoable.groups)
        for (const API_Guid& member : members)
            if (member == elemGuid) {
                *groupGuid = GroupIdOf(members);
                return NoError;
            }
    return NoError;
}

GSErrCode GetGroupedElements(const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids) {
    if (GSErrCode err = HostCalls::Enter("GetGroupedElements", Model::GuidText(groupGuid)))
        return err;
    if (elemGuids == nullptr)
        return APIERR_BADPARS;
    for (const auto& members : Model::TheProject().undoable.groups)
        if (!members.empty() && GroupIdOf(members) == groupGuid) {
            elemGuids->Clear();
            for (const API_Guid& member : members)
                elemGuids->Push(member);
            return NoError;
        }
    return APIERR_BADID;
}
