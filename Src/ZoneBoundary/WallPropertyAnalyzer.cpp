#include "ZoneBoundary/WallPropertyAnalyzer.hpp"

#include "Core/Logger.hpp"

#include "ACAPinc.h"

namespace {

const char* const kTag = "WallPropertyAnalyzer";

// Set with a null positionDefinition, this means the search ran and found nothing; later calls
// then return false without searching again.
bool positionSearched = false;
API_Guid positionDefinition = APINULLGuid;

} // namespace

bool WallPropertyAnalyzer::IsExteriorWall(const API_Guid& wall) {
    if (!positionSearched) {
        GS::Array<API_PropertyDefinition> definitions;
        GSErrCode err =
            ACAPI_Element_GetPropertyDefinitions(wall, API_PropertyDefinitionFilter_BuiltIn, definitions);
        if (err != NoError) {
            Logger::Debug(kTag, GS::UniString::Printf(
                                    GS::UniString("Failed to get built-in property definitions: %d"), err));
            return false;
        }
        positionSearched = true;
        Logger::Debug(kTag,
                      GS::UniString::Printf(GS::UniString("Searching %d built-in properties for Position"),
                                            static_cast<int>(definitions.GetSize())));
        bool found = false;
        for (const API_PropertyDefinition& definition : definitions) {
            if (definition.name == "Position") {
                positionDefinition = definition.guid;
                found = true;
                Logger::Debug(kTag, "Found Position property, caching GUID");
                break;
            }
        }
        if (!found)
            Logger::Debug(kTag, "Position property not found in built-in properties");
    }
    if (positionDefinition == APINULLGuid)
        return false;
    API_Property property {};
    GSErrCode err = ACAPI_Element_GetPropertyValue(wall, positionDefinition, property);
    if (err != NoError || property.status != API_Property_HasValue) {
        Logger::Debug(kTag, GS::UniString::Printf(
                                GS::UniString("Failed to get Position property value: err=%d, status=%d"),
                                err, static_cast<int>(property.status)));
        return false;
    }
    GS::UniString text;
    if (ACAPI_Property_GetPropertyValueString(property, &text) != NoError) {
        Logger::Debug(kTag, "Failed to convert Position property to string");
        return false;
    }
    text.SetToLowerCase();
    return text.Contains(GS::UniString("exterior")) || text.Contains(GS::UniString("external"));
}
