// The one-call building import of generated buildings through the page command, at 10, 100 and
// 1,000 units in two shapes: a few stories of many units (walls, de-duplication and the door
// search per floor) and many stories of two units (story and floor lookups); and the reference
// building of 20 stories of 30 units ("ref"). Each import must
// succeed and leave in the model exactly the building's elements (see Expected); otherwise the
// program fails. Beside it, the add-on's steps that make no host call (reading, wall segment
// collection, de-duplication, floor lookups, door candidates from the wall grid) are timed alone
// on the same buildings; the rest of the import is counted as the host's share (the host calls,
// and the add-on's work between them that cannot be timed apart). The sizes run interleaved, in
// rounds (--rounds=N, default 7; --only=SHAPE/UNITS for one size); the table gives the median
// round of each, the host calls per unit, the peak heap of the import and the ratio of each size
// to the one ten times smaller. perf_host_share.py splits the same import by call stacks instead.

#include "Builders/BuildingOrchestrator.hpp"
#include "Builders/DoorWallGrid.hpp"
#include "Builders/StoryFloorIndex.hpp"
#include "Data/PlanTemplateParser.hpp"
#include "UI/BrowserPalette.hpp"

#include "HeapCounter.hpp"
#include "HostDriver.hpp"
#include "Interleaved.hpp"
#include "JSValueJson.hpp"
#include "LargeBuilding.hpp"
#include "LoadedAddOn.hpp"
#include "PageDriver.hpp"
#include "ScriptedPage.hpp"

#include "ACAPinc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using Tavro::Builders::BuildingOrchestrator;
using Tavro::Builders::DoorWallGrid;
using Tavro::Builders::StoryFloorIndex;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

