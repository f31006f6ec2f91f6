// Reading a large generated building (40 and 160 stories) with the building and space readers,
// beside two baselines that parse the same texts into RapidJSON DOMs one after the other, as the
// readers do: RapidJSON as the add-on builds it (its checks throw) and RapidJSON as it ships.
// Times, their ratios, and the heap each one needs at its peak.

#include "Data/PlanTemplateParser.hpp"

#include "HeapCounter.hpp"
#include "LargeBuilding.hpp"
#include "StockRapidJson.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUnitsPerStory = 50;

struct HostTexts {
    GS::UniString stories, units, transitions, furniture, furnitureTemplates, spaces, project, zoneUnits;
};

GS::UniString Host(const std::string& utf8) {
    return GS::UniString(utf8.c_str(), static_cast<USize>(utf8.size()), CC_UTF8);
}

// A generated building, as JSON and as the host texts the readers get.
struct Building {
    LargeBuildingTexts json;
    HostTexts host;

    std::vector<const std::string*> BuildingJson() const {
        return {&json.stories, &json.units, &json.transitions, &json.furniture, &json.furnitureTemplates};
    }
    std::vector<const std::string*> SpacesJson() const {
        return {&json.spaces, &json.project, &json.zoneUnits};
    }
};

const Building& Generated(int storyCount) {
    static std::map<int, Building> buildings;
    auto found = buildings.find(storyCount);
    if (found == buildings.end()) {
        LargeBuildingTexts json = GenerateLargeBuilding(storyCount, kUnitsPerStory);
        HostTexts host{Host(json.stories),
                       Host(json.units),
                       Host(json.transitions),
                       Host(json.furniture),
                       Host(json.furnitureTemplates),
                       Host(json.spaces),
                       Host(json.project),
                       Host(json.zoneUnits)};
        found = buildings.emplace(storyCount, Building{std::move(json), std::move(host)}).first;
    }
    return found->second;
}

const Building& Generated(const benchmark::State& state) {
    return Generated(static_cast<int>(state.range(0)));
}

using TavroBench::Heap;
using TavroBench::MeasureHeap;
using TavroBench::Megabytes;

// Frees the records. glibc defers merging the freed small blocks to the next large request; one
// is made here, so that this part of releasing is not counted as reading.
template <typename Records> void Release(std::unique_ptr<Records>& records) {
    records.reset();
    void* block = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

void SetBytes(benchmark::State& state, const std::vector<const std::string*>& texts) {
    std::size_t bytes = 0;
    for (const std::string* text : texts)
        bytes += text->size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["json_MB"] = Megabytes(static_cast<long long>(bytes));
}

// The readers, into records the caller owns.
bool ReadBuilding(const HostTexts& in, TavroBuildingData& building) {
    GS::UniString error;
    return PlanTemplateParser::ParseBuildingData(in.stories, in.units, in.transitions, in.furniture,
                                                 in.furnitureTemplates, building, error);
}

bool ReadSpaces(const HostTexts& in, TavroSpaceData& data) {
    GS::UniString error;
    return PlanTemplateParser::ParseSpacesData(in.spaces, in.project, in.zoneUnits, data, error);
}

// The baselines: each text parsed into a DOM that is dropped before the next one is parsed.
void AddOnDoms(const std::vector<const std::string*>& texts) {
    for (const std::string* text : texts) {
        rapidjson::Document doc;
        doc.Parse(text->c_str());
        benchmark::DoNotOptimize(doc);
    }
}

void StockDoms(const std::vector<const std::string*>& texts) {
    for (const std::string* text : texts) {
        const bool parsed = StockRapidJson::Parse(*text);
        benchmark::DoNotOptimize(parsed);
    }
}

template <typename Records, typename Reading>
void Reader(benchmark::State& state, Reading reading, const std::vector<const std::string*>& texts) {
    for (auto _ : state) {
        auto records = std::make_unique<Records>();
        if (!reading(*records))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(records);
        state.PauseTiming(); // releasing the records is no part of reading them
        Release(records);
        state.ResumeTiming();
    }
    auto kept = std::make_unique<Records>();
    const Heap heap = MeasureHeap([&] { reading(*kept); });
    state.counters["peak_MB"] = Megabytes(heap.peak);
    state.counters["held_MB"] = Megabytes(heap.held);
    state.counters["allocs"] = static_cast<double>(heap.allocations);
    Release(kept);
    SetBytes(state, texts);
}

template <typename Parse>
void Baseline(benchmark::State& state, Parse parse, const std::vector<const std::string*>& texts) {
    for (auto _ : state)
        parse(texts);
    const Heap heap = MeasureHeap([&] { parse(texts); });
    state.counters["peak_MB"] = Megabytes(heap.peak);
    state.counters["allocs"] = static_cast<double>(heap.allocations);
    SetBytes(state, texts);
}

void ReadBuilding(benchmark::State& state) {
    const Building& b = Generated(state);
    Reader<TavroBuildingData>(
        state, [&](TavroBuildingData& building) { return ReadBuilding(b.host, building); }, b.BuildingJson());
}
void AddOnDomsBuilding(benchmark::State& state) {
    Baseline(state, AddOnDoms, Generated(state).BuildingJson());
}
void StockDomsBuilding(benchmark::State& state) {
    Baseline(state, StockDoms, Generated(state).BuildingJson());
}
void ReadSpaces(benchmark::State& state) {
    const Building& b = Generated(state);
    Reader<TavroSpaceData>(
        state, [&](TavroSpaceData& data) { return ReadSpaces(b.host, data); }, b.SpacesJson());
}
void AddOnDomsSpaces(benchmark::State& state) {
    Baseline(state, AddOnDoms, Generated(state).SpacesJson());
}
void StockDomsSpaces(benchmark::State& state) {
    Baseline(state, StockDoms, Generated(state).SpacesJson());
}

void StoryCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("stories")->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);
}

