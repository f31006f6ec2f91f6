/*
 * Stores unsent envelopes on disk in one folder per run and uses flock to tell live runs from
 * finished ones. Open creates the lock and the folder and has to succeed before the other calls.
 * TakeOverLeftovers then pulls in what finished runs left, Write adds new envelopes, and Release
 * gives up the folder, at the latest in the destructor. The kernel drops a flock when its process
 * ends, so the folder of a crashed run can be taken over too.
 */
#include "RunFolder.hpp"

#include "Uuid.hpp"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace TavroSentry {

namespace {

constexpr const char* kEnvelopeExtension = ".envelope";
constexpr const char* kRunExtension = ".run";

bool IsEnvelope(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && entry.path().extension() == kEnvelopeExtension;
}

// An open, exclusively locked descriptor, or -1 when another process holds the lock.
int LockFile(const fs::path& path) {
    // O_CLOEXEC keeps the descriptor out of programs started with exec, which could otherwise hold
    // the lock longer than this process.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

fs::path LockPathOf(const fs::path& folder) {
    return fs::path(folder.string() + ".lock");
}

} // namespace

RunFolder::~RunFolder() {
    Release();
}

bool RunFolder::Open(const fs::path& database) {
    std::error_code ec;
    fs::create_directories(database, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // what is there now.
    if (!fs::is_directory(database, ec))
        return false;
    database_ = fs::absolute(database, ec);
    if (ec)
        return false;
    folder_ = database_ / (UuidText(NewUuid()) + kRunExtension);
    // The lock comes before the folder, so that the folder is already locked when another process
    // can first see it.
    lockFd_ = LockFile(LockPathOf(folder_));
    if (lockFd_ < 0 || !fs::create_directory(folder_, ec)) {
        Release();
        return false;
    }
    return true;
}

std::vector<fs::path> RunFolder::TakeOverLeftovers() {
    std::vector<std::pair<fs::file_time_type, fs::path>> moved;
    std::error_code ec;
    for (const auto& run : fs::directory_iterator(database_, ec)) {
        if (run.path() == folder_ || run.path().extension() != kRunExtension || !run.is_directory(ec))
            continue;
        const fs::path lockPath = LockPathOf(run.path());
        const int fd = LockFile(lockPath);
        if (fd < 0)
            continue; // a live run of another process
        for (const auto& entry : fs::directory_iterator(run.path(), ec)) {
            if (!IsEnvelope(entry))
                continue;
            const fs::path target = folder_ / entry.path().filename();
            // Read before the rename, because the old path is gone afterwards.
            const auto time = entry.last_write_time(ec);
            // A failed rename leaves the envelope where it is, and it is not reported as moved.
            std::error_code renameError;
            fs::rename(entry.path(), target, renameError);
            if (!renameError)
                moved.emplace_back(time, target);
        }
        std::error_code removeError;
        if (fs::is_empty(run.path(), removeError))
            fs::remove(run.path(), removeError);
        fs::remove(lockPath, removeError);
        ::close(fd);
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<fs::path> paths;
    for (auto& item : moved)
        paths.push_back(std::move(item.second));
    return paths;
}

std::optional<fs::path> RunFolder::Write(const std::string& name, const std::string& bytes) {
    const fs::path target = folder_ / (name + kEnvelopeExtension);
    // IsEnvelope does not match the .partial extension, so a write cut off midway is neither
    // counted nor taken over by a later run.
    const fs::path partial = folder_ / (name + ".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(partial, ec);
            return std::nullopt;
        }
    }
    std::error_code ec;
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        return std::nullopt;
    }
    return target;
}

int RunFolder::CountEnvelopes() const {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        count += IsEnvelope(entry) ? 1 : 0;
    return count;
}

void RunFolder::Release() {
    // Makes a second call do nothing, such as the destructor's after an explicit Release or a
    // failed Open.
    if (lockFd_ < 0)
        return;
    std::error_code ec;
    // Envelopes still in the folder keep it in place for a later run to take over.
    if (!folder_.empty() && fs::is_empty(folder_, ec))
        fs::remove(folder_, ec);
    fs::remove(LockPathOf(folder_), ec);
    ::close(lockFd_);
    lockFd_ = -1;
}

} // namespace TavroSentry
