#include "Commands/PlanImportCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Builders/BuildingOrchestrator.hpp"
#include "Builders/StorySettings.hpp"
#include "Commands/PlanCoordinates.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"
#include "Data/AcceptedRanges.hpp"
#include "ZoneBoundary/EnclosedPolygonFinder.hpp"
#include "ZoneBoundary/TemporaryZoneCreator.hpp"
#include "ZoneBoundary/WallGraphBuilder.hpp"
#include "ZoneBoundary/ZoneBoundaryCommands.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <mutex>

namespace JSCommands {

namespace {

const GS::UniString kTag("PlanImportCommands");

// The point at which the room search last found a room, in millimetres.
class ReferencePointCache {
public:
    struct Point {
        // Tells an empty cache from a stored point that happens to be (0, 0).
        bool known = false;
        double xMm = 0.0;
        double yMm = 0.0;
    };

    // Returns a copy, so the caller can use the point after the lock is released.
    Point Read() {
        std::lock_guard<std::mutex> lock(mutex);
        return point;
    }
    void Store(double xMm, double yMm) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!point.known) {
            Logger::Info(kTag,
                         GS::UniString::Printf("Saving initial reference point: (%.2f, %.2f) mm", xMm, yMm));
        } else {
            Logger::Info(kTag,
                         GS::UniString::Printf(
                             "Overwriting cached reference point: OLD=(%.2f, %.2f) mm, NEW=(%.2f, %.2f) mm",
                             point.xMm, point.yMm, xMm, yMm));
        }
        // The old point is logged above before it is replaced here.
        point = Point{true, xMm, yMm};
    }
    // After this, an import without its own reference gets an error reply until a new point is
    // stored.
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex);
        point = Point{};
    }

private:
    std::mutex mutex;
    Point point;
};

// One cache for the process, built on first use; C++ makes that initialisation thread-safe.
ReferencePointCache& TheReferencePointCache() {
    static ReferencePointCache cache;
    return cache;
}

// Takes separate texts for the log and the page, so the page can get usage hints that the log does
// not need.
GS::Ref<JS::Base> Fail(const GS::UniString& logged, const GS::UniString& reply) {
    Logger::Error(kTag, logged);
    return JSCommandWrapper::CreateErrorResponse(reply);
}

GS::Ref<JS::Base> Fail(const GS::UniString& text) {
    return Fail(text, text);
}

// What one import carries from the handler into its undoable command.
struct PlanImport {
    // True when the search found no zone at the point; ImportIntoRoom then has to create one or
    // use the wall graph.
    bool noZone = false;
    // In metres, while the JSON and the cache hold millimetres: 2500 mm is stored here as 2.5.
    API_Coord point = {};
    // The zone found or the temporary one; APINULLGuid when the walls come from the wall graph.
    API_Guid zoneGuid = APINULLGuid;
    PlanTemplate plan;
    // Handed to CreatePlanElements and afterwards sent to the page as the success reply.
    GS::UniString message;
};

// Deletes the temporary zone; 0 when it is gone.
GSErrCode DeleteTemporaryZone(const API_Guid& zoneGuid) {
    // The callback only logs an error it is given; the returned code decides whether the zone
    // counts as deleted.
    const GSErrCode err = TemporaryZoneCreator::DeleteTemporaryZoneRetrying(zoneGuid, [](GSErrCode first) {
        Logger::Warning(kTag, GS::UniString::Printf("Failed to delete temporary zone (error: %d)", first));
    });
    if (err != NoError) {
        Logger::Error(kTag,
                      GS::UniString::Printf(
                          "The temporary zone could not be deleted (error: %d); the import is undone", err));
        return err;
    }
    Logger::Debug(kTag, "Successfully deleted temporary zone");
    return NoError;
}

