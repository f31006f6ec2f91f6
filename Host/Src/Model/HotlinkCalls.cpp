#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

GSErrCode ACAPI_Hotlink_GetHotlinkNodes(API_HotlinkTypeID, GS::Array<API_Guid>* nodeGuids) {
    if (nodeGuids == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Hotlink_GetHotlinkNodes"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Hotlink_GetHotlinkNode(API_HotlinkNode* node) {
    if (node == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Hotlink_GetHotlinkNode"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Hotlink_GetHotlinkStoryInfo(API_HotlinkNode* node) {
    if (node == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Hotlink_GetHotlinkStoryInfo"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Hotlink_CreateHotlinkNode(API_HotlinkNode* node) {
    if (node == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Hotlink_CreateHotlinkNode"))
        return err;
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Hotlink_DeleteHotlinkNode(const API_Guid* nodeGuid) {
    if (nodeGuid == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_Hotlink_DeleteHotlinkNode"))
        return err;
    return APIERR_NOTSUPPORTED;
}
