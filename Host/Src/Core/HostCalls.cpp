/*
 * Logs and counts host calls by name and makes chosen ones fail. Enter returns the error planned
 * for that call, or NoError; FailNth plans a failure that happens once, FailForKey one that lasts
 * until Reset. One mutex guards all of this state.
 */
#include "HostCalls.hpp"

#include <map>
#include <mutex>

namespace HostCalls {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> log;
    std::map<std::string, int> counts;
    std::map<std::pair<std::string, int>, GSErrCode> faults;
    std::map<std::pair<std::string, std::string>, GSErrCode> keyFaults;
};

State& TheState() {
    static State* state = new State();
    return *state;
}

} // namespace

GSErrCode Enter(const char* name) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.log.emplace_back(name);
    int n = ++s.counts[name];
    auto it = s.faults.find({name, n});
    if (it == s.faults.end())
        return NoError;
    GSErrCode code = it->second;
    s.faults.erase(it);
    return code;
}

GSErrCode Enter(const char* name, const std::string& key) {
    // The inner Enter has released the mutex by the time KeyFault locks it. A failure planned by
    // number wins over one planned by key.
    if (GSErrCode err = Enter(name))
        return err;
    return KeyFault(name, key);
}

GSErrCode KeyFault(const char* name, const std::string& key) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.keyFaults.find({name, key});
    return it == s.keyFaults.end() ? NoError : it->second;
}

void FailForKey(const std::string& name, const std::string& key, GSErrCode code) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.keyFaults[{name, key}] = code;
}

void FailNth(const std::string& name, int nth, GSErrCode code) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Counts from now: after 2 calls, nth = 1 plans call 3. With nth = 0 it would be call 2,
    // already past, and never match.
    s.faults[{name, s.counts[name] + nth}] = code;
}

int Count(const std::string& name) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Uses find because [] would add an entry for a name that was only asked about.
    auto it = s.counts.find(name);
    return it == s.counts.end() ? 0 : it->second;
}

std::vector<std::string> Log() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.log;
}

void Reset() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.log.clear();
    // Must go together with the planned failures, which are stored by absolute call number.
    s.counts.clear();
    s.faults.clear();
    s.keyFaults.clear();
}

} // namespace HostCalls
