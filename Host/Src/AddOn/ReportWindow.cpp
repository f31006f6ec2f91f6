/*
 * Formats the add-on's reports printf-style and keeps them in order behind a mutex. Write also
 * hands each line to the listener, on the writing thread; Reset drops the lines but keeps the
 * listener.
 */
#include "ReportWindow.hpp"

#include "ACAPinc.h"
#include "Core/HostCalls.hpp"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ReportWindow {

namespace {

struct State {
    std::mutex mutex;
    std::vector<Line> lines;
    std::function<void(const Line&)> listener;
};

State& TheState() {
    static State* state = new State();
    return *state;
}

} // namespace

void Write(std::string text, bool alert) {
    State& s = TheState();
    std::function<void(const Line&)> listener;
    Line line{std::move(text), alert};
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.lines.push_back(line);
        // Copied under the lock and called after it is released: std::mutex is not recursive, so a
        // listener calling Lines or Write would otherwise deadlock.
        listener = s.listener;
    }
    if (listener)
        listener(line);
}

std::vector<Line> Lines() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    return TheState().lines;
}

void SetListener(std::function<void(const Line&)> listener) {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().listener = std::move(listener);
}

void Reset() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().lines.clear();
}

} // namespace ReportWindow

void ACAPI_WriteReport(const char* format, bool withDial, ...) {
    HostCalls::Enter("ACAPI_WriteReport");
    if (format == nullptr)
        return;
    std::va_list args;
    va_start(args, withDial);
    std::va_list copy;
    // Measuring uses up a va_list, so it works on a copy and leaves args for the real formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // One more for the terminator, cut off again below: "abc" gives n = 3, a buffer of 4, then
        // length 3.
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    ReportWindow::Write(std::move(text), withDial);
}
