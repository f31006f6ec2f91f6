/*
 * Copies the project's working units into the caller's untyped buffer, which must hold an
 * API_WorkingUnitPrefs since the cast cannot check it; other kinds are refused.
 */
#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Project.hpp"

GSErrCode ACAPI_ProjectSetting_GetPreferences(void* data, API_PrefsTypeID prefsType) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectSetting_GetPreferences"))
        return err;
    if (data == nullptr)
        return APIERR_BADPARS;
    switch (prefsType) {
    case APIPrefs_WorkingUnitsID:
        *static_cast<API_WorkingUnitPrefs*>(data) = Model::TheProject().workingUnits;
        return NoError;
    default:
        return APIERR_BADPARS;
    }
}
