#pragma once

#include "Data/BuildingRecords.hpp"
#include "Data/JsonText.hpp"
#include "Data/PlanRecords.hpp"
#include "Data/SpaceRecords.hpp"

// Readers of the page's plan, building and zone texts. Element readers take a JSON value of a
// document the caller owns and a record that starts at its defaults; they append to the
// record's arrays and return true when they took the value. Whole-text readers fill an error
// text when they fail. Nothing here throws on bad input.
class PlanTemplateParser {
public:
    // Field readers: the object is a JSON object. A member of another kind logs a warning and
    // leaves out unchanged (false); a missing member is false when required, else true.
    static bool GetBoolField(const rapidjson::Value& object, const char* name, bool& out, bool required);
    static bool GetNumberField(const rapidjson::Value& object, const char* name, double& out, bool required);
    static bool GetIntField(const rapidjson::Value& object, const char* name, Int32& out, bool required);
    static bool GetStringField(const rapidjson::Value& object, const char* name, GS::UniString& out,
                               bool required);

    // Geometry.
    static bool ParsePoint3D(const rapidjson::Value& value, TavroPoint3D& point);
    static bool ParsePolyline(const rapidjson::Value& value, TavroPolyline& polyline);
    static bool ParsePolygon(const rapidjson::Value& value, TavroPolygon& polygon);
    static bool ParseLineSegment(const rapidjson::Value& value, TavroPolyline& segment);
    static bool ParseMultiPolygon(const rapidjson::Value& value, TavroMultiPolygon& multiPolygon);
    static bool ParseMesh(const rapidjson::Value& value, TavroMesh& mesh);
    static bool ParseTransform(const rapidjson::Value& value, TavroTransform& transform);
    static bool ParseWallGuideGeometry(const rapidjson::Value& value, WallGuideGeometry& geometry);
    static bool ParseBoundsWallGuideSegment(const rapidjson::Value& value, BoundsWallGuideSegment& segment);
    static bool ParseWallGuides(const rapidjson::Value& value, WallGuides& wallGuides);

    // Plan templates and their elements.
    static bool ParsePlanTemplate(const GS::UniString& text, PlanTemplate& plan, GS::UniString& error);
    static bool ParsePlanTemplateBody(const rapidjson::Value& value, PlanTemplate& plan);
    static bool ParsePlanContainer(const rapidjson::Value& value, PlanContainer& container);
    static bool ParseSpaceType(const rapidjson::Value& value, SpaceType& spaceType);
    static bool ParseTransition(const rapidjson::Value& value, Transition& transition);
    static bool ParseFurnitureObject(const rapidjson::Value& value, FurnitureObject& object);
    static bool ParseFurnitureTemplate(const rapidjson::Value& value, FurnitureTemplate& furnitureTemplate);

    // Building data. An empty text other than the stories text was not given.
    static bool ParseBuildingData(const GS::UniString& storiesText, const GS::UniString& unitsText,
                                  const GS::UniString& transitionsText, const GS::UniString& furnitureText,
                                  const GS::UniString& furnitureTemplatesText, TavroBuildingData& building,
                                  GS::UniString& error);
    static bool ParseStory(const rapidjson::Value& value, TavroStory& story);
    static bool ParseUnit(const rapidjson::Value& value, TavroUnit& unit);
    static bool ParseFurnitureInstances(const GS::UniString& text, GS::Array<FurnitureObject>& objects,
                                        GS::UniString& error);
    static bool ParseFurnitureTemplates(const GS::UniString& text, GS::Array<FurnitureTemplate>& templates,
                                        GS::UniString& error);

    // Zone data: spaces.json, project.json and units.json. An empty text was not given.
    static bool ParseSpacesData(const GS::UniString& spacesText, const GS::UniString& projectText,
                                const GS::UniString& unitsText, TavroSpaceData& data, GS::UniString& error);
    static bool ParseSpace(const rapidjson::Value& value, TavroSpace& space);
    static bool ParseUnitAsSpace(const rapidjson::Value& value, TavroSpace& space);
    // The story level of a building-story-unit-space identifier; -1 when there is none.
    static Int32 ExtractStoryLevelFromSpaceId(const GS::UniString& id);
};