BENCHMARK(ReadBuilding)->Apply(StoryCounts);
BENCHMARK(AddOnDomsBuilding)->Apply(StoryCounts);
BENCHMARK(StockDomsBuilding)->Apply(StoryCounts);
BENCHMARK(ReadSpaces)->Apply(StoryCounts);
BENCHMARK(AddOnDomsSpaces)->Apply(StoryCounts);
BENCHMARK(StockDomsSpaces)->Apply(StoryCounts);

// Reading and both baselines taken in turns within each iteration, so that all see the same load
// of the machine: "x_addon" and "x_stock" are reading time over each baseline's time, and
// "mem_addon" and "mem_stock" the same for the heap at its peak. The records are released
// outside the timed parts.
template <typename Records, typename Reading>
void Ratios(benchmark::State& state, Reading reading, const std::vector<const std::string*>& texts) {
    using Clock = std::chrono::steady_clock;
    Clock::duration readingTime{}, addOnTime{}, stockTime{};
    std::unique_ptr<Records> records;
    for (auto _ : state) {
        Release(records);
        records = std::make_unique<Records>();
        const auto t0 = Clock::now();
        reading(*records);
        const auto t1 = Clock::now();
        AddOnDoms(texts);
        const auto t2 = Clock::now();
        StockDoms(texts);
        const auto t3 = Clock::now();
        readingTime += t1 - t0;
        addOnTime += t2 - t1;
        stockTime += t3 - t2;
        benchmark::DoNotOptimize(records);
    }
    Release(records);
    const double reading_s = std::chrono::duration<double>(readingTime).count();
    state.counters["x_addon"] = reading_s / std::chrono::duration<double>(addOnTime).count();
    state.counters["x_stock"] = reading_s / std::chrono::duration<double>(stockTime).count();

    auto kept = std::make_unique<Records>();
    const Heap readingHeap = MeasureHeap([&] { reading(*kept); });
    Release(kept);
    const Heap addOnHeap = MeasureHeap([&] { AddOnDoms(texts); });
    const Heap stockHeap = MeasureHeap([&] { StockDoms(texts); });
    state.counters["mem_addon"] = static_cast<double>(readingHeap.peak) / static_cast<double>(addOnHeap.peak);
    state.counters["mem_stock"] = static_cast<double>(readingHeap.peak) / static_cast<double>(stockHeap.peak);
}

void BuildingRatios(benchmark::State& state) {
    const Building& b = Generated(state);
    Ratios<TavroBuildingData>(
        state, [&](TavroBuildingData& building) { return ReadBuilding(b.host, building); }, b.BuildingJson());
}

void SpacesRatios(benchmark::State& state) {
    const Building& b = Generated(state);
    Ratios<TavroSpaceData>(
        state, [&](TavroSpaceData& data) { return ReadSpaces(b.host, data); }, b.SpacesJson());
}

BENCHMARK(BuildingRatios)->Apply(StoryCounts);
BENCHMARK(SpacesRatios)->Apply(StoryCounts);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Generated before any timing.
    Generated(40);
    Generated(160);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
