/*
 * Merges the listed elements in the project's links once each identifier, the undo scope and
 * CheckMerge have passed, so a refused call leaves the links unchanged.
 */
#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"

GSErrCode ACAPI_Element_Merge_Elements(const GS::Array<API_Guid>& elemGuids) {
    constexpr const char* kCall = "ACAPI_Element_Merge_Elements";
    if (GSErrCode err = HostCalls::Enter(kCall))
        return err;
    std::vector<API_Guid> guids;
    for (UIndex i = 0; i < elemGuids.GetSize(); ++i) {
        if (GSErrCode err = HostCalls::KeyFault(kCall, Model::GuidText(elemGuids[i])))
            return err;
        guids.push_back(elemGuids[i]);
    }
    if (GSErrCode err = Model::Journal::RequireUndoScope(kCall))
        return err;
    Model::Project& project = Model::TheProject();
    std::string why;
    if (GSErrCode err = Model::CheckMerge(project.Elements(), guids, &why))
        return Model::Journal::Refuse(kCall, err, why);
    // The links belong to the undoable part, so rolling back the command takes the merge back too.
    project.undoable.links.Merge(guids);
    return NoError;
}
