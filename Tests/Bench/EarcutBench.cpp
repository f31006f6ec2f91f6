// The triangulator, through its header and through the add-on's entry point, beside the GLU tessellator
// on the same polygons. Each run reports ops/s and the relative area error of its triangles; a run with
// a wrong area, triangle count or a point left out fails. A closing table gives the times and ratios.

#include "ZoneBoundary/PolygonTriangulation.hpp"

#include <mapbox/earcut.hpp>

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Point = std::array<double, 2>;
using Ring = std::vector<Point>;
using Polygon = std::vector<Ring>;

constexpr double kPi = 3.14159265358979323846;

// Star-shaped around (cx, cy), hence simple, with the radius given per angle.
Ring RadialRing(double cx, double cy, int n, bool clockwise, const std::function<double(double)>& radius) {
    Ring ring;
    ring.reserve(n);
    // The ring stays open, with the first point not repeated at the end, since earcut, GLU and
    // PolygonArea close rings themselves. With n = 8 the angles run from 0 to 315 degrees.
    for (int k = 0; k < n; ++k) {
        const double t = 2 * kPi * k / n * (clockwise ? -1 : 1);
        const double r = radius(t);
        ring.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return ring;
}

Polygon Building15() {
    return {{{0, 0},
             {20, 0},
             {20, 8},
             {26, 8},
             {26, 18},
             {20, 18},
             {20, 24},
             {12, 24},
             {12, 30},
             {4, 30},
             {0, 26},
             {0, 16},
             {-4, 16},
             {-4, 6},
             {0, 6}}};
}

Polygon Concave100() {
    return {RadialRing(0, 0, 100, false, [](double t) {
        // Gets the corner's index back from its angle. The division may land a hair below k, so it
        // is rounded; a plain cast could turn 3 into 2 and put two corners of the same radius side
        // by side.
        const int k = static_cast<int>(std::lround(t / (2 * kPi) * 100));
        return k % 2 ? 5.0 : 10.0;
    })};
}

// 2,500 outline points and ten holes of 50 points each.
Polygon Outline2500WithHoles() {
    // The radius stays between 92 and 108, and the outer holes reach at most 55 + 9.5 = 64.5 from
    // the centre. Their centres are about 37.6 apart, more than twice 9.5, so no hole touches the
    // outline or another hole. PolygonArea relies on that.
    Polygon polygon{RadialRing(0, 0, 2500, false, [](double t) { return 100 + 8 * std::sin(24 * t); })};
    auto hole = [](double t) { return 8 + 1.5 * std::sin(5 * t); };
    polygon.push_back(RadialRing(0, 0, 50, true, hole));
    for (int k = 0; k < 9; ++k) {
        const double a = 2 * kPi * k / 9;
        polygon.push_back(RadialRing(55 * std::cos(a), 55 * std::sin(a), 50, true, hole));
    }
    return polygon;
}

Polygon Outline10000() {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> noise(-1, 1);
    // The radius draws a new number per call, and RadialRing calls it once per corner in order, so
    // the fixed seed repeats the outline. The factor stays between 0.65 and 1.35, hence positive.
    return {RadialRing(0, 0, 10000, false,
                       [&](double t) { return 100 * (1 + 0.3 * std::sin(7 * t) + 0.05 * noise(rng)); })};
}

Polygon Smooth10000() {
    return {RadialRing(0, 0, 10000, false, [](double t) { return 100 * (1 + 0.3 * std::sin(7 * t)); })};
}

// A square with rows x rows small octagonal holes on a grid.
Polygon HoleGrid(int rows) {
    // Cells are 10 wide with a hole of radius 3 in the middle, which leaves a gap of 4 between
    // neighbours.
    const double size = 10.0 * rows;
    Polygon polygon{{{0, 0}, {size, 0}, {size, size}, {0, size}}};
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < rows; ++j) {
            polygon.push_back(RadialRing(10 * i + 5, 10 * j + 5, 8, true, [](double) { return 3.0; }));
        }
    }
    return polygon;
}

Polygon Holes200() {
    Polygon polygon = HoleGrid(20);
    // Holes are stored column by column, so the square and its first 200 holes fill x from 0 to
    // 100 and the right half stays solid. The expected count is 1604 points + 400 - 2 = 2002
    // triangles.
    polygon.resize(201); // 20 x 10 of the grid
    return polygon;
}

