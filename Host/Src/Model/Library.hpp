#pragma once

#include "ACAPinc.h"

#include <string>
#include <vector>

namespace Model {

// A section of a part: its four-character code, sub-identifier and text.
struct LibraryPartSection {
    API_LibPartSectionType code = 0;
    unsigned short subIdent = 0;
    std::string text;

    bool operator==(const LibraryPartSection& other) const = default;
};

// A section code as its four characters ("2DSC"), and back; false for a text of another length.
std::string SectionCodeText(API_LibPartSectionType code);
bool SectionCodeFromText(const std::string& text, API_LibPartSectionType* code);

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
    // Its sections other than the parameters, in the order they were written.
    std::vector<LibraryPartSection> sections;

    // The value of the parameter of that name, or `fallback` when the part has none.
    double Parameter(const char* parameterName, double fallback) const;
    // Its file's name without the folder ("X.gsm"); empty for a part without a file.
    std::string FileName() const;
    double Width() const { return Parameter("A", 1.0); }
    double Height() const { return Parameter("B", 1.0); }
};

// The value of the single-valued, non-text parameter of that name, or `fallback` when there is none.
double ParameterValue(const std::vector<API_AddParType>& parameters, const char* parameterName,
                      double fallback);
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
    // The index of the first part, in library order, whose name or file name ("X.gsm") is `name`;
    // 0 when there is none.
    Int32 FindByName(const GS::UniString& name) const;
    // Puts the part into the catalogue: a part of the same name is replaced in place (keeping its
    // index and its unique identifier), else it is appended with a new identifier when it has
    // none. Its index.
    Int32 Put(LibraryPart part);
    // The unique identifier Put gives the part.
    std::string UnIdOnPut(const LibraryPart& part) const;
    // The index of the first placeable door part (a family's template is never the default door);
    // 0 when there is none.
    Int32 FirstDoor() const;
    // The index of the first placeable part of the kind; 0 when there is none.
    Int32 FirstPlaceable(API_LibTypeID type) const;
};

} // namespace Model
