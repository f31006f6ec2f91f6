#include "Data/AcceptedRanges.hpp"
#include "Data/PlanTemplateParser.hpp"
#include "Data/ReaderSupport.hpp"

#include <utility>

using namespace ReaderSupport;

namespace {

// Writes error only on failure, naming the text through what and giving the parser's message and
// offset.
bool ReadDocument(const GS::UniString& text, const char* what, JsonTextDocument& doc, GS::UniString& error) {
    JsonParseError parseError;
    if (doc.Parse(text, parseError))
        return true;
    error = GS::UniString::Printf("%s JSON parse error: %T at offset %u", what, parseError.message.ToPrintf(),
                                  parseError.offset);
    return false;
}

// Reads the elements of a list text (list root rule) into fresh records and appends those the
// reader takes; what names the text in the error texts ("Stories", "Units", ...).
template <typename Record, typename Reader>
bool ReadListText(const GS::UniString& text, const char* what, GS::Array<Record>& out, GS::UniString& error,
                  Reader read) {
    // The items found below are part of this document, so it must live until AppendEach has
    // finished.
    JsonTextDocument doc;
    if (!ReadDocument(text, what, doc, error))
        return false;
    const rapidjson::Value* items = JsonText::ListItems(doc.Root());
    // The root is neither an array nor an object with an array under "value", so there is no list
    // to read.
    if (items == nullptr) {
        error = GS::UniString::Printf("%s JSON must be an array or an object with a 'value' array property",
                                      what);
        return false;
    }
    AppendEach(items, out, read);
    return true;
}

// The results of the parsers are ignored: a missing or unreadable member does not reject the story
// or unit. A transform that is not 16 numbers leaves globalTransform as it was, because
// ParseTransform assigns only a complete matrix.
void ReadPlacement(const rapidjson::Value& object, WallGuides& wallGuides,
                   GS::Array<BoundsWallGuideSegment>& segments, TavroTransform& globalTransform) {
    if (const rapidjson::Value* guides = Member(object, "wallGuides"))
        PlanTemplateParser::ParseWallGuides(*guides, wallGuides);
    AppendEach(ArrayMember(object, "boundsWallGuideSegments"), segments,
               PlanTemplateParser::ParseBoundsWallGuideSegment);
    if (const rapidjson::Value* transform = Member(object, "globalTransform"))
        PlanTemplateParser::ParseTransform(*transform, globalTransform);
}

} // namespace

bool PlanTemplateParser::ParseBuildingData(const GS::UniString& storiesText, const GS::UniString& unitsText,
                                           const GS::UniString& transitionsText,
                                           const GS::UniString& furnitureText,
                                           const GS::UniString& furnitureTemplatesText,
                                           TavroBuildingData& building, GS::UniString& error) {
    if (!ReadListText(storiesText, "Stories", building.stories, error, ParseStory))
        return false;
    if (!unitsText.IsEmpty() && !ReadListText(unitsText, "Units", building.units, error, ParseUnit))
        return false;
    if (!transitionsText.IsEmpty() &&
        !ReadListText(transitionsText, "Transitions", building.transitions, error, ParseTransition))
        return false;
    if (!furnitureText.IsEmpty()) {
        GS::UniString furnitureError;
        if (ParseFurnitureInstances(furnitureText, building.furnitureObjects, furnitureError))
            Logger::Info(ParserTag(),
                         GS::UniString::Printf("Parsed %d furniture instances",
                                               static_cast<int>(building.furnitureObjects.GetSize())));
        else
            Warn("Failed to parse furniture instances: " + furnitureError);
    }
    if (!furnitureTemplatesText.IsEmpty()) {
        GS::UniString templatesError;
        if (ParseFurnitureTemplates(furnitureTemplatesText, building.furnitureTemplates, templatesError))
            Logger::Info(ParserTag(),
                         GS::UniString::Printf("Parsed %d furniture templates",
                                               static_cast<int>(building.furnitureTemplates.GetSize())));
        else
            Warn("Failed to parse furniture templates: " + templatesError);
    }
    return AcceptedRanges::CheckBuilding(building, error);
}

