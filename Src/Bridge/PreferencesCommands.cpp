#include "Bridge/PreferencesCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/Logger.hpp"

#include "ACAPinc.h"

namespace JSCommands {

namespace {

const char* const kTag = "PreferencesCommands";

// The page's length unit codes: the host's units in the page's order. Codes 0 to 8 have names; the
// host's kilometre and yard follow as 9 and 10 and, like any other unit, read as "unknown".
const API_LengthTypeID kPageUnitOrder[] = {
    API_LengthTypeID::Millimeter, API_LengthTypeID::Centimeter,   API_LengthTypeID::Meter,
    API_LengthTypeID::Decimeter,  API_LengthTypeID::DecInch,      API_LengthTypeID::FracInch,
    API_LengthTypeID::DecFoot,    API_LengthTypeID::FootFracInch, API_LengthTypeID::FootDecInch,
    API_LengthTypeID::KiloMeter,  API_LengthTypeID::Yard,
};
constexpr Int32 kPageUnitCount = static_cast<Int32>(sizeof kPageUnitOrder / sizeof kPageUnitOrder[0]);

// The page's code of a host unit; a unit the host does not name gets the code after the last.
Int32 PageUnitCode(API_LengthTypeID unit) {
    for (Int32 code = 0; code < kPageUnitCount; ++code)
        if (kPageUnitOrder[code] == unit)
            return code;
    return kPageUnitCount;
}

// Names of the length unit codes 0 to 8.
const char* const kLengthUnitNames[] = {
    "millimeter",          "centimeter",      "meter",        "decimeter",
    "decimal inch",        "fractional inch", "decimal foot", "feet & fractional inch",
    "feet & decimal inch",
};
// Computed from the table, so the range check in LengthUnitName follows when a name is added.
constexpr Int32 kLengthUnitCount = static_cast<Int32>(sizeof kLengthUnitNames / sizeof kLengthUnitNames[0]);

const char* LengthUnitName(Int32 code) {
    // Both ends are checked before the table is indexed: 8 gives "feet & decimal inch", while 9
    // and -1 give "unknown".
    return code >= 0 && code < kLengthUnitCount ? kLengthUnitNames[code] : "unknown";
}

// The page's codes up to the decimetre's are the metric units.
bool IsMetric(Int32 code) {
    return code <= PageUnitCode(API_LengthTypeID::Decimeter);
}

} // namespace

GS::Ref<JS::Base> PreferencesCommands::GetWorkingUnits(GS::Ref<JS::Base>) {
    Logger::Debug(kTag, "GetWorkingUnits called");
    API_WorkingUnitPrefs unitPrefs = {};
    GSErrCode err = ACAPI_ProjectSetting_GetPreferences(&unitPrefs, APIPrefs_WorkingUnitsID);
    if (err != NoError) {
        Logger::Error(kTag,
                      GS::UniString::Printf(
                          GS::UniString("Failed to get working unit preferences. Error code: %d"), err));
        return JSCommandWrapper::CreateErrorObject(
            GS::UniString("Failed to retrieve working unit preferences"));
    }

    const Int32 code = PageUnitCode(unitPrefs.lengthUnit);
    const char* name = LengthUnitName(code);
    bool metric = IsMetric(code);
    Logger::Debug(
        kTag, GS::UniString::Printf(
                  GS::UniString("Working units: %s (isMetric: %s, lengthDecimals: %d, roundInch: %d)"), name,
                  metric ? "true" : "false", int(unitPrefs.lenDecimals), int(unitPrefs.roundInch)));

    auto* units = new JS::Object();
    units->AddItem(GS::UniString("isMetric"), new JS::Value(metric ? 1 : 0));
    units->AddItem(GS::UniString("lengthUnit"), new JS::Value(GS::UniString(name)));
    units->AddItem(GS::UniString("lengthUnitCode"), new JS::Value(static_cast<int>(code)));
    units->AddItem(GS::UniString("lengthDecimals"),
                   new JS::Value(static_cast<int>(unitPrefs.lenDecimals)));
    units->AddItem(GS::UniString("roundInch"), new JS::Value(static_cast<int>(unitPrefs.roundInch)));
    return GS::Ref<JS::Base>(units);
}

} // namespace JSCommands
