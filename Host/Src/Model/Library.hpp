#pragma once

#include "ACAPinc.h"

#include <string>
#include <vector>

namespace Model {

// A library part of the project's libraries; its library index is its position from 1.
struct LibraryPart {
    GS::UniString name;
    API_LibTypeID type = APILib_ObjectID;
    bool placeable = true;
    bool isTemplate = false;
    // Its own unique identifier and that of the family it belongs to ("{main}-{revision}"; the
    // parent's may be empty).
    std::string unId;
    std::string parentUnId;
    // Its file's path; empty for a part without a file.
    std::string file;
    // Its parameters; "A" and "B" are its default width and height (metres).
    std::vector<API_AddParType> parameters;

    // The value of the parameter of that name, or `fallback` when the part has none.
    double Parameter(const char* parameterName, double fallback) const;
    double Width() const { return Parameter("A", 1.0); }
    double Height() const { return Parameter("B", 1.0); }
};

// A length parameter of that name and value.
API_AddParType LengthParameter(const char* name, double value);
// The unique identifier the stand-in gives the part of a library index when none is given.
std::string GeneratedUnId(Int32 libInd);

struct Library {
    std::vector<LibraryPart> parts;

    static Library Seeded();
    bool HasIndex(Int32 libInd) const { return libInd >= 1 && libInd <= static_cast<Int32>(parts.size()); }
    const LibraryPart& At(Int32 libInd) const { return parts.at(static_cast<std::size_t>(libInd - 1)); }
    // The index of the part of that name; 0 when there is none.
    Int32 IndexOf(const GS::UniString& name) const;
    // The index of the first door part; 0 when there is none.
    Int32 FirstDoor() const;
};

} // namespace Model