Polygon Holes1600() {
    return HoleGrid(40);
}

// A cross whose twelve sides hold 1,000 points each, evenly spaced on integer coordinates.
Polygon Collinear12000() {
    const std::vector<Point> corners = {{1000, 0},    {2000, 0},    {2000, 1000}, {3000, 1000},
                                        {3000, 2000}, {2000, 2000}, {2000, 3000}, {1000, 3000},
                                        {1000, 2000}, {0, 2000},    {0, 1000},    {1000, 1000}};
    Ring ring;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Point& a = corners[k];
        const Point& b = corners[(k + 1) % corners.size()];
        for (int s = 0; s < 1000; ++s) {
            // Step 999 stops one short of the next corner, which the next side adds, so no point
            // comes twice. Multiplying before dividing keeps coordinates whole: 1000 * 333 / 1000
            // is exactly 333, which leaves the points of a side exactly collinear.
            ring.push_back({a[0] + (b[0] - a[0]) * s / 1000, a[1] + (b[1] - a[1]) * s / 1000});
        }
    }
    return {ring};
}

// 1,000 sharp points: 2,000 corners alternately at radius 100 and 20.
Polygon Star2000() {
    return {RadialRing(0, 0, 2000, false, [](double t) {
        const int k = static_cast<int>(std::lround(t / (2 * kPi) * 2000));
        return k % 2 ? 20.0 : 100.0;
    })};
}

// Small outlines, the add-on's most common input.
Polygon Square4() {
    return {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}};
}

Polygon LShape6() {
    return {{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}}};
}

// A room with two square columns.
Polygon RectangleTwoColumns() {
    return {{{0, 0}, {12, 0}, {12, 6}, {0, 6}},
            {{3, 2}, {3, 3}, {4, 3}, {4, 2}},
            {{8, 2}, {8, 3}, {9, 3}, {9, 2}}};
}

Ring Square(double half) {
    return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

Polygon SquareWithCircularHole5000() {
    return {Square(100), RadialRing(0, 0, 5000, true, [](double) { return 60.0; })};
}

Polygon Annulus(int outer, int inner) {
    return {RadialRing(0, 0, outer, false, [](double) { return 100.0; }),
            RadialRing(0, 0, inner, true, [](double) { return 50.0; })};
}

// Ten random star-shaped holes of 40 points, one in each of ten cells of a square.
Polygon RandomHoles10() {
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> unit(0, 1);
    Polygon polygon{{{0, 0}, {100, 0}, {100, 40}, {0, 40}}};
    for (int k = 0; k < 10; ++k) {
        const double cx = 10 + 20 * (k % 5) + 4 * (unit(rng) - 0.5);
        const double cy = 10 + 20 * (k / 5) + 4 * (unit(rng) - 0.5);
        polygon.push_back(RadialRing(cx, cy, 40, true, [&](double) { return 3 + 4 * unit(rng); }));
    }
    return polygon;
}

// Teeth of the given width and length, as far apart as they are wide, on a back of the given depth.
Polygon CombOf(int teeth, double width, double length, double back) {
    Ring ring{{0, 0}};
    for (int k = 0; k < teeth; ++k) {
        const double x = 2 * width * k;
        ring.push_back({x + width, 0});
        ring.push_back({x + width, -length});
        ring.push_back({x + 2 * width, -length});
        ring.push_back({x + 2 * width, 0});
    }
    const double end = 2 * width * teeth + width;
    ring.push_back({end, 0});
    ring.push_back({end, back});
    ring.push_back({0, back});
    return {ring};
}

// 100 teeth 0.01 wide and 10 long: 404 points.
Polygon ThinComb404() {
    return CombOf(100, 0.01, 10, 0.01);
}

// 500 teeth, each 1 wide and 20 long, on a back 2 deep: 2,004 points.
Polygon Comb500() {
    return CombOf(500, 1, 20, 2);
}

// Applies the shoelace formula per ring, adding the first and subtracting the others as holes. The
// absolute value makes winding irrelevant, but holes must lie inside the outline and apart from
// each other.
double PolygonArea(const Polygon& polygon) {
    double area = 0;
    for (std::size_t r = 0; r < polygon.size(); ++r) {
        const Ring& ring = polygon[r];
        double sum = 0;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const Point& p = ring[k];
            const Point& q = ring[(k + 1) % ring.size()];
            // Working relative to the ring's first corner keeps the products small, so a ring far
            // from the origin loses fewer digits.
            sum += (p[0] - ring[0][0]) * (q[1] - ring[0][1]) - (q[0] - ring[0][0]) * (p[1] - ring[0][1]);
        }
        area += (r == 0 ? 1 : -1) * std::fabs(sum / 2);
    }
    return area;
}

