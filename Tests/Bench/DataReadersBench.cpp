// Reading a large generated building with the building and space readers, beside RapidJSON's
// bare DOM parse of the same texts: times, their ratio, and the heap each one needs.

#include "Data/PlanTemplateParser.hpp"

#include "LargeBuilding.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

// Heap accounting: every allocation of the process passes through here (glibc's own functions
// do the work), so RapidJSON's pools and the records' arrays are counted alike. It counts only
// while a measurement runs, so that the timed loops pay nothing for it.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
std::atomic<long long> allocations{0};

void Count(long long delta) {
    if (!counting.load(std::memory_order_relaxed))
        return;
    const long long now = liveBytes += delta;
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

} // namespace

extern "C" {
void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    if (p != nullptr && counting.load(std::memory_order_relaxed)) {
        Count(static_cast<long long>(malloc_usable_size(p)));
        ++allocations;
    }
    return p;
}
void* calloc(std::size_t count, std::size_t size) {
    void* p = __libc_calloc(count, size);
    if (p != nullptr && counting.load(std::memory_order_relaxed))
        Count(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
void* realloc(void* old, std::size_t size) {
    if (!counting.load(std::memory_order_relaxed))
        return __libc_realloc(old, size);
    const long long before = old != nullptr ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, size);
    if (p != nullptr)
        Count(static_cast<long long>(malloc_usable_size(p)) - before);
    else if (size == 0)
        Count(-before);
    return p;
}
void free(void* p) {
    if (p != nullptr && counting.load(std::memory_order_relaxed))
        Count(-static_cast<long long>(malloc_usable_size(p)));
    __libc_free(p);
}
}

