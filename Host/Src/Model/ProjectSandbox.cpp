#include "ProjectSandbox.hpp"

#include <filesystem>
#include <system_error>

namespace ProjectSandbox {

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

} // namespace

void Set(const std::string& folder) {
    Folder() = folder;
}

std::string Resolve(const std::string& file) {
    if (Folder().empty() || file.empty())
        return file;
    std::filesystem::path inside;
    for (const auto& part : std::filesystem::path(file).relative_path().lexically_normal())
        if (part != ".." && part != ".")
            inside /= part;
    const std::filesystem::path resolved = std::filesystem::path(Folder()) / inside;
    std::error_code ignored;
    std::filesystem::create_directories(resolved.parent_path(), ignored);
    return resolved.string();
}

} // namespace ProjectSandbox
