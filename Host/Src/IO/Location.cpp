#include "Location.hpp"

#include "Memory/MemoryLedger.hpp"

namespace IO {

Location::Location() = default;
Location::Location(const GS::UniString& path) : path(path) {}
Location::Location(const Location& other) : path(other.path) {}
Location& Location::operator=(const Location& other) {
    path = other.path;
    return *this;
}
// A location the host handed out is counted until the add-on deletes it.
Location::~Location() {
    HostMemory::TakeBack("file location", this);
}

GS::UniString Location::ToDisplayText() const {
    return path;
}

} // namespace IO
