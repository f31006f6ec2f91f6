#include "Commands/PlanImportCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Builders/BuildingOrchestrator.hpp"
#include "Commands/DeferredBuildingCache.hpp"
#include "Core/Logger.hpp"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace JSCommands {

namespace {

using Tavro::Builders::BuildingOrchestrator;
using Tavro::Builders::HotlinkedUnitSet;
using StoryPreparationResult = BuildingOrchestrator::StoryPreparationResult;

const GS::UniString kTag("PlanImportCommands");

// Logs the text at ERROR and answers the error reply with it.
GS::Ref<JS::Base> Fail(const GS::UniString& text) {
    Logger::Error(kTag, text);
    return JSCommandWrapper::CreateErrorResponse(text);
}

// Takes separate texts for the log and the reply, so the log can name the failing step while the
// caller gets its own wording.
GS::Ref<JS::Base> Fail(const GS::UniString& logged, const GS::UniString& reply) {
    Logger::Error(kTag, logged);
    return JSCommandWrapper::CreateErrorResponse(reply);
}

// The code in a text, as a signed decimal.
GS::UniString WithCode(const char* format, GSErrCode code) {
    return GS::UniString::Printf(format, static_cast<int>(code));
}

// The non-empty ones of the two messages, joined by a line break.
GS::UniString JoinMessages(const GS::UniString& first, const GS::UniString& second) {
    // With one message empty, the other is returned unchanged, so the reply gets no stray line
    // break when only the building or only the zones had something to say.
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    return first + "\n" + second;
}

// RapidJSON reads any value at the root, JsonText only an object or an array: true when the text
// is one value of another kind; else false, with RapidJSON's message in error when it has one.
bool IsOtherRootValue(const GS::UniString& text, JsonParseError& error) {
    // The stream below reads these bytes in place, so utf8 has to stay alive until the function
    // returns.
    const Utf8Text utf8(text);
    const char* bytes = utf8.Bytes();
    std::size_t first = 0;
    // Skips the four whitespace characters JSON allows, to see how the root starts: for "  42"
    // first ends at 2, and the text goes on to the reader.
    while (first < utf8.Length() &&
           (bytes[first] == ' ' || bytes[first] == '\t' || bytes[first] == '\n' || bytes[first] == '\r'))
        ++first;
    // Only a root that cannot nest is read here, so the reader never recurses.
    if (first == utf8.Length() || bytes[first] == '{' || bytes[first] == '[')
        return false;
    rapidjson::StringStream stream(bytes);
    rapidjson::Reader reader;
    rapidjson::BaseReaderHandler<> ignored;
    const rapidjson::ParseResult result = reader.Parse(stream, ignored);
    // Only a reader failure replaces the message. For an empty text or one that starts with a
    // brace or bracket, error still holds what the document parser reported.
    if (result.IsError()) {
        error.message = GS::UniString(rapidjson::GetParseError_En(result.Code()));
        return false;
    }
    // The stream takes a null character as its end, so a parse can succeed before the last byte.
    // Comparing the position with the length accepts "42", where both are 2, and refuses a text
    // that goes on behind a null character.
    return stream.Tell() == utf8.Length();
}

// The argument text parsed into document, root set to its root, or to null when the root is a
// value of another kind than an object or an array. Empty when read, else the error reply.
GS::Ref<JS::Base> ParseArgument(const GS::UniString& text, JsonTextDocument& document,
                                const rapidjson::Value*& root) {
    // There are three outcomes: an empty reply with root set, an empty reply with root null, and
    // an error reply. Callers therefore test the reply first and then let ArrayMember deal with a
    // null root.
    root = nullptr;
    JsonParseError error;
    if (document.Parse(text, error)) {
        // root points into document, so the caller owns document and must keep it as long as it
        // uses root or any member found through it.
        root = &document.Root();
        return {};
    }
    // A text such as 42 is valid JSON, so it is no parse error. Root stays null and the caller
    // answers with its message about the expected format.
    if (IsOtherRootValue(text, error))
        return {};
    return Fail(GS::UniString::Printf("JSON parse error: %T", error.message.ToPrintf()));
}

// The array member of the object, or null.
const rapidjson::Value* ArrayMember(const rapidjson::Value* object, const char* name) {
    // RapidJSON's FindMember requires an object, so a null root or an array root has to be turned
    // away before the lookup.
    if (object == nullptr || !object->IsObject())
        return nullptr;
    const auto member = object->FindMember(name);
    // A member of another kind counts as missing, so callers need only one null test.
    return member != object->MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

// What the zone files give: the zone input and the stories text.
struct ZoneInput {
    TavroSpaceData spaces;
    // Kept as text because it is not always parsed: ImportZonesFromSpaces ignores it when a
    // deferred building supplies the stories.
    GS::UniString storiesText;
};

// Reads the "files" array into zones; empty when read, else the error reply, a reader failure
// answered with parseReply before its text.
GS::Ref<JS::Base> ReadZoneFiles(const rapidjson::Value& files, const char* parseReply, ZoneInput& zones) {
    GS::UniString spaces;
    GS::UniString project;
    GS::UniString units;
    PlanImportCommands::ExtractFilesFromArray(files, spaces, project, zones.storiesText, units);
    // The stories text is not passed to this check, so its absence is not reported here; it serves
    // only for the zone elevations.
    if (GS::Ref<JS::Base> reply = PlanImportCommands::ValidateFilePresence(spaces, project, units))
        return reply;
    GS::UniString error;
    if (!PlanTemplateParser::ParseSpacesData(spaces, project, units, zones.spaces, error))
        return Fail("Error parsing space data: " + error, parseReply + error);
    return {};
}

// The zones of the zone input in the undoable command "Import Tavro Zones"; building gives the
// story elevations (or null), buildingFloors the floors of a building just built (or null), the
// zones of hotlinked units are skipped.
GSErrCode CreateZones(const TavroSpaceData& spaces, GS::UniString& message, const TavroBuildingData* building,
                      const HotlinkedUnitSet& hotlinkedUnits,
                      const Tavro::Builders::ElevationToFloorMap* buildingFloors) {
    const HotlinkedUnitSet* skipped = hotlinkedUnits.IsEmpty() ? nullptr : &hotlinkedUnits;
    return ACAPI_CallUndoableCommand("Import Tavro Zones", [&]() -> GSErrCode {
        return BuildingOrchestrator::CreateZonesFromSpaceData(spaces, message, building, skipped,
                                                              buildingFloors);
    });
}

} // namespace

GS::Ref<JS::Base> PlanImportCommands::ImportBuildingFromVariantData(GS::Ref<JS::Base> argument) {
    const JS::Array* array = JSCommandWrapper::GetArrayParameter(argument);
    if (array == nullptr)
        return Fail("Expected array parameter");
    const GS::Array<GS::Ref<JS::Base>>& items = array->GetItemArray();
    if (items.GetSize() != 3 && items.GetSize() != 5)
        return Fail("Expected array with 3 or 5 elements",
                    "Invalid parameters: Expected array with 3 or 5 elements");

    const GS::UniString stories = JSCommandWrapper::GetStringParameter(items[0]);
    const GS::UniString units = JSCommandWrapper::GetStringParameter(items[1]);
    const GS::UniString transitions = JSCommandWrapper::GetStringParameter(items[2]);
    if (stories.IsEmpty() || units.IsEmpty() || transitions.IsEmpty())
        return Fail("First three arguments must be non-empty strings",
                    "Invalid JSON strings: Stories, units, and transitions must be non-empty");
    GS::UniString furniture;
    GS::UniString templates;
    if (items.GetSize() == 5) {
        furniture = JSCommandWrapper::GetStringParameter(items[3]);
        templates = JSCommandWrapper::GetStringParameter(items[4]);
    }
    if (!furniture.IsEmpty() || !templates.IsEmpty())
        Logger::Info(kTag, "Furniture data provided - will import furniture");

    TavroBuildingData building;
    GS::UniString error;
    if (!PlanTemplateParser::ParseBuildingData(stories, units, transitions, furniture, templates, building,
                                               error))
        return Fail("Error parsing building data: " + error, "Parse error: " + error);

    StoryPreparationResult prepared;
    if (const GSErrCode code = BuildingOrchestrator::PrepareBuildingStories(building, prepared))
        return Fail(WithCode("Error preparing stories: %d", code));

    const int storyCount = static_cast<int>(building.stories.GetSize());
    const int unitCount = static_cast<int>(building.units.GetSize());
    const GS::UniString storyNote = BuildingOrchestrator::StoryPlacementNote(prepared);
    DeferredBuildingCache::Store(building, prepared);
    Logger::Info(kTag,
                 GS::UniString::Printf("Building data stored for deferred creation (%d stories, %d units)",
                                       storyCount, unitCount));
    return JSCommandWrapper::CreateSuccessResponse(JoinMessages(
        "Building data prepared. Stories created. Elements will be created with zone import.", storyNote));
}

GS::Ref<JS::Base> PlanImportCommands::ImportZonesFromSpaces(GS::Ref<JS::Base> argument) {
    const GS::UniString text = JSCommandWrapper::GetStringParameter(argument);
    if (text.IsEmpty())
        return Fail("Expected non-empty JSON parameter", "Invalid parameters: Expected JSON string");
    JsonTextDocument document;
    const rapidjson::Value* root = nullptr;
    if (GS::Ref<JS::Base> reply = ParseArgument(text, document, root))
        return reply;
    const rapidjson::Value* files = ArrayMember(root, "files");
    if (files == nullptr)
        return Fail("Expected format: {files: [{name, content}, ...]}",
                    "Invalid format: Expected {files: [{name, content}, ...]}");
    ZoneInput zones;
    if (GS::Ref<JS::Base> reply = ReadZoneFiles(*files, "Parse error: ", zones))
        return reply;

    // The cache is empty from here on, whatever follows.
    TavroBuildingData building;
    StoryPreparationResult prepared;
    const bool hasBuilding = DeferredBuildingCache::Take(building, prepared);

    GS::UniString buildingMessage;
    HotlinkedUnitSet hotlinkedUnits;
    if (hasBuilding) {
        Logger::Info(kTag, "Creating deferred building elements before zone import...");
        if (const GSErrCode code = BuildingOrchestrator::CreateBuildingFromVariantData(
                building, buildingMessage, &prepared, &zones.spaces, &hotlinkedUnits))
            return Fail(WithCode("Deferred building creation failed: %d. Zone import aborted.", code));
        Logger::Info(kTag, "Deferred building elements created successfully");
    }

    TavroBuildingData storiesOnly;
    const TavroBuildingData* elevations =
        hasBuilding ? &building : ParseStoriesForElevationMapping(zones.storiesText, storiesOnly);
    GS::UniString zoneMessage;
    if (const GSErrCode code = CreateZones(zones.spaces, zoneMessage, elevations, hotlinkedUnits,
                                           hasBuilding ? &prepared.elevationToFloor : nullptr))
        return Fail(WithCode("Error creating zones: %d", code));
    return JSCommandWrapper::CreateSuccessResponse(JoinMessages(buildingMessage, zoneMessage));
}

GS::Ref<JS::Base> PlanImportCommands::ImportBuildingComplete(GS::Ref<JS::Base> argument) {
    const GS::UniString text = JSCommandWrapper::GetStringParameter(argument);
    if (text.IsEmpty())
        return Fail("ImportBuildingComplete: Expected non-empty JSON parameter",
                    "Invalid parameters: Expected JSON string");
    JsonTextDocument document;
    const rapidjson::Value* root = nullptr;
    if (GS::Ref<JS::Base> reply = ParseArgument(text, document, root))
        return reply;
    const rapidjson::Value* buildingArray = ArrayMember(root, "building");
    if (buildingArray == nullptr)
        return JSCommandWrapper::CreateErrorResponse(
            "Invalid format: Expected {building: [...], zones?: {files: [...]}}");

    TavroBuildingData building;
    GS::UniString error;
    if (!ParseBuildingArray(*buildingArray, building, error))
        return Fail("Error parsing building data: " + error, "Parse error: " + error);

    // Zones of any other shape than {files: [...]} are left out without a word.
    const auto zonesMember = root->FindMember("zones");
    const rapidjson::Value* files =
        zonesMember != root->MemberEnd() ? ArrayMember(&zonesMember->value, "files") : nullptr;
    ZoneInput zones;
    TavroBuildingData storiesOnly;
    const TavroBuildingData* storiesRecord = nullptr;
    if (files != nullptr) {
        if (GS::Ref<JS::Base> reply = ReadZoneFiles(*files, "Zone parse error: ", zones))
            return reply;
        storiesRecord = ParseStoriesForElevationMapping(zones.storiesText, storiesOnly);
        Logger::Info(kTag, "ImportBuildingComplete: Zone data provided");
    }

    StoryPreparationResult prepared;
    if (const GSErrCode code = BuildingOrchestrator::PrepareBuildingStories(building, prepared))
        return Fail(WithCode("Error preparing stories: %d", code));

    GS::UniString buildingMessage;
    HotlinkedUnitSet hotlinkedUnits;
    const bool withZones = files != nullptr;
    if (const GSErrCode code = BuildingOrchestrator::CreateBuildingFromVariantData(
            building, buildingMessage, &prepared, withZones ? &zones.spaces : nullptr,
            withZones ? &hotlinkedUnits : nullptr))
        return Fail(WithCode("Error creating building elements: %d", code));
    Logger::Info(kTag, "ImportBuildingComplete: Building elements created successfully");

    GS::UniString zoneMessage;
    if (withZones) {
        const TavroBuildingData* elevations = storiesRecord != nullptr ? storiesRecord : &building;
        if (const GSErrCode code = CreateZones(zones.spaces, zoneMessage, elevations, hotlinkedUnits,
                                               &prepared.elevationToFloor))
            return Fail(WithCode("Building created successfully but zone import failed: %d", code));
        Logger::Info(kTag, "ImportBuildingComplete: Zones created successfully");
    }
    return JSCommandWrapper::CreateSuccessResponse(JoinMessages(buildingMessage, zoneMessage));
}

// Drops a stored building, so that the next ImportZonesFromSpaces creates zones alone.
void PlanImportCommands::ResetDeferredBuilding() {
    DeferredBuildingCache::Clear();
}

} // namespace JSCommands