double TrianglesArea(const std::vector<Point>& points, const std::vector<std::uint32_t>& indices) {
    double area = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Point& a = points[indices[t]];
        const Point& b = points[indices[t + 1]];
        const Point& c = points[indices[t + 2]];
        // Absolute areas can't cancel out, so a flipped or overlapping triangle still adds to the
        // total.
        area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
    }
    return area;
}

std::vector<Point> Flatten(const Polygon& polygon) {
    std::vector<Point> points;
    for (const Ring& ring : polygon) {
        points.insert(points.end(), ring.begin(), ring.end());
    }
    return points;
}

// GLU's tessellator, set up to give plain triangles with the odd winding rule (holes cut out).
class GluTriangulator {
public:
    // Copies the rings into one list of 3D points, as GLU reads three doubles per vertex, and
    // keeps the ring sizes so that Run can find the contours again.
    explicit GluTriangulator(const Polygon& polygon) : tess_(gluNewTess()) {
        for (const Ring& ring : polygon) {
            for (const Point& p : ring) {
                coords_.push_back({p[0], p[1], 0});
            }
            ringSizes_.push_back(ring.size());
        }
        gluTessProperty(tess_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess_, 0, 0, 1);
        gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&Begin));
        gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&Vertex));
        // Merely registering an edge flag callback makes GLU emit separate triangles instead of
        // fans and strips. Without it the indices gathered by Vertex would not fall into threes.
        gluTessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&EdgeFlag));
        gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Combine));
    }
    ~GluTriangulator() { gluDeleteTess(tess_); }
    GluTriangulator(const GluTriangulator&) = delete;
    GluTriangulator& operator=(const GluTriangulator&) = delete;

    // Feeds the contours to GLU and returns the indices its callbacks have gathered once
    // gluTessEndPolygon is done. The reference is to a member that the next Run clears, so a
    // caller who wants to keep the result must copy it.
    const std::vector<std::uint32_t>& Run() {
        indices_.clear();
        added_.clear();
        gluTessBeginPolygon(tess_, this);
        std::size_t k = 0;
        for (std::size_t size : ringSizes_) {
            gluTessBeginContour(tess_);
            // k runs on across contours, and the vertex data is this index cast to a pointer, not
            // an address. With rings of 4 and 8 points, the second contour sends 4 to 11.
            for (std::size_t end = k + size; k < end; ++k) {
                gluTessVertex(tess_, coords_[k].data(), reinterpret_cast<void*>(k));
            }
            gluTessEndContour(tess_);
        }
        gluTessEndPolygon(tess_);
        return indices_;
    }

    // Input points followed by any point GLU made at a crossing.
    std::vector<Point> Points() const {
        // Matches the indices of the latest Run only, since each Run empties added_ and fills it
        // anew.
        std::vector<Point> points;
        for (const auto& c : coords_) {
            points.push_back({c[0], c[1]});
        }
        for (const auto& c : added_) {
            points.push_back({c[0], c[1]});
        }
        return points;
    }

private:
    static void Begin(GLenum, void*) {}
    static void EdgeFlag(GLboolean, void*) {}
    static void Vertex(void* vertex, void* self) {
        static_cast<GluTriangulator*>(self)->indices_.push_back(
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(vertex)));
    }
    static void Combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
        auto* self = static_cast<GluTriangulator*>(data);
        // The point is stored before it is numbered, hence the - 1: with 100 input points the
        // first new one gets index 100, just where Points puts it.
        self->added_.push_back({coords[0], coords[1], coords[2]});
        *out = reinterpret_cast<void*>(self->coords_.size() + self->added_.size() - 1);
    }

    GLUtesselator* tess_;
    std::vector<std::array<GLdouble, 3>> coords_;
    std::deque<std::array<GLdouble, 3>> added_;
    std::vector<std::size_t> ringSizes_;
    std::vector<std::uint32_t> indices_;
};

