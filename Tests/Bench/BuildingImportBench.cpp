// The one-call building import of generated buildings through the page command, at 10, 100 and
// 1,000 units in two shapes: a few stories of many units (walls, de-duplication and the door
// search per floor) and many stories of two units (story and floor lookups). Beside it, the
// add-on's steps that make no host call (reading, wall segment collection, de-duplication, floor
// lookups, door candidates from the wall grid) are timed alone on the same buildings; the rest
// of the import is counted as the host's share (the host calls, and the add-on's work between
// them that cannot be timed apart). The closing table gives both shares, the host calls per unit
// and the ratio of each size to the one ten times smaller. perf_host_share.py splits the same
// import by call stacks instead.

#include "Builders/BuildingOrchestrator.hpp"
#include "Builders/DoorWallGrid.hpp"
#include "Builders/StoryFloorIndex.hpp"
#include "Data/PlanTemplateParser.hpp"
#include "UI/BrowserPalette.hpp"

#include "HostDriver.hpp"
#include "JSValueJson.hpp"
#include "LargeBuilding.hpp"
#include "LoadedAddOn.hpp"
#include "PageDriver.hpp"
#include "ScriptedPage.hpp"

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

// One import on a fresh host with the add-on started and its palette open.
struct ImportRun {
    double seconds = 0.0;
    std::size_t hostCalls = 0;
    bool succeeded = false;
    std::string reply;
};

ImportRun RunImport(const std::string& argument) {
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
    const Clock::time_point start = Clock::now();
    HostDriver::PageCallResult result =
        HostDriver::CallPageFunction("ACAPI", "importBuildingComplete", value);
    run.seconds = Seconds(start, Clock::now());
    run.hostCalls = HostDriver::CallLog().size() - callsBefore;
    run.reply = HostDriver::JSValueToJson(result.value);
    run.succeeded = result.called && run.reply.find("\\\"success\\\":true") != std::string::npos;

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

// The last figures of each benchmark, for the closing table.
struct Figures {
    int units = 0;
    double total = 0.0;   // mean of the runs
    double fastest = 0.0; // the fastest run, less disturbed by other work on the machine
    double addOn = 0.0;
    double hostCallsPerUnit = 0.0;
    bool succeeded = false;
};
std::map<std::tuple<std::string, int>, Figures>& AllFigures() {
    static std::map<std::tuple<std::string, int>, Figures> figures;
    return figures;
}

void Record(benchmark::State& state, const char* shape, int units, const ImportRun& import, double fastest,
            const StepRun& steps) {
    const double addOn = steps.Total();
    state.counters["units"] = units;
    state.counters["hostCallsPerUnit"] = static_cast<double>(import.hostCalls) / units;
    state.counters["addOnMs"] = addOn * 1e3;
    state.counters["hostMs"] = (import.seconds - addOn) * 1e3;
    state.counters["readMs"] = steps.reading * 1e3;
    state.counters["collectMs"] = steps.collection * 1e3;
    state.counters["dedupMs"] = steps.deduplication * 1e3;
    state.counters["lookupMs"] = steps.lookups * 1e3;
    state.counters["doorMs"] = steps.doorCandidates * 1e3;
    state.counters["segments"] = static_cast<double>(steps.segments);
    state.counters["uniqueSegments"] = static_cast<double>(steps.unique);
    state.counters["stepHostCalls"] = static_cast<double>(steps.hostCalls);
    state.counters["succeeded"] = import.succeeded ? 1 : 0;
    if (!import.succeeded)
        state.SetLabel("import failed: " + import.reply.substr(0, 200));
    state.counters["fastestMs"] = fastest * 1e3;
    AllFigures()[{shape, units}] = {
        units,           import.seconds, fastest, addOn, static_cast<double>(import.hostCalls) / units,
        import.succeeded};
}

void Measure(benchmark::State& state, const char* shape) {
    const int stories = static_cast<int>(state.range(0));
    const int unitsPerStory = static_cast<int>(state.range(1));
    const Building& building = BuildingOf(stories, unitsPerStory);
    ImportRun import;
    double importSeconds = 0.0;
    double fastest = 0.0;
    for (auto _ : state) {
        import = RunImport(building.argument);
        importSeconds += import.seconds;
        if (fastest == 0.0 || import.seconds < fastest)
            fastest = import.seconds;
        state.SetIterationTime(import.seconds);
    }
    import.seconds = importSeconds / static_cast<double>(state.iterations());
    // The steps alone, as often as the import ran.
    StepRun steps;
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        const StepRun run = RunAddOnSteps(building.texts);
        steps.reading += run.reading;
        steps.collection += run.collection;
        steps.deduplication += run.deduplication;
        steps.lookups += run.lookups;
        steps.doorCandidates += run.doorCandidates;
        steps.hostCalls = run.hostCalls;
        steps.segments = run.segments;
        steps.unique = run.unique;
    }
    const double n = static_cast<double>(state.iterations());
    steps.reading /= n;
    steps.collection /= n;
    steps.deduplication /= n;
    steps.lookups /= n;
    steps.doorCandidates /= n;
    Record(state, shape, stories * unitsPerStory, import, fastest, steps);
}

// Five stories of 2, 20 and 200 units.
void ImportWideBuilding(benchmark::State& state) {
    Measure(state, "wide");
}
BENCHMARK(ImportWideBuilding)
    ->Args({5, 2})
    ->Args({5, 20})
    ->Args({5, 200})
    ->MinTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The reference building of 20 stories of 30 units, once: the run to measure memory on
// (heaptrack --benchmark_filter=ImportReferenceBuilding).
void ImportReferenceBuilding(benchmark::State& state) {
    Measure(state, "reference");
}
BENCHMARK(ImportReferenceBuilding)->Args({20, 30})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 5, 50 and 500 stories of two units.
void ImportTallBuilding(benchmark::State& state) {
    Measure(state, "tall");
}
BENCHMARK(ImportTallBuilding)
    ->Args({5, 2})
    ->Args({50, 2})
    ->Args({500, 2})
    ->MinTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PrintTable() {
    std::printf("\n%-6s %6s %10s %10s %10s %10s %7s %11s %10s %10s\n", "shape", "units", "total ms",
                "fastest ms", "add-on ms", "host ms", "add-on", "calls/unit", "x10 total", "x10 fastest");
    const Figures* previous = nullptr;
    std::string previousShape;
    for (const auto& [key, f] : AllFigures()) {
        const std::string& shape = std::get<0>(key);
        char ratio[32] = "";
        char fastestRatio[32] = "";
        if (previous != nullptr && previousShape == shape && previous->units * 10 == f.units &&
            previous->total > 0 && previous->fastest > 0) {
            std::snprintf(ratio, sizeof ratio, "%.2f", f.total / previous->total);
            std::snprintf(fastestRatio, sizeof fastestRatio, "%.2f", f.fastest / previous->fastest);
        }
        std::printf("%-6s %6d %10.2f %10.2f %10.2f %10.2f %6.1f%% %11.1f %10s %10s%s\n", shape.c_str(),
                    f.units, f.total * 1e3, f.fastest * 1e3, f.addOn * 1e3, (f.total - f.addOn) * 1e3,
                    f.total > 0 ? 100.0 * f.addOn / f.total : 0.0, f.hostCallsPerUnit, ratio, fastestRatio,
                    f.succeeded ? "" : "  (import failed)");
        previous = &f;
        previousShape = shape;
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