GS::UniString Utf8(const std::string& text) {
    return GS::UniString(text.c_str(), static_cast<USize>(text.size()), CC_UTF8);
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The page's argument: {building: [five texts], zones: {files: [spaces, project, units]}}.
std::string ImportArgument(const LargeBuildingTexts& t) {
    auto file = [](const char* name, const std::string& content) {
        return std::string("{\"name\":\"") + name + "\",\"content\":" + Quoted(content) + "}";
    };
    return "{\"building\":[" + Quoted(t.stories) + "," + Quoted(t.units) + "," + Quoted(t.transitions) + "," +
           Quoted(t.furniture) + "," + Quoted(t.furnitureTemplates) + "],\"zones\":{\"files\":[" +
           file("spaces.json", t.spaces) + "," + file("project.json", t.project) + "," +
           file("units.json", t.zoneUnits) + "]}}";
}

struct Building {
    LargeBuildingTexts texts;
    std::string argument;
};

const Building& BuildingOf(int stories, int unitsPerStory) {
    static std::map<std::pair<int, int>, Building> buildings;
    auto found = buildings.find({stories, unitsPerStory});
    if (found != buildings.end())
        return found->second;
    Building building;
    building.texts = GenerateLargeBuilding(stories, unitsPerStory);
    building.argument = ImportArgument(building.texts);
    return buildings.emplace(std::make_pair(stories, unitsPerStory), std::move(building)).first->second;
}

// The elements of the model, by kind.
struct ElementCounts {
    std::size_t slabs = 0, walls = 0, doors = 0, furniture = 0, zones = 0, modules = 0;

    bool operator==(const ElementCounts&) const = default;
};

std::size_t CountOf(API_ElemTypeID type) {
    API_ElemType elemType = {};
    elemType.typeID = type;
    GS::Array<API_Guid> list;
    return ACAPI_Element_GetElemList(elemType, &list) == NoError ? list.GetSize() : 0;
}

ElementCounts CountModel() {
    return {CountOf(API_SlabID),   CountOf(API_WallID), CountOf(API_DoorID),
            CountOf(API_ObjectID), CountOf(API_ZoneID), CountOf(API_HotlinkID)};
}

std::string Describe(const ElementCounts& c) {
    return std::to_string(c.slabs) + " slabs, " + std::to_string(c.walls) + " walls, " +
           std::to_string(c.doors) + " doors, " + std::to_string(c.furniture) + " furniture, " +
           std::to_string(c.zones) + " zones, " + std::to_string(c.modules) + " unit modules";
}

// One import on a fresh host with the add-on started and its palette open; the heap is counted
// over the page call only when asked (it is then not timed).
struct ImportRun {
    double seconds = 0.0;
    std::size_t hostCalls = 0;
    bool succeeded = false;
    std::string reply;
    ElementCounts created; // the project starts empty
    TavroBench::Heap heap;
};

ImportRun RunImport(const std::string& argument, bool countHeap = false) {
    HostDriver::ResetHost();
    std::string error;
    std::unique_ptr<HostDriver::LoadedAddOn> addOn =
        HostDriver::LoadedAddOn::Linked(GetExportedFuncAddrs, &error);
    if (addOn == nullptr)
        throw std::runtime_error(error);
    addOn->CheckEnvironment();
    if (addOn->RegisterInterface() != NoError || addOn->Initialize() != NoError)
        throw std::runtime_error("the add-on did not start");
    TavroTest::ShowPageInEveryBrowser(std::make_shared<TavroTest::ScriptedPage>());
    BrowserPalette::CreateInstance(BrowserPalette::StartPage);
    GS::Ref<JS::Base> value(new JS::Value(Utf8(argument)));

    ImportRun run;
    const std::size_t callsBefore = HostDriver::CallLog().size();
    if (countHeap)
        TavroBench::StartHeapCount();
    const Clock::time_point start = Clock::now();
    HostDriver::PageCallResult result =
        HostDriver::CallPageFunction("ACAPI", "importBuildingComplete", value);
    run.seconds = Seconds(start, Clock::now());
    if (countHeap)
        run.heap = TavroBench::StopHeapCount();
    run.hostCalls = HostDriver::CallLog().size() - callsBefore;
    run.reply = HostDriver::JSValueToJson(result.value);
    run.succeeded = result.called && run.reply.find("\\\"success\\\":true") != std::string::npos;
    run.created = CountModel();

    HostDriver::FireProjectEvent(APINotify_Quit);
    addOn.reset();
    HostDriver::ResetHost();
    return run;
}

// The add-on's steps of the import that make no host call, on the same building.
struct StepRun {
    double reading = 0.0;
    double collection = 0.0;
    double deduplication = 0.0;
    double lookups = 0.0;
    double doorCandidates = 0.0;
    std::size_t hostCalls = 0; // made during the timed steps other than reading
    USize segments = 0;
    USize unique = 0;

    double Total() const { return reading + collection + deduplication + lookups + doorCandidates; }
};

StepRun RunAddOnSteps(const LargeBuildingTexts& t) {
    HostDriver::ResetHost();
    StepRun run;
    TavroBuildingData building;
    TavroSpaceData spaces;
    GS::UniString error;
    Clock::time_point mark = Clock::now();
    const bool read = PlanTemplateParser::ParseBuildingData(Utf8(t.stories), Utf8(t.units),
                                                            Utf8(t.transitions), Utf8(t.furniture),
                                                            Utf8(t.furnitureTemplates), building, error) &&
                      PlanTemplateParser::ParseSpacesData(Utf8(t.spaces), Utf8(t.project), Utf8(t.zoneUnits),
                                                          spaces, error);
    run.reading = Seconds(mark, Clock::now());
    if (!read)
        throw std::runtime_error(error.ToCStr(0, MaxUSize, CC_UTF8).Get());

    // The stories are the host's work; prepared untimed, as the import prepares them.
    BuildingOrchestrator::StoryPreparationResult preparation;
    BuildingOrchestrator::PrepareBuildingStories(building, preparation);

    const std::size_t callsBefore = HostDriver::CallLog().size();
    GS::Array<BuildingOrchestrator::WallSegment> segments;
    mark = Clock::now();
    BuildingOrchestrator::CollectStoryWallSegments(building, preparation, segments);
    BuildingOrchestrator::CollectUnitWallSegments(building, preparation.storyHeights, preparation.storyFloors,
                                                  segments);
    BuildingOrchestrator::CollectFacadeWallSegments(building, preparation, segments);
    Clock::time_point next = Clock::now();
    run.collection = Seconds(mark, next);

    Int32 invalid = 0;
    mark = next;
    GS::Array<BuildingOrchestrator::WallSegment> unique =
        BuildingOrchestrator::DeduplicateWallSegments(segments, 500.0, invalid);
    next = Clock::now();
    run.deduplication = Seconds(mark, next);
    run.segments = segments.GetSize();
    run.unique = unique.GetSize();

    // The floors the slab, zone and furniture phases look up.
    mark = next;
    short floors = 0;
    const StoryFloorIndex index(building, preparation.elevationToFloor);
    for (const TavroStory& story : building.stories)
        floors += index.FloorOf(story.heightOffset) + index.FloorOf(story.heightOffset);
    for (const FurnitureObject& object : building.furnitureObjects)
        floors += BuildingOrchestrator::ResolveFurnitureFloor(object, index);
    benchmark::DoNotOptimize(floors);
    next = Clock::now();
    run.lookups = Seconds(mark, next);

    // The door candidates: the walls (here the unique segments) on the grid, the walls near each door.
    mark = next;
    DoorWallGrid grid;
    for (UIndex i = 0; i < unique.GetSize(); ++i) {
        const BuildingOrchestrator::WallSegment& wall = unique[i];
        API_Guid guid = {};
        guid.data1 = i + 1;
        grid.Add(wall.floor, guid, API_Coord{wall.start.x / 1000.0, wall.start.y / 1000.0},
                 API_Coord{wall.end.x / 1000.0, wall.end.y / 1000.0});
    }
    USize candidates = 0;
    for (const Transition& door : building.transitions) {
        const short* floor = preparation.storyFloors.GetPtr(door.storyId);
        const API_Coord point{door.location.x / 1000.0, door.location.y / 1000.0};
        candidates +=
            (floor != nullptr ? grid.NearOnFloor(*floor, point) : grid.NearOnAnyFloor(point)).GetSize();
    }
    benchmark::DoNotOptimize(candidates);
    run.doorCandidates = Seconds(mark, Clock::now());
    run.hostCalls = HostDriver::CallLog().size() - callsBefore;
    HostDriver::ResetHost();
    return run;
}

// The elements a generated building must leave in the model. Its units carry a plan template, so
// each is placed as an instance of the template's module, which holds the unit's own walls,
// doors, furniture and rooms. The model gets, per story, its slab, its gross-floor-area zone and
// the six walls of its wall guides (four facades, two corridor walls), and per unit its module
// instance and its entrance door, which stands in a corridor wall.
ElementCounts Expected(int stories, int unitsPerStory) {
    const auto s = static_cast<std::size_t>(stories);
    const std::size_t units = s * static_cast<std::size_t>(unitsPerStory);
    ElementCounts c;
    c.slabs = s;
    c.walls = 6 * s;
    c.doors = units;
    c.furniture = 0;
    c.zones = s;
    c.modules = units;
    return c;
}

struct Case {
    const char* shape;
    int stories = 0, unitsPerStory = 0;
    int Units() const { return stories * unitsPerStory; }
};

// Each case's rounds, and its figures of the last round.
struct Figures {
    std::vector<double> total, addOn;
    double hostCallsPerUnit = 0.0;
    TavroBench::Heap heap;
};

void PrintTable(const std::vector<Case>& cases, const std::vector<Figures>& figures, int rounds) {
    std::printf(
        "\nBuilding import, median of %d interleaved rounds; peak heap: the highest heap growth during "
        "the page call (add-on and stand-in)\n",
        rounds);
    std::printf("%-6s %6s %10s %10s %10s %7s %11s %10s %10s %10s\n", "shape", "units", "total ms",
                "add-on ms", "host ms", "add-on", "calls/unit", "peak MB", "x10 time", "x10 heap");
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Figures& f = figures[k];
        const double total = TavroBench::Median(f.total), addOn = TavroBench::Median(f.addOn);
        char timeRatio[32] = "", heapRatio[32] = "";
        if (k > 0 && std::string(cases[k - 1].shape) == cases[k].shape &&
            cases[k - 1].Units() * 10 == cases[k].Units()) {
            const Figures& p = figures[k - 1];
            std::snprintf(timeRatio, sizeof timeRatio, "%.2f", total / TavroBench::Median(p.total));
            std::snprintf(heapRatio, sizeof heapRatio, "%.2f",
                          static_cast<double>(f.heap.peak) / static_cast<double>(p.heap.peak));
        }
        std::printf("%-6s %6d %10.2f %10.2f %10.2f %6.1f%% %11.1f %10.2f %10s %10s\n", cases[k].shape,
                    cases[k].Units(), total * 1e3, addOn * 1e3, (total - addOn) * 1e3,
                    total > 0 ? 100.0 * addOn / total : 0.0, f.hostCallsPerUnit,
                    TavroBench::Megabytes(f.heap.peak), timeRatio, heapRatio);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = TavroBench::Rounds(argc, argv);
    const std::string only = TavroBench::Option(argc, argv, "only", "");
    // Wide: five stories of 2, 20 and 200 units. Tall: 5, 50 and 500 stories of two units.
    std::vector<Case> cases;
    for (const Case& c : {Case{"wide", 5, 2}, Case{"wide", 5, 20}, Case{"wide", 5, 200}, Case{"tall", 5, 2},
                          Case{"tall", 50, 2}, Case{"tall", 500, 2}, Case{"ref", 20, 30}}) {
        if (only.empty() || only == std::string(c.shape) + "/" + std::to_string(c.Units()))
            cases.push_back(c);
    }
    if (cases.empty()) {
        std::fprintf(stderr, "no case %s\n", only.c_str());
        return 2;
    }

    // First an untimed import of each, with its heap counted: it must give the building's elements.
    std::vector<Figures> figures(cases.size());
    bool right = true;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const ImportRun run = RunImport(BuildingOf(c.stories, c.unitsPerStory).argument, true);
        figures[k].heap = run.heap;
        const ElementCounts expected = Expected(c.stories, c.unitsPerStory);
        if (!run.succeeded || !(run.created == expected)) {
            std::fprintf(stderr, "%s/%d: %s; the model has %s, the building %s\n", c.shape, c.Units(),
                         run.succeeded ? "the import succeeded"
                                       : ("the import failed: " + run.reply.substr(0, 200)).c_str(),
                         Describe(run.created).c_str(), Describe(expected).c_str());
            right = false;
        }
    }
    if (!right)
        return 1;
    std::printf("every import succeeded and left exactly its building's elements in the model\n");

    for (int r = 0; r < rounds; ++r)
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const Building& building = BuildingOf(cases[k].stories, cases[k].unitsPerStory);
            const ImportRun import = RunImport(building.argument);
            if (!import.succeeded) {
                std::fprintf(stderr, "%s/%d: the import failed: %s\n", cases[k].shape, cases[k].Units(),
                             import.reply.substr(0, 200).c_str());
                return 1;
            }
            figures[k].total.push_back(import.seconds);
            figures[k].addOn.push_back(RunAddOnSteps(building.texts).Total());
            figures[k].hostCallsPerUnit = static_cast<double>(import.hostCalls) / cases[k].Units();
        }
    PrintTable(cases, figures, rounds);
    return 0;
}