// The body of "Import Tavro Plan": the room's walls (through its zone, a temporary zone, or the
// wall graph), the plan's elements, and the temporary zone deleted again on every road.
GSErrCode ImportIntoRoom(PlanImport& import) {
    GS::Array<API_Guid> walls;
    bool temporaryZone = false;
    // Says whether zoneGuid can be asked for its walls; it stays false on the wall graph road.
    bool haveZone = !import.noZone;
    if (import.noZone) {
        const GSErrCode zoneErr =
            TemporaryZoneCreator::CreateTemporaryZoneAtPoint(import.point, import.zoneGuid);
        if (zoneErr == NoError) {
            temporaryZone = true;
            haveZone = true;
            Logger::Info(kTag, "Successfully created temporary zone for import");
        } else {
            import.zoneGuid = APINULLGuid;
            Logger::Info(kTag, "Zone creation failed, trying WallGraph fallback...");
            Tavro::Builders::StorySettings stories;
            stories.Read(); // floor 0 when the stories cannot be read
            // The fallback fills `walls` itself. As haveZone remains false, the zone lookup
            // further down is skipped and does not touch them.
            if (!PlanImportCommands::TryWallGraphFallback(import.point, stories.Active(), walls)) {
                // Polygon errors mean the point is not in a closed room, which the user can put
                // right, so they get advice instead of a bare number.
                if (IsPolygonErrorCode(zoneErr)) {
                    Logger::Error(
                        kTag, "Cannot create zone at this location. The reference point must be inside a "
                              "fully enclosed space with walls. Please click a point inside a closed room "
                              "or create a zone manually in Archicad first.");
                } else {
                    Logger::Error(
                        kTag, GS::UniString::Printf("Failed to create temporary zone (error: %d)", zoneErr));
                }
                // The zone's error is the one passed on, since the fallback gives only a bool. No
                // temporary zone exists here, so there is nothing to delete.
                return zoneErr;
            }
        }
    }
    if (haveZone) {
        // A failure only warns: the elements are still created, with whatever walls the list
        // holds.
        if (const GSErrCode err = ZoneBoundaryCommands::GetZoneBoundaryWalls(import.zoneGuid, walls)) {
            Logger::Warning(
                kTag, GS::UniString::Printf(
                          "Could not get zone boundary walls (error %d) - zone may not have walls", err));
        }
    }
    const GSErrCode result = Tavro::Builders::BuildingOrchestrator::CreatePlanElements(
        import.plan, walls, import.zoneGuid, import.message);
    // Runs whether or not the elements could be created. If both steps fail, the creation error is
    // returned, as it came first; a deletion error counts only after a successful build.
    if (temporaryZone) {
        // A zone that stays would make the step hold more than the plan: the step fails and is undone.
        if (const GSErrCode err = DeleteTemporaryZone(import.zoneGuid); err != NoError && result == NoError)
            return err;
    }
    return result;
}

} // namespace