void Report(benchmark::State& state, double areaError, std::size_t triangles) {
    // The rate flag makes the library divide the iterations by the measured time.
    // ComparisonReporter looks up ops/s and area_err by these names with at, which throws if one
    // is missing.
    state.counters["ops/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["area_err"] = areaError;
    state.counters["triangles"] = static_cast<double>(triangles);
}

// Set when a triangulation is wrong; the run then fails.
bool g_wrong = false;

// The triangles must cover the polygon's area; ours must also use every point and give n + 2h - 2
// triangles (expectedTriangles 0: not checked).
bool Check(benchmark::State& state, const char* engine, double areaError, std::size_t triangles,
           std::size_t expectedTriangles, bool everyPointUsed) {
    constexpr double kTolerance = 1e-9;
    if (areaError <= kTolerance && (expectedTriangles == 0 || triangles == expectedTriangles) &&
        everyPointUsed) {
        return true;
    }
    const std::string message =
        std::string(engine) + ": area error " + std::to_string(areaError) + ", " + std::to_string(triangles) +
        " triangles" + (expectedTriangles ? " (expected " + std::to_string(expectedTriangles) + ")" : "") +
        (everyPointUsed ? "" : ", points left out");
    state.SkipWithError(message.c_str());
    g_wrong = true;
    return false;
}

std::size_t CleanTriangleCount(const Polygon& polygon) {
    std::size_t points = 0;
    for (const Ring& ring : polygon) {
        points += ring.size();
    }
    // A bridge to a hole repeats two corners, so n points and h holes act as one ring of n + 2h
    // corners. Outline2500WithHoles gives 3000 + 20 - 2 = 3018. The outline must be present, as
    // the unsigned subtraction would wrap for an empty polygon.
    return points + 2 * (polygon.size() - 1) - 2;
}

bool EveryPointUsed(std::size_t points, const std::vector<std::uint32_t>& indices) {
    std::vector<char> used(points, 0);
    for (std::uint32_t i : indices) {
        if (i < points) {
            used[i] = 1;
        }
    }
    return std::find(used.begin(), used.end(), 0) == used.end();
}

// Checks one result of ours; false (the run failed) when it is wrong.
bool CheckOurs(benchmark::State& state, const char* engine, const Polygon& polygon,
               const std::vector<std::uint32_t>& indices, double& error) {
    const std::vector<Point> points = Flatten(polygon);
    const double area = PolygonArea(polygon);
    error = std::fabs(TrianglesArea(points, indices) - area) / area;
    return Check(state, engine, error, indices.size() / 3, CleanTriangleCount(polygon),
                 EveryPointUsed(points.size(), indices));
}

void BenchHeader(benchmark::State& state, const Polygon& polygon) {
    double error = 0;
    const std::vector<std::uint32_t> once = mapbox::earcut<std::uint32_t>(polygon);
    if (!CheckOurs(state, "header", polygon, once, error)) {
        return;
    }
    for (auto _ : state) {
        auto indices = mapbox::earcut<std::uint32_t>(polygon);
        benchmark::DoNotOptimize(indices.data());
    }
    Report(state, error, once.size() / 3);
}

// The add-on's entry point on the polygon's points numbered ring after ring.
class EntryPoint {
public:
    explicit EntryPoint(const Polygon& polygon) {
        int next = 0;
        for (std::size_t r = 0; r < polygon.size(); ++r) {
            GS::Array<int> ring;
            for (const Point& p : polygon[r]) {
                points_.Push({p[0], p[1]});
                ring.Push(next++);
            }
            if (r == 0) {
                face_ = ring;
            } else {
                holes_.Push(ring);
            }
        }
    }
    bool Run(GS::Array<int>& triangles) const {
        return PolygonTriangulation::Triangulate(face_, holes_, points_, triangles);
    }

private:
    GS::Array<int> face_;
    GS::Array<GS::Array<int>> holes_;
    GS::Array<std::pair<double, double>> points_;
};

void BenchEntryPoint(benchmark::State& state, const Polygon& polygon) {
    const EntryPoint entry(polygon);
    GS::Array<int> triangles;
    if (!entry.Run(triangles)) {
        state.SkipWithError("entry point: no triangles");
        g_wrong = true;
        return;
    }
    const std::vector<std::uint32_t> once(triangles.begin(), triangles.end());
    double error = 0;
    if (!CheckOurs(state, "entry point", polygon, once, error)) {
        return;
    }
    for (auto _ : state) {
        entry.Run(triangles);
        benchmark::DoNotOptimize(triangles.GetSize());
    }
    Report(state, error, once.size() / 3);
}

void BenchGlu(benchmark::State& state, const Polygon& polygon) {
    GluTriangulator glu(polygon);
    const std::vector<std::uint32_t> once = glu.Run();
    const double area = PolygonArea(polygon);
    const double error = std::fabs(TrianglesArea(glu.Points(), once) - area) / area;
    if (!Check(state, "GLU", error, once.size() / 3, 0, true)) {
        return;
    }
    for (auto _ : state) {
        const auto& indices = glu.Run();
        benchmark::DoNotOptimize(indices.data());
    }
    Report(state, error, once.size() / 3);
}

// Console output as usual, then one line per input kind with the engines side by side (medians of the
// repeated runs).
class ComparisonReporter : public benchmark::ConsoleReporter {
public:
    explicit ComparisonReporter(std::vector<std::string> polygons) : polygons_(std::move(polygons)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const auto slash = name.find('/');
            if (slash == std::string::npos) {
                continue;
            }
            Result& result = results_[name.substr(slash + 1)][name.substr(0, slash)];
            if (result.fromMedian && !median) {
                continue;
            }
            result.opsPerSecond = run.counters.at("ops/s").value;
            result.fromMedian = median;
        }
    }

    void PrintSummary() {
        std::printf("\nTriangulator against GLU (median times; ratio = GLU's time / ours)\n");
        std::printf("%-26s %12s %12s %12s %9s %9s\n", "input", "GLU us", "header us", "entry us", "header",
                    "entry");
        for (const std::string& polygon : polygons_) {
            auto& engines = results_[polygon];
            if (!engines.count("Header") || !engines.count("GLU") || !engines.count("Entry")) {
                continue;
            }
            const double glu = 1e6 / engines["GLU"].opsPerSecond;
            const double header = 1e6 / engines["Header"].opsPerSecond;
            const double entry = 1e6 / engines["Entry"].opsPerSecond;
            std::printf("%-26s %12.3f %12.3f %12.3f %8.2fx %8.2fx\n", polygon.c_str(), glu, header, entry,
                        glu / header, glu / entry);
        }
    }

private:
    struct Result {
        double opsPerSecond = 0;
        bool fromMedian = false;
    };
    std::vector<std::string> polygons_;
    std::map<std::string, std::map<std::string, Result>> results_;
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::pair<std::string, Polygon>> polygons = {
        {"Square4", Square4()},
        {"LShape6", LShape6()},
        {"RectangleTwoColumns", RectangleTwoColumns()},
        {"Building15", Building15()},
        {"Concave100", Concave100()},
        {"ThinComb404", ThinComb404()},
        {"Comb500", Comb500()},
        {"Star2000", Star2000()},
        {"Outline10000", Outline10000()},
        {"Smooth10000", Smooth10000()},
        {"Collinear12000", Collinear12000()},
        {"SquareHole5000", SquareWithCircularHole5000()},
        {"Annulus5000_5000", Annulus(5000, 5000)},
        {"Annulus20000_5000", Annulus(20000, 5000)},
        {"RandomHoles10", RandomHoles10()},
        {"Outline2500WithHoles", Outline2500WithHoles()},
        {"Holes200", Holes200()},
        {"Holes1600", Holes1600()},
    };
    std::vector<std::string> names;
    for (const auto& [name, polygon] : polygons) {
        names.push_back(name);
        benchmark::RegisterBenchmark(("Header/" + name).c_str(), BenchHeader, polygon);
        benchmark::RegisterBenchmark(("Entry/" + name).c_str(), BenchEntryPoint, polygon);
        benchmark::RegisterBenchmark(("GLU/" + name).c_str(), BenchGlu, polygon);
    }
    // Repeated, interleaved runs by default, so that load on the machine weighs on all engines alike;
    // flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.05";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates, minTime});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    ComparisonReporter reporter(names);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    if (g_wrong) {
        std::fprintf(stderr, "wrong triangles: see the errors above\n");
        return 1;
    }
    return 0;
}
