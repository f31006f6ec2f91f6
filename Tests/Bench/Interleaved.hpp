#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

// Interleaved rounds for the benchmarks' tables: each round runs every case once, so a busy spell
// of the shared machine falls on all cases alike, and the table gives each case's median round.
namespace TavroBench {

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Seconds per call of `run`, called in batches until `minimum` seconds have passed; `between`
// runs after each batch, untimed.
template <typename Run, typename Between>
double SecondsPerCall(Run&& run, Between&& between, double minimum) {
    using Clock = std::chrono::steady_clock;
    double elapsed = 0.0;
    long calls = 0;
    long batch = 1;
    while (elapsed < minimum) {
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < batch; ++i)
            run();
        elapsed += std::chrono::duration<double>(Clock::now() - start).count();
        calls += batch;
        between();
        batch *= 2;
    }
    return elapsed / static_cast<double>(calls);
}

// The value of --NAME=VALUE among the arguments, or `fallback`.
inline const char* Option(int argc, char** argv, const char* name, const char* fallback) {
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strncmp(argv[i] + 2, name, length) == 0 &&
            argv[i][2 + length] == '=')
            return argv[i] + 3 + length;
    }
    return fallback;
}

inline int Rounds(int argc, char** argv) {
    return std::max(1, std::atoi(Option(argc, argv, "rounds", "7")));
}

} // namespace TavroBench
