/*
 * Manages the life of a project's embedded library folder on disk. Folder() makes it on demand,
 * and each place has one owner that removes it: copies take over just the setting, while moves
 * take the place and folder along.
 */
#include "EmbeddedLibrary.hpp"

#include "IO/TemporaryPlaces.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

namespace Model {

EmbeddedLibrary::EmbeddedLibrary(EmbeddedLibrary&& other) noexcept
    : exists(other.exists), place(std::exchange(other.place, std::string())),
      folder(std::exchange(other.folder, std::string())) {}

EmbeddedLibrary& EmbeddedLibrary::operator=(const EmbeddedLibrary& other) {
    if (this != &other) {
        // The target's own folder goes even though the source's is not copied; Folder() makes a
        // new one when asked.
        Remove();
        exists = other.exists;
    }
    return *this;
}

EmbeddedLibrary& EmbeddedLibrary::operator=(EmbeddedLibrary&& other) noexcept {
    if (this != &other) {
        Remove();
        exists = other.exists;
        // The source must forget the place, or its destructor would remove the folder that has
        // just moved here.
        place = std::exchange(other.place, std::string());
        folder = std::exchange(other.folder, std::string());
    }
    return *this;
}

EmbeddedLibrary::~EmbeddedLibrary() {
    Remove();
}

void EmbeddedLibrary::Remove() {
    TemporaryPlaces::RemovePlace(place);
    place.clear();
    folder.clear();
}

void EmbeddedLibrary::SetExists(bool value) {
    exists = value;
    if (!exists)
        Remove();
}

std::string EmbeddedLibrary::Folder() {
    if (!exists || !folder.empty())
        return folder;
    // A place left from an earlier failed attempt is used again.
    if (place.empty())
        place = TemporaryPlaces::NewPlace("project");
    if (place.empty())
        return folder;
    std::filesystem::path made = std::filesystem::path(place) / "Embedded Library";
    std::error_code error;
    std::filesystem::create_directory(made, error);
    if (!error)
        folder = made.string();
    return folder;
}

bool EmbeddedLibrary::Holds(const std::string& path) const {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    std::filesystem::path rest = std::filesystem::path(path.substr(folder.size()));
    // Keeps out siblings that merely share the prefix, such as "Embedded Library 2".
    if (!rest.empty() && path[folder.size()] != '/')
        return false;
    for (const std::filesystem::path& step : rest)
        if (step == "." || step == "..")
            return false;
    return true;
}

} // namespace Model
