#pragma once

#include "ACAPinc.h"

#include <vector>

namespace Model {

// A library part of the project's libraries; its library index is its position from 1.
struct LibraryPart {
    GS::UniString name;
    API_LibTypeID type = APILib_ObjectID;
    bool placeable = true;
    double width = 1.0; // the part's default size (metres)
    double height = 1.0;
};

struct Library {
    std::vector<LibraryPart> parts;

    static Library Seeded();
    bool HasIndex(Int32 libInd) const { return libInd >= 1 && libInd <= static_cast<Int32>(parts.size()); }
    const LibraryPart& At(Int32 libInd) const { return parts.at(static_cast<std::size_t>(libInd - 1)); }
    // The index of the part of that name; 0 when there is none.
    Int32 IndexOf(const GS::UniString& name) const;
};

} // namespace Model
