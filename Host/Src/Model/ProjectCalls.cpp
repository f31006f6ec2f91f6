#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo* projectInfo) {
    if (projectInfo == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectOperation_Project"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProjectOperation_SaveAsModuleFile(const IO::Location* file, const GS::Array<API_Elem_Head>&) {
    if (file == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectOperation_SaveAsModuleFile"))
        return err;
    return APIERR_NOTSUPPORTED;
}
