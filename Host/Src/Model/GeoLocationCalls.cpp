/*
 * Answers the location query by copying the current project's setting into the caller's struct,
 * once HostCalls::Enter admits the call.
 */
#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Project.hpp"

GSErrCode ACAPI_GeoLocation_GetGeoLocation(API_GeoLocation* geoLocation) {
    if (geoLocation == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = HostCalls::Enter("ACAPI_GeoLocation_GetGeoLocation"))
        return err;
    *geoLocation = Model::TheProject().geoLocation;
    return NoError;
}
