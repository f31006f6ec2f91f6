/*
 * Keeps one process-wide page factory, event list and listener behind a single mutex. MakePage
 * supplies the page for a browser item, and Record stores what the item did. Factory and listener
 * are copied under the lock and called after its release, so either may call back into these
 * functions without a deadlock.
 */
#include "BrowserPages.hpp"

#include <mutex>

namespace BrowserPages {

namespace {

struct State {
    std::mutex mutex;
    HostDriver::PageFactory factory;
    std::vector<HostDriver::BrowserEvent> events;
    std::function<void(const HostDriver::BrowserEvent&)> listener;
};

State& TheState() {
    // Never deleted, so destructors of static objects can still use it at exit.
    static State* state = new State();
    return *state;
}

} // namespace

std::shared_ptr<HostDriver::Page> MakePage() {
    HostDriver::PageFactory factory;
    {
        std::lock_guard<std::mutex> lock(TheState().mutex);
        factory = TheState().factory;
    }
    std::shared_ptr<HostDriver::Page> page = factory ? factory() : nullptr;
    // Without a factory, or when it returns null, an EmptyPage stands in, so the result is never
    // null.
    return page != nullptr ? page : std::make_shared<HostDriver::EmptyPage>();
}

void SetFactory(HostDriver::PageFactory factory) {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().factory = std::move(factory);
}

void Record(HostDriver::BrowserEvent event) {
    std::function<void(const HostDriver::BrowserEvent&)> listener;
    {
        std::lock_guard<std::mutex> lock(TheState().mutex);
        TheState().events.push_back(event);
        listener = TheState().listener;
    }
    if (listener)
        listener(event);
}

std::vector<HostDriver::BrowserEvent> Events() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    return TheState().events;
}

void SetListener(std::function<void(const HostDriver::BrowserEvent&)> listener) {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().listener = std::move(listener);
}

void Reset() {
    std::lock_guard<std::mutex> lock(TheState().mutex);
    TheState().events.clear();
    // The listener is kept.
    TheState().factory = nullptr;
}

} // namespace BrowserPages