GS::Ref<JS::Base> PlanImportCommands::ImportPlanFromJSON(GS::Ref<JS::Base> argument) {
    const char* const expectedString = "Expected string parameter";
    if (argument == nullptr)
        return Fail(expectedString);
    GS::Ref<JS::Value> value = GS::DynamicCast<JS::Value>(argument);
    if (value == nullptr)
        throw GS::ClassCastException();
    if (value->GetType() != JS::Value::STRING)
        return Fail(expectedString);
    const GS::UniString& text = value->GetString();
    if (text.IsEmpty())
        return Fail("Empty parameter string");
    if (text[0] != u'{') {
        return Fail("Invalid parameter format. Expected JSON object with reference and planTemplate.",
                    "Invalid parameter format. Use: ACAPI.importPlan(JSON.stringify({reference: {x, y}, "
                    "planTemplate: object}))");
    }
    rapidjson::Document document;
    JsonParseError parseError;
    if (!JsonText::Parse(text, document, parseError) || !document.IsObject()) {
        return Fail("Failed to parse parameter as JSON object",
                    "Invalid JSON object format. Expected: {reference: {x, y}, planTemplate: object}");
    }

    double xMm = 0.0;
    double yMm = 0.0;
    if (GS::Ref<JS::Base> error = GetReferencePoint(document, xMm, yMm); error != nullptr)
        return error;
    GS::UniString rangeError;
    if (!AcceptedRanges::CheckCoordinate("reference.x", xMm, rangeError) ||
        !AcceptedRanges::CheckCoordinate("reference.y", yMm, rangeError))
        return Fail(rangeError);
    GS::UniString planText;
    if (GS::Ref<JS::Base> error = ExtractPlanTemplateJson(document, planText); error != nullptr)
        return error;
    PlanImport import;
    GS::UniString readError;
    if (!PlanTemplateParser::ParsePlanTemplate(planText, import.plan, readError))
        return Fail("Error parsing planTemplate: " + readError, "Parse error: " + readError);
    GS::UniString nonFinite = std::isfinite(xMm) && std::isfinite(yMm) ? FindNonFiniteCoordinate(import.plan)
                                                                       : GS::UniString("reference");
    if (!nonFinite.IsEmpty()) {
        return Fail(GS::UniString::Printf("Plan coordinates must be finite numbers (in millimeters): %T",
                                          nonFinite.ToPrintf()));
    }

    import.point = API_Coord{xMm / 1000.0, yMm / 1000.0};
    Logger::Debug(kTag, GS::UniString::Printf("ImportPlan: Clicked point (%.2f, %.2f) mm", xMm, yMm));
    if (GS::Ref<JS::Base> error = FindZoneAtPoint(import.point, import.zoneGuid, import.noZone);
        error != nullptr)
        return error;

    const GSErrCode err = ACAPI_CallUndoableCommand(
        GS::UniString("Import Tavro Plan"), [&import]() -> GSErrCode { return ImportIntoRoom(import); });
    if (err != NoError)
        return Fail(GS::UniString::Printf("Error importing plan: %d", err));
    return JSCommandWrapper::CreateSuccessResponse(import.message);
}

// Stores the numbers as given, in millimetres; whether they are finite is checked only when an
// import uses them.
void PlanImportCommands::SetCachedReferencePoint(double xMm, double yMm) {
    TheReferencePointCache().Store(xMm, yMm);
}

void PlanImportCommands::ResetReferencePoint() {
    TheReferencePointCache().Reset();
}

// A reference object in the JSON wins over the cache. If it is absent or not an object, the cached
// point is used; if it is an object with a missing or non-numeric x or y, the import ends with an
// error instead of falling back. The outputs are written only on success.
GS::Ref<JS::Base> PlanImportCommands::GetReferencePoint(const rapidjson::Document& document, double& xMm,
                                                        double& yMm) {
    const auto reference = document.FindMember("reference");
    if (reference != document.MemberEnd() && reference->value.IsObject()) {
        const rapidjson::Value& object = reference->value;
        const auto x = object.FindMember("x");
        if (x == object.MemberEnd() || !x->value.IsNumber())
            return Fail("'reference.x' must be a number", "'reference.x' must be a number (in millimeters)");
        const auto y = object.FindMember("y");
        if (y == object.MemberEnd() || !y->value.IsNumber())
            return Fail("'reference.y' must be a number", "'reference.y' must be a number (in millimeters)");
        // GetDouble takes integers as well, so 1500 and 1500.0 give the same point.
        xMm = x->value.GetDouble();
        yMm = y->value.GetDouble();
        Logger::Debug(kTag, GS::UniString::Printf("Using reference from JSON: (%.2f, %.2f) mm", xMm, yMm));
        return GS::Ref<JS::Base>();
    }

    // The cached point is copied out under the lock; the replies are built after it is released.
    const ReferencePointCache::Point cached = TheReferencePointCache().Read();
    if (!cached.known) {
        return Fail(
            "No reference field provided and no cached reference available",
            "Missing 'reference' field and no cached reference point available. Please call "
            "getZoneAtPoint() first to establish a reference point, or include 'reference' in your JSON.");
    }
    xMm = cached.xMm;
    yMm = cached.yMm;
    Logger::Info(kTag, GS::UniString::Printf(
                           "Using cached reference from previous getZoneAtPoint: (%.2f, %.2f) mm", xMm, yMm));
    Logger::Warning(kTag, "No reference provided in importPlan call - using cached value. Consider including "
                          "reference explicitly in your JSON for more reliable imports.");
    return GS::Ref<JS::Base>();
}

