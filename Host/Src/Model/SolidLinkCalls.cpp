#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"

GSErrCode ACAPI_Element_SolidLink_Create(API_Guid targetGuid, API_Guid operatorGuid,
                                         API_SolidOperationID operation, GSFlags linkFlags) {
    constexpr const char* kCall = "ACAPI_Element_SolidLink_Create";
    if (GSErrCode err = HostCalls::Enter(kCall, Model::GuidText(targetGuid)))
        return err;
    if (GSErrCode err = HostCalls::KeyFault(kCall, Model::GuidText(operatorGuid)))
        return err;
    if (GSErrCode err = Model::Journal::RequireUndoScope(kCall))
        return err;
    Model::Project& project = Model::TheProject();
    Model::SolidLink link{targetGuid, operatorGuid, operation, linkFlags};
    std::string why;
    if (GSErrCode err = Model::CheckSolidLink(project.Elements(), project.undoable.links, link, &why))
        return Model::Journal::Refuse(kCall, err, why);
    project.undoable.links.AddSolidLink(link);
    return NoError;
}
