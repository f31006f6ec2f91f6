/*
 * Picks the import texts out of the JSON that the caller sends and checks that they suffice. One
 * path takes a list of named files: ExtractFilesFromArray sorts them into four strings,
 * ValidateFilePresence decides whether that set can be imported, and
 * ParseStoriesForElevationMapping reads the optional stories. The other path takes a building as a
 * positional array of texts and hands it to the same template parser. An empty string stands for
 * an absent text throughout, which is why the checks test for emptiness.
 */
#include "Commands/PlanImportCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/Logger.hpp"

namespace JSCommands {

namespace {

const GS::UniString kTag("PlanImportCommands");

// The text of item index of the array; empty for an item that is not a string.
GS::UniString StringItem(const rapidjson::Value& array, rapidjson::SizeType index) {
    // The index must lie within the array; ParseBuildingArray checks the size before it asks for
    // items.
    const rapidjson::Value& item = array[index];
    return item.IsString() ? JsonText::ToUniString(item) : GS::UniString();
}

} // namespace

// Strings whose file is not in the list keep the value they came with, so the caller should pass
// them empty. Names must match exactly, other names are ignored, and if a name occurs twice the
// later content wins.
void PlanImportCommands::ExtractFilesFromArray(const rapidjson::Value& files, GS::UniString& spaces,
                                               GS::UniString& project, GS::UniString& stories,
                                               GS::UniString& units) {
    if (!files.IsArray())
        return;
    for (const rapidjson::Value& item : files.GetArray()) {
        if (!item.IsObject())
            continue;
        const auto name = item.FindMember("name");
        const auto content = item.FindMember("content");
        // Both lookups are compared with the end before their values are touched, as the end
        // iterator refers to no member. An incomplete item is skipped without a message.
        if (name == item.MemberEnd() || content == item.MemberEnd() || !name->value.IsString() ||
            !content->value.IsString())
            continue;
        const GS::UniString fileName = JsonText::ToUniString(name->value);
        if (fileName == "spaces.json") {
            spaces = JsonText::ToUniString(content->value);
        } else if (fileName == "project.json") {
            project = JsonText::ToUniString(content->value);
        } else if (fileName == "stories.json") {
            stories = JsonText::ToUniString(content->value);
            Logger::Info(kTag, "stories.json provided - will use accurate elevation mapping");
        } else if (fileName == "units.json") {
            units = JsonText::ToUniString(content->value);
            Logger::Info(kTag, "units.json provided - will import unit zones");
        }
    }
}

// An empty reference means that the import may go on; otherwise the result is the error response
// to return. The project text may be changed here, so this must run before the project is parsed.
GS::Ref<JS::Base> PlanImportCommands::ValidateFilePresence(const GS::UniString& spaces,
                                                           GS::UniString& project,
                                                           const GS::UniString& units) {
    if (spaces.IsEmpty() && units.IsEmpty()) {
        Logger::Error(kTag, "Neither spaces.json nor units.json found in files array");
        return JSCommandWrapper::CreateErrorResponse(
            "At least one of spaces.json or units.json must be provided");
    }
    // Units are present at this point, since the case with neither text has returned. An empty
    // JSON object takes the place of the missing project, so later parsing still gets a document;
    // a project that was supplied is left as it is.
    if (spaces.IsEmpty() && project.IsEmpty()) {
        project = "{}";
        Logger::Info(kTag, "Importing unit zones only (no spaces) - project.json not required");
        return {};
    }
    if (!spaces.IsEmpty() && project.IsEmpty()) {
        Logger::Error(kTag, "project.json required when importing spaces");
        return JSCommandWrapper::CreateErrorResponse("project.json required when spaces.json is provided");
    }
    return {};
}

bool PlanImportCommands::ParseBuildingArray(const rapidjson::Value& building, TavroBuildingData& data,
                                            GS::UniString& error) {
    // Furniture and templates come as a pair, so four elements are refused just as two are.
    if (!building.IsArray() || (building.Size() != 3 && building.Size() != 5)) {
        error =
            "building array must have 3 or 5 elements: [stories, units, transitions, furniture?, templates?]";
        return false;
    }
    const GS::UniString stories = StringItem(building, 0);
    const GS::UniString units = StringItem(building, 1);
    const GS::UniString transitions = StringItem(building, 2);
    // Also catches items of another type, because StringItem turns them into empty text. Furniture
    // and templates are not tested: a number there counts as absent.
    if (stories.IsEmpty() || units.IsEmpty() || transitions.IsEmpty()) {
        error = "First three building elements (stories, units, transitions) must be non-empty strings";
        return false;
    }
    const bool withFurniture = building.Size() == 5;
    const GS::UniString furniture = withFurniture ? StringItem(building, 3) : GS::UniString();
    const GS::UniString templates = withFurniture ? StringItem(building, 4) : GS::UniString();
    return PlanTemplateParser::ParseBuildingData(stories, units, transitions, furniture, templates, data,
                                                 error);
}

// The result points into the caller's record and lives no longer than it does. Null tells the
// caller to use its fallback mapping, so judge success by the pointer and not by the record, which
// has been handed to the parser even when parsing fails.
const TavroBuildingData* PlanImportCommands::ParseStoriesForElevationMapping(const GS::UniString& stories,
                                                                             TavroBuildingData& record) {
    if (stories.IsEmpty()) {
        Logger::Warning(kTag,
                        "stories.json not provided - zone placement may be incorrect for multi-building "
                        "projects");
        return nullptr;
    }
    GS::UniString error;
    if (!PlanTemplateParser::ParseBuildingData(stories, {}, {}, {}, {}, record, error)) {
        Logger::Warning(kTag, GS::UniString("Failed to parse stories.json: ") + error +
                                  " - using fallback mapping");
        return nullptr;
    }
    // A text can parse well and still list no stories, which leaves nothing to map elevations
    // with.
    if (record.stories.IsEmpty()) {
        Logger::Warning(kTag, "stories.json parsed but contains no stories - using fallback mapping");
        return nullptr;
    }
    Logger::Info(kTag, GS::UniString::Printf("Parsed %d stories from stories.json for elevation mapping",
                                             static_cast<int>(record.stories.GetSize())));
    return &record;
}

} // namespace JSCommands
