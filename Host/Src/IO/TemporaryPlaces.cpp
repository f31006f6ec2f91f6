/*
 * Makes the host's temporary folder on first demand and numbered folders inside it. One static
 * owner holds the path and the running number, both guarded by its mutex, and its destructor
 * deletes the whole tree at exit. Failures come back as empty strings, not as exceptions from the
 * file calls.
 */
#include "TemporaryPlaces.hpp"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace TemporaryPlaces {

namespace {

// Removes the host's folder at exit.
struct HostFolderOwner {
    std::mutex mutex;
    std::string path;
    // One counter serves all labels, so numbers do not start again for a new label.
    int nextPlace = 1;

    ~HostFolderOwner() {
        if (!path.empty()) {
            // The error_code form keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

HostFolderOwner& Owner() {
    static HostFolderOwner owner;
    return owner;
}

std::string MakeHostFolder() {
    std::error_code error;
    std::filesystem::path system = std::filesystem::temp_directory_path(error);
    if (error)
        return std::string();
    std::string pattern = (system / "tavro-host-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable copy with its own
    // terminating zero.
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    if (mkdtemp(text.data()) == nullptr)
        return std::string();
    return std::string(text.data());
}

} // namespace

std::string HostFolder() {
    HostFolderOwner& owner = Owner();
    std::lock_guard<std::mutex> lock(owner.mutex);
    // A failed attempt leaves the path empty, so the next call tries again.
    if (owner.path.empty())
        owner.path = MakeHostFolder();
    return owner.path;
}

std::string NewPlace(const std::string& label) {
    // This must come before the lock below: HostFolder takes the same mutex, which is not
    // recursive.
    std::string host = HostFolder();
    if (host.empty())
        return std::string();
    HostFolderOwner& owner = Owner();
    std::lock_guard<std::mutex> lock(owner.mutex);
    for (;;) {
        std::filesystem::path place =
            std::filesystem::path(host) / (label + "-" + std::to_string(owner.nextPlace++));
        std::error_code error;
        // For a folder that exists already, create_directory returns false without an error, and
        // the loop goes on to the next number. A real error ends it.
        if (std::filesystem::create_directory(place, error))
            return place.string();
        if (error)
            return std::string();
    }
}

void RemovePlace(const std::string& place) {
    if (place.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(place, ignored);
}

} // namespace TemporaryPlaces