GS::Ref<JS::Base> PlanImportCommands::ExtractPlanTemplateJson(const rapidjson::Document& document,
                                                              GS::UniString& planText) {
    const auto planTemplate = document.FindMember("planTemplate");
    if (planTemplate == document.MemberEnd())
        return Fail("Missing 'planTemplate' field in parameter object", "Missing 'planTemplate' field");
    if (!planTemplate->value.IsObject())
        return Fail("'planTemplate' field must be an object",
                    "'planTemplate' must be an object (the plan template data)");

    // Wraps the template again for the parser and leaves the other members out: {reference: {...},
    // planTemplate: {a: 1}} becomes {"planTemplate":{"a":1}}.
    rapidjson::Document plan;
    plan.SetObject();
    // A deep copy in the new document's allocator: the source is const, and AddMember takes over
    // the value it is given.
    rapidjson::Value copy(planTemplate->value, plan.GetAllocator());
    plan.AddMember("planTemplate", copy, plan.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    plan.Accept(writer);
    planText = JsonText::ToUniString(buffer.GetString(), buffer.GetSize());
    Logger::Debug(kTag, GS::UniString::Printf("Plan JSON length: %u chars",
                                              static_cast<unsigned>(planText.GetLength())));
    return GS::Ref<JS::Base>();
}

GS::Ref<JS::Base> PlanImportCommands::FindZoneAtPoint(const API_Coord& point, API_Guid& zoneGuid,
                                                      bool& noZone) {
    auto search = ClearedRecord<API_ElemSearchPars>();
    search.type = API_ElemType{API_ZoneID, 0};
    search.filterBits = APIFilt_OnVisLayer | APIFilt_OnActFloor;
    search.loc = point;
    zoneGuid = APINULLGuid;
    const GSErrCode err = ACAPI_Element_SearchElementByCoord(&search, &zoneGuid);
    noZone = err == APIERR_BADPARS || zoneGuid == APINULLGuid;
    if (err != NoError && err != APIERR_BADPARS)
        return Fail(GS::UniString::Printf("Failed to search for zone (error: %d)", err));
    if (noZone)
        Logger::Info(kTag, "No zone found at clicked point, will create temporary zone");
    else
        Logger::Debug(kTag, "Found existing zone " + APIGuidToString(zoneGuid));
    return GS::Ref<JS::Base>();
}

// Finds the walls around the point without a zone: it builds the floor's wall graph, looks for the
// enclosing face and collects the walls of that face. On false, `walls` is left as it was.
bool PlanImportCommands::TryWallGraphFallback(const API_Coord& point, short floor,
                                              GS::Array<API_Guid>& walls) {
    WallGraph graph;
    if (!WallGraphBuilder::BuildGraph(floor, graph)) {
        Logger::Warning(kTag, "WallGraph fallback: Failed to build graph");
        return false;
    }
    // Must come before the search, because the segment indices in the result are looked up in this
    // same graph; changing it afterwards could make them point at other segments.
    WallGraphBuilder::PruneDeadEnds(graph);
    const EnclosedPolygonResult face = EnclosedPolygonFinder::FindEnclosingPolygon(graph, point);
    if (!face.success) {
        Logger::Warning(kTag, GS::UniString::Printf("WallGraph fallback: %T", face.error.ToPrintf()));
        return false;
    }
    for (const Int32 index : face.segmentIndices) {
        // An index outside the segment table is skipped; the other walls are still collected.
        if (index < 0 || static_cast<std::size_t>(index) >= graph.segments.size())
            continue;
        const API_Guid& wall = graph.segments[static_cast<std::size_t>(index)].wall;
        // Several segments can belong to one wall: if segments 3 and 5 share a wall, it is listed
        // once, at its first place along the face.
        if (!walls.Contains(wall))
            walls.Push(wall);
    }
    Logger::Info(kTag, GS::UniString::Printf("WallGraph fallback: Found %u boundary walls",
                                             static_cast<unsigned>(walls.GetSize())));
    // True means that an enclosing face was found, whatever the number of walls logged above.
    return true;
}

} // namespace JSCommands
