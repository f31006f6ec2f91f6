#pragma once

#include "Definitions.hpp"

enum API_PrefsTypeID {
    APIPrefs_WorkingUnitsID = 0,
};

// Length units of the working-unit preferences.
enum class API_LengthTypeID {
    Meter,
    Decimeter,
    Centimeter,
    Millimeter,
    FootFracInch,
    FootDecInch,
    DecFoot,
    FracInch,
    DecInch,
    KiloMeter,
    Yard,
};

// The working units. The types of the area, volume and angle units are not the add-on's concern.
struct API_WorkingUnitPrefs {
    API_LengthTypeID lengthUnit;
    Int32 areaUnit;
    Int32 volumeUnit;
    Int32 angleUnit;
    short roundInch;
    short lenDecimals;
    short areaDecimals;
    short volumeDecimals;
    short angleDecimals;
    short angleAccuracy;
};

// `data` is untyped, so the compiler cannot check that the record matches `prefsType`.
GSErrCode ACAPI_ProjectSetting_GetPreferences(void* data, API_PrefsTypeID prefsType);
