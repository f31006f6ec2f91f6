/*
 * Keeps a list of folders to be treated as unwritable and tests paths against it by text alone,
 * without looking at the disk.
 */
#include "WriteFaults.hpp"

#include <vector>

namespace WriteFaults {

namespace {

std::vector<std::string>& Folders() {
    static auto* folders = new std::vector<std::string>();
    return *folders;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

void MakeUnwritable(const std::string& folder) {
    Folders().push_back(WithoutTrailingSlash(folder));
}

bool Blocked(const std::string& path) {
    for (const std::string& folder : Folders()) {
        if (path == folder)
            return true;
        // The slash after the prefix marks a whole folder name: "/a/b" blocks "/a/b/c" but not
        // "/a/bc".
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            (path[folder.size()] == '/' || folder == "/"))
            return true;
    }
    return false;
}

void Reset() {
    Folders().clear();
}

} // namespace WriteFaults
