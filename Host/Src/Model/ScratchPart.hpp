#pragma once

#include "Library.hpp"

#include <memory>
#include <optional>
#include <string>

namespace Model {

// The part an add-on is making (ACAPI_LibraryPart_Create to _Save). While it exists it is a host
// object the add-on holds: an open scratch part is a leak.
struct ScratchPart {
    ScratchPart();
    ScratchPart(const ScratchPart&) = delete;
    ScratchPart& operator=(const ScratchPart&) = delete;
    ~ScratchPart();

    LibraryPart part;
    // The folder its file is saved in.
    std::string folder;
    // Whether it replaces the catalogue's part of its name (overwriting was on at its creation).
    bool replaces = false;
    std::optional<LibraryPartSection> openSection;
};

// The project's scratch part, if any. A copy of the project (a snapshot) has none: the part
// belongs to the open project alone.
class ScratchPartSlot {
public:
    ScratchPartSlot() = default;
    ScratchPartSlot(const ScratchPartSlot&) {}
    ScratchPartSlot& operator=(const ScratchPartSlot&) {
        part.reset();
        return *this;
    }
    ScratchPartSlot(ScratchPartSlot&&) noexcept = default;
    ScratchPartSlot& operator=(ScratchPartSlot&&) noexcept = default;

    ScratchPart* Get() const { return part.get(); }
    void Open(std::unique_ptr<ScratchPart> opened) { part = std::move(opened); }
    // Closes the part; the caller holds it until it is done with it.
    std::unique_ptr<ScratchPart> Take() { return std::move(part); }

private:
    std::unique_ptr<ScratchPart> part;
};

} // namespace Model
