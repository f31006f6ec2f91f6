#pragma once

// Heap accounting for the benchmarks: the program that links HeapCounter.cpp routes every
// allocation of the process (its own, the add-on's, the stand-in's, the libraries') through
// counting versions of malloc, calloc, realloc and free; glibc's own functions do the work. It
// counts only while a measurement runs, so that timed loops pay nothing for it.
namespace TavroBench {

struct Heap {
    long long peak = 0;        // the highest heap growth above the start (bytes, usable sizes)
    long long held = 0;        // the growth still held at the end
    long long allocations = 0; // malloc calls
};

void StartHeapCount();
Heap StopHeapCount();

// Runs work once and gives the heap it needed at its peak and what it still holds when done.
template <typename Work> Heap MeasureHeap(Work&& work) {
    StartHeapCount();
    work();
    return StopHeapCount();
}

inline double Megabytes(long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace TavroBench
