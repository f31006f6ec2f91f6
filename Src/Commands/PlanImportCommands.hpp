#pragma once

#include "Data/JsonText.hpp"
#include "Data/PlanTemplateParser.hpp"

#include "ACAPinc.h"
#include "JavascriptEngine.hpp"
#include "Ref.hpp"

namespace JSCommands {

// The page commands that import a unit plan into a room and whole buildings, and the caches
// between their calls. Steps that answer a reply give an empty one when they succeeded, else
// the finished error reply.
class PlanImportCommands {
public:
    // importPlan: {reference?: {x, y}, planTemplate: {...}} into the room at the reference.
    static GS::Ref<JS::Base> ImportPlanFromJSON(GS::Ref<JS::Base> argument);
    // importBuildingFromVariantData: [stories, units, transitions, furniture?, templates?].
    static GS::Ref<JS::Base> ImportBuildingFromVariantData(GS::Ref<JS::Base> argument);
    // importZonesFromSpaces: {files: [{name, content}, ...]}, after the deferred building.
    static GS::Ref<JS::Base> ImportZonesFromSpaces(GS::Ref<JS::Base> argument);
    // importBuildingComplete: {building: [...], zones?: {files: [...]}}.
    static GS::Ref<JS::Base> ImportBuildingComplete(GS::Ref<JS::Base> argument);

    // The point (mm) at which the room search last found a room.
    static void SetCachedReferencePoint(double xMm, double yMm);
    // Empties the reference point and the deferred building; run on project events.
    static void InvalidateCaches();

    // Steps of importPlan.
    static GS::Ref<JS::Base> GetReferencePoint(const rapidjson::Document& document, double& xMm, double& yMm);
    static GS::Ref<JS::Base> ExtractPlanTemplateJson(const rapidjson::Document& document,
                                                     GS::UniString& planText);
    static GS::Ref<JS::Base> FindZoneAtPoint(const API_Coord& point, API_Guid& zoneGuid, bool& noZone);
    static bool TryWallGraphFallback(const API_Coord& point, short floor, GS::Array<API_Guid>& walls);

    // The page's wrappers of the building and zone texts.
    static void ExtractFilesFromArray(const rapidjson::Value& files, GS::UniString& spaces,
                                      GS::UniString& project, GS::UniString& stories, GS::UniString& units);
    static GS::Ref<JS::Base> ValidateFilePresence(const GS::UniString& spaces, GS::UniString& project,
                                                  const GS::UniString& units);
    static bool ParseBuildingArray(const rapidjson::Value& building, TavroBuildingData& data,
                                   GS::UniString& error);
    // The record when the stories text gave at least one story, else null.
    static const TavroBuildingData* ParseStoriesForElevationMapping(const GS::UniString& stories,
                                                                    TavroBuildingData& record);

private:
    static void ResetReferencePoint();
    static void ResetDeferredBuilding();
};

} // namespace JSCommands