namespace {

const LargeBuildingTexts& Texts() {
    static const LargeBuildingTexts texts = GenerateLargeBuilding(40, 50);
    return texts;
}

GS::UniString Host(const std::string& utf8) {
    return GS::UniString(utf8.c_str(), static_cast<USize>(utf8.size()), CC_UTF8);
}

struct HostTexts {
    GS::UniString stories, units, transitions, furniture, furnitureTemplates, spaces, project, zoneUnits;
};

const HostTexts& Inputs() {
    static const HostTexts inputs = [] {
        const LargeBuildingTexts& t = Texts();
        return HostTexts{Host(t.stories),
                         Host(t.units),
                         Host(t.transitions),
                         Host(t.furniture),
                         Host(t.furnitureTemplates),
                         Host(t.spaces),
                         Host(t.project),
                         Host(t.zoneUnits)};
    }();
    return inputs;
}

double Megabytes(long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Runs work once more outside the timing and records the heap it needed at its peak and what it
// still holds when done (released by release()).
template <typename Work, typename Release>
void MeasureHeap(benchmark::State& state, Work work, Release release) {
    liveBytes = 0;
    peakBytes = 0;
    allocations = 0;
    counting = true;
    work();
    counting = false;
    state.counters["peak_MB"] = Megabytes(peakBytes.load());
    state.counters["held_MB"] = Megabytes(liveBytes.load());
    state.counters["allocs"] = static_cast<double>(allocations.load());
    release();
}

// Frees the records. glibc defers merging the freed small blocks to the next large request; one
// is made here, so that this part of releasing is not counted as reading.
template <typename Records> void Release(std::unique_ptr<Records>& records) {
    records.reset();
    void* block = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

void SetBytes(benchmark::State& state, std::initializer_list<const std::string*> texts) {
    std::size_t bytes = 0;
    for (const std::string* text : texts)
        bytes += text->size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["json_MB"] = Megabytes(static_cast<long long>(bytes));
}

void ReadBuilding(benchmark::State& state) {
    const HostTexts& in = Inputs();
    auto read = [&](TavroBuildingData& building) {
        GS::UniString error;
        if (!PlanTemplateParser::ParseBuildingData(in.stories, in.units, in.transitions, in.furniture,
                                                   in.furnitureTemplates, building, error))
            state.SkipWithError("building not read");
    };
    for (auto _ : state) {
        auto building = std::make_unique<TavroBuildingData>();
        read(*building);
        benchmark::DoNotOptimize(building);
        state.PauseTiming(); // releasing the records is no part of reading them
        Release(building);
        state.ResumeTiming();
    }
    auto kept = std::make_unique<TavroBuildingData>();
    MeasureHeap(
        state, [&] { read(*kept); }, [&] { kept.reset(); });
    const LargeBuildingTexts& t = Texts();
    SetBytes(state, {&t.stories, &t.units, &t.transitions, &t.furniture, &t.furnitureTemplates});
}

// Parses each text into its own document, as the readers do one after the other.
void BareParse(std::initializer_list<const std::string*> texts) {
    for (const std::string* text : texts) {
        rapidjson::Document doc;
        doc.Parse(text->c_str());
        benchmark::DoNotOptimize(doc);
    }
}

void BareParseAndMeasure(benchmark::State& state, std::initializer_list<const std::string*> texts) {
    for (auto _ : state)
        BareParse(texts);
    std::vector<std::unique_ptr<rapidjson::Document>> docs;
    MeasureHeap(
        state,
        [&] {
            for (const std::string* text : texts) {
                docs.push_back(std::make_unique<rapidjson::Document>());
                docs.back()->Parse(text->c_str());
            }
        },
        [&] { docs.clear(); });
    SetBytes(state, texts);
}

void BareParseBuilding(benchmark::State& state) {
    const LargeBuildingTexts& t = Texts();
    BareParseAndMeasure(state, {&t.stories, &t.units, &t.transitions, &t.furniture, &t.furnitureTemplates});
}

void ReadSpaces(benchmark::State& state) {
    const HostTexts& in = Inputs();
    auto read = [&](TavroSpaceData& data) {
        GS::UniString error;
        if (!PlanTemplateParser::ParseSpacesData(in.spaces, in.project, in.zoneUnits, data, error))
            state.SkipWithError("spaces not read");
    };
    for (auto _ : state) {
        auto data = std::make_unique<TavroSpaceData>();
        read(*data);
        benchmark::DoNotOptimize(data);
        state.PauseTiming();
        Release(data);
        state.ResumeTiming();
    }
    auto kept = std::make_unique<TavroSpaceData>();
    MeasureHeap(
        state, [&] { read(*kept); }, [&] { kept.reset(); });
    const LargeBuildingTexts& t = Texts();
    SetBytes(state, {&t.spaces, &t.project, &t.zoneUnits});
}

void BareParseSpaces(benchmark::State& state) {
    const LargeBuildingTexts& t = Texts();
    BareParseAndMeasure(state, {&t.spaces, &t.project, &t.zoneUnits});
}

BENCHMARK(ReadBuilding)->Unit(benchmark::kMillisecond);
BENCHMARK(BareParseBuilding)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSpaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BareParseSpaces)->Unit(benchmark::kMillisecond);

// Reading and bare parse taken in turns within each iteration, so that both see the same load
// of the machine; "ratio" is reading time over bare-parse time. The records are released
// outside the timed parts.
template <typename Records, typename Reading, typename BareParse>
void Ratio(benchmark::State& state, Reading reading, BareParse bareParse) {
    using Clock = std::chrono::steady_clock;
    Clock::duration readingTime{}, parseTime{};
    std::unique_ptr<Records> records;
    for (auto _ : state) {
        Release(records);
        records = std::make_unique<Records>();
        const auto t0 = Clock::now();
        reading(*records);
        const auto t1 = Clock::now();
        bareParse();
        const auto t2 = Clock::now();
        readingTime += t1 - t0;
        parseTime += t2 - t1;
        benchmark::DoNotOptimize(records);
    }
    Release(records);
    state.counters["ratio"] =
        std::chrono::duration<double>(readingTime) / std::chrono::duration<double>(parseTime);
}

void BuildingRatio(benchmark::State& state) {
    const HostTexts& in = Inputs();
    const LargeBuildingTexts& t = Texts();
    Ratio<TavroBuildingData>(
        state,
        [&](TavroBuildingData& building) {
            GS::UniString error;
            PlanTemplateParser::ParseBuildingData(in.stories, in.units, in.transitions, in.furniture,
                                                  in.furnitureTemplates, building, error);
        },
        [&] {
            BareParse({&t.stories, &t.units, &t.transitions, &t.furniture, &t.furnitureTemplates});
        });
}

void SpacesRatio(benchmark::State& state) {
    const HostTexts& in = Inputs();
    const LargeBuildingTexts& t = Texts();
    Ratio<TavroSpaceData>(
        state,
        [&](TavroSpaceData& data) {
            GS::UniString error;
            PlanTemplateParser::ParseSpacesData(in.spaces, in.project, in.zoneUnits, data, error);
        },
        [&] {
            BareParse({&t.spaces, &t.project, &t.zoneUnits});
        });
}

BENCHMARK(BuildingRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(SpacesRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Inputs(); // generated before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
