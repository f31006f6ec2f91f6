/*
 * Reads host preferences into a caller's record, with a type code selecting which preferences are
 * wanted.
 */
#pragma once

#include "Definitions.hpp"

enum API_PrefsTypeID {
    APIPrefs_WorkingUnitsID = 0,
};

// Length units of the working-unit preferences, by code.
enum API_LengthTypeID : Int32 {
    API_MM = 0,
    API_CM = 1,
    API_M = 2,
    API_DM = 3,
    API_DecInch = 4,
    API_FracInch = 5,
    API_DecFoot = 6,
    API_FootFracInch = 7,
    API_FootDecInch = 8,
};

struct API_WorkingUnitPrefs {
    API_LengthTypeID lengthUnit = API_MM;
    short lengthDecimals = 0;
    short roundInch = 0;
};

// `data` is untyped, so the compiler cannot check that the record matches `prefsType`.
GSErrCode ACAPI_ProjectSetting_GetPreferences(void* data, API_PrefsTypeID prefsType);
