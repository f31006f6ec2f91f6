/*
 * Answers the page's question about the project's length units. It reads the working-unit
 * preferences from the host, derives a readable name and a metric flag from the numeric unit code,
 * and returns both with the raw numbers in a script object.
 */
#include "Bridge/PreferencesCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/Logger.hpp"

#include "ACAPinc.h"

namespace JSCommands {

namespace {

const char* const kTag = "PreferencesCommands";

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

// Codes up to decimetre count as metric, in a signed comparison: codes below 0 do too.
bool IsMetric(Int32 code) {
    // This relies on the metric units having lower codes than the inch and foot units, as in the
    // order of the names above.
    return code <= static_cast<Int32>(API_DM);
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
        // The object form of the error matches the success path, so the page receives a script
        // object in both cases.
        return JSCommandWrapper::CreateErrorObject(
            GS::UniString("Failed to retrieve working unit preferences"));
    }

    auto code = static_cast<Int32>(unitPrefs.lengthUnit);
    const char* name = LengthUnitName(code);
    bool metric = IsMetric(code);
    Logger::Debug(
        kTag, GS::UniString::Printf(
                  GS::UniString("Working units: %s (isMetric: %s, lengthDecimals: %d, roundInch: %d)"), name,
                  metric ? "true" : "false", int(unitPrefs.lengthDecimals), int(unitPrefs.roundInch)));

    auto* units = new JS::Object();
    // Sent as the number 1 or 0, in the same way as the success flag of CreateErrorObject.
    units->AddItem(GS::UniString("isMetric"), new JS::Value(metric ? 1 : 0));
    units->AddItem(GS::UniString("lengthUnit"), new JS::Value(GS::UniString(name)));
    units->AddItem(GS::UniString("lengthUnitCode"), new JS::Value(static_cast<int>(code)));
    units->AddItem(GS::UniString("lengthDecimals"),
                   new JS::Value(static_cast<int>(unitPrefs.lengthDecimals)));
    units->AddItem(GS::UniString("roundInch"), new JS::Value(static_cast<int>(unitPrefs.roundInch)));
    return GS::Ref<JS::Base>(units);
}

} // namespace JSCommands