// Only a missing or non-string id rejects the story. The other results are ignored, so a field
// that is absent or of the wrong kind keeps the record's default: "height":"2800" logs a warning
// and leaves 3000.0.
bool PlanTemplateParser::ParseStory(const rapidjson::Value& value, TavroStory& story) {
    if (!value.IsObject() || !GetStringField(value, "id", story.id, true))
        return false;
    GetStringField(value, "buildingId", story.buildingId, false);
    GetIntField(value, "level", story.level, false);
    GetNumberField(value, "height", story.height, false);
    GetNumberField(value, "heightOffset", story.heightOffset, false);
    // The result is not checked. An outline whose second polyline is unreadable still keeps the
    // first one.
    if (const rapidjson::Value* polygon = Member(value, "polygon"))
        ParsePolygon(*polygon, story.polygon);
    if (const rapidjson::Value* centerPolygon = Member(value, "centerPolygon"))
        ParsePolygon(*centerPolygon, story.centerPolygon);
    AppendEach(ArrayMember(value, "meshes"), story.meshes, ParseMesh);
    ReadPlacement(value, story.wallGuides, story.boundsWallGuideSegments, story.globalTransform);
    return true;
}

bool PlanTemplateParser::ParseUnit(const rapidjson::Value& value, TavroUnit& unit) {
    if (!value.IsObject() || !GetStringField(value, "id", unit.id, true))
        return false;
    GetStringField(value, "storyId", unit.storyId, false);
    GetStringField(value, "planTemplateId", unit.planTemplateId, false);
    if (const rapidjson::Value* polygon = Member(value, "polygon"))
        ParsePolygon(*polygon, unit.polygon);
    // ParseMesh returns false only before it reads vertices or faces, so a refused mesh stays
    // without geometry while the unit is kept.
    if (const rapidjson::Value* mesh = Member(value, "mesh"))
        ParseMesh(*mesh, unit.mesh);
    ReadPlacement(value, unit.wallGuides, unit.boundsWallGuideSegments, unit.globalTransform);
    return true;
}

bool PlanTemplateParser::ParseFurnitureInstances(const GS::UniString& text,
                                                 GS::Array<FurnitureObject>& objects, GS::UniString& error) {
    if (text.IsEmpty())
        return true;
    return ReadListText(text, "Furniture instances", objects, error,
                        [](const rapidjson::Value& item, FurnitureObject& object) {
                            // objectType is filled by the parser, so the furniture test must come
                            // second. Objects of other types are dropped without failing the list.
                            return ParseFurnitureObject(item, object) && IsFurniture(object.objectType);
                        });
}

bool PlanTemplateParser::ParseFurnitureTemplates(const GS::UniString& text,
                                                 GS::Array<FurnitureTemplate>& templates,
                                                 GS::UniString& error) {
    if (text.IsEmpty())
        return true;
    JsonTextDocument doc;
    if (!ReadDocument(text, "Furniture templates", doc, error))
        return false;
    // The object form with a "value" array, which ReadListText accepts for the other texts, is
    // refused here.
    if (!doc.Root().IsArray()) {
        error = "Furniture templates JSON must be an array";
        return false;
    }
    // The first template of an id stays; the order is that of the ids' first appearance.
    GS::HashTable<GS::UniString, bool> seen;
    for (const auto& item : doc.Root().GetArray()) {
        FurnitureTemplate furnitureTemplate;
        // seen.Add comes last so that only a template that passed both tests claims its id. With A
        // unreadable, then A readable, B and A again, the second A and B are kept.
        if (ParseFurnitureTemplate(item, furnitureTemplate) && IsFurniture(furnitureTemplate.objectType) &&
            seen.Add(furnitureTemplate.id, true))
            templates.Push(std::move(furnitureTemplate));
    }
    return true;
}
