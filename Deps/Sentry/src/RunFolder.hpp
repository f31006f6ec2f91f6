#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace TavroSentry {

// This run's folder "<database>/<run id>.run", held by a lock on "<run id>.run.lock" so that
// another process on the same database does not take it over. Envelopes that an earlier run
// left behind are moved into it, so every unsent envelope of this run lies in one place.
class RunFolder {
public:
    RunFolder() = default;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder();

    bool Open(const std::filesystem::path& database);

    // Moves the envelopes of unlocked earlier runs in here; returns them, oldest first.
    std::vector<std::filesystem::path> TakeOverLeftovers();

    // Writes the envelope completely before it becomes visible under its final name.
    std::optional<std::filesystem::path> Write(const std::string& name, const std::string& bytes);

    int CountEnvelopes() const;

    // Unlocks; removes the folder when nothing stayed in it.
    void Release();

private:
    std::filesystem::path database_;
    std::filesystem::path folder_;
    int lockFd_ = -1;
};

} // namespace TavroSentry
