#pragma once

#include <string>

namespace Model {

// A project's embedded library: the folder "Embedded Library" in the project's temporary place,
// both made when first needed and removed with the project. A project may have none. A copy of
// the project (a snapshot) has the same setting but no folder of its own until it needs one.
class EmbeddedLibrary {
public:
    EmbeddedLibrary() = default;
    EmbeddedLibrary(const EmbeddedLibrary& other) : exists(other.exists) {}
    EmbeddedLibrary& operator=(const EmbeddedLibrary& other);
    EmbeddedLibrary(EmbeddedLibrary&& other) noexcept;
    EmbeddedLibrary& operator=(EmbeddedLibrary&& other) noexcept;
    ~EmbeddedLibrary();

    bool Exists() const { return exists; }
    // Without one the project's library list is empty (the folder made so far is removed).
    void SetExists(bool value);
    // The folder, made now when needed; empty when there is none or it cannot be made.
    std::string Folder();
    // The folder when it was made already.
    const std::string& MadeFolder() const { return folder; }
    // Whether `path` is the folder or lies inside it (a path with "." or ".." steps never does).
    bool Holds(const std::string& path) const;

private:
    void Remove();

    bool exists = true;
    std::string place;
    std::string folder;
};

} // namespace Model
