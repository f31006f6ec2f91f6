/*
 * Keeps the catalogue of library parts and finds them by name, file name or type. An index is the
 * vector position plus one, which leaves 0 free for "none"; Put replaces in place or appends, so
 * existing indices hold. It takes the identifier from UnIdOnPut and the slot from IndexOf, so the
 * name decides whether a part is new. Free functions beside it read and build parameters and
 * convert section codes.
 */
#include "Library.hpp"

#include "Project.hpp"

#include <cstdio>
#include <cstring>

namespace Model {

namespace {

LibraryPart Part(const char* name, API_LibTypeID type, double a, double b) {
    LibraryPart part;
    part.name = GS::UniString(name, CC_UTF8);
    part.type = type;
    part.parameters = {LengthParameter("A", a), LengthParameter("B", b)};
    return part;
}

} // namespace

double LibraryPart::Parameter(const char* parameterName, double fallback) const {
    return ParameterValue(parameters, parameterName, fallback);
}

std::string LibraryPart::FileName() const {
    std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

double ParameterValue(const std::vector<API_AddParType>& parameters, const char* parameterName,
                      double fallback) {
    // The value is read as a real, so a text or array parameter of that name is passed over and
    // the search goes on.
    for (const API_AddParType& p : parameters)
        if (std::strncmp(p.name, parameterName, sizeof p.name) == 0 && p.typeID != APIParT_CString &&
            p.dim1 == 0 && p.dim2 == 0)
            return p.value.real;
    return fallback;
}

API_AddParType LengthParameter(const char* name, double value) {
    API_AddParType parameter;
    // Zeroing gives dim1 and dim2 the 0 that ParameterValue demands, and leaves a terminator in
    // the last byte of name, which strncpy omits for a long name.
    std::memset(static_cast<void*>(&parameter), 0, sizeof parameter);
    parameter.typeID = APIParT_Length;
    std::strncpy(parameter.name, name, sizeof parameter.name - 1);
    parameter.value.real = value;
    return parameter;
}

std::string GeneratedUnId(Int32 libInd) {
    char text[96];
    // The index becomes twelve hex digits: index 10 ends the main identifier in 00000000000A. The
    // text is 77 characters long, so it fits the buffer.
    std::snprintf(text, sizeof text, "{4C494250-0000-0000-0000-%012X}-{00000000-0000-0000-0000-000000000001}",
                  static_cast<unsigned>(libInd));
    return text;
}

// The default door, a wider door of its family, the family's template (not placeable) and a
// piece of furniture.
Library Library::Seeded() {
    Library library;
    library.parts.push_back(Part("Door", APILib_DoorID, 0.9, 2.1));
    library.parts.push_back(Part("Double Door", APILib_DoorID, 1.6, 2.1));
    LibraryPart family = Part("Door Family", APILib_DoorID, 0.9, 2.1);
    family.placeable = false;
    family.isTemplate = true;
    library.parts.push_back(family);
    library.parts.push_back(Part("Chair", APILib_ObjectID, 0.5, 0.5));
    for (std::size_t i = 0; i < library.parts.size(); ++i) {
        library.parts[i].unId = GeneratedUnId(static_cast<Int32>(i + 1));
        library.parts[i].file = "/Library/" + Utf8Text(library.parts[i].name) + ".gsm";
    }
    // Needs the identifiers given above. The two doors at positions 0 and 1 take the family at
    // position 2 as parent, so the order of the push_back calls matters.
    for (std::size_t i = 0; i < 2; ++i)
        library.parts[i].parentUnId = library.parts[2].unId;
    return library;
}

Int32 Library::IndexOf(const GS::UniString& name) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name)
            return static_cast<Int32>(i + 1);
    return 0;
}

Int32 Library::FindByName(const GS::UniString& name) const {
    std::string text = Utf8Text(name);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string fileName = parts[i].FileName();
        if (parts[i].name == name || (!fileName.empty() && fileName == text))
            return static_cast<Int32>(i + 1);
    }
    return 0;
}

std::string Library::UnIdOnPut(const LibraryPart& part) const {
    // A known name wins over an identifier the part brings along. A new part without one gets the
    // index it is about to take, size + 1.
    if (Int32 known = IndexOf(part.name))
        return At(known).unId;
    return part.unId.empty() ? GeneratedUnId(static_cast<Int32>(parts.size() + 1)) : part.unId;
}

Int32 Library::Put(LibraryPart part) {
    part.unId = UnIdOnPut(part);
    if (Int32 known = IndexOf(part.name)) {
        parts[static_cast<std::size_t>(known - 1)] = std::move(part);
        return known;
    }
    parts.push_back(std::move(part));
    return static_cast<Int32>(parts.size());
}

std::string SectionCodeText(API_LibPartSectionType code) {
    std::string text(4, ' ');
    // Highest byte first: 0x32445343 gives '2', 'D', 'S', 'C'.
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>((code >> (8 * (3 - i))) & 0xFF);
    return text;
}

bool SectionCodeFromText(const std::string& text, API_LibPartSectionType* code) {
    if (text.size() != 4)
        return false;
    *code = 0;
    // The cast keeps a char above 0x7F from sign-extending over the bytes already shifted in.
    for (char c : text)
        *code = (*code << 8) | static_cast<unsigned char>(c);
    return true;
}

Int32 Library::FirstPlaceable(API_LibTypeID type) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].type == type && parts[i].placeable)
            return static_cast<Int32>(i + 1);
    return 0;
}

Int32 Library::FirstDoor() const {
    return FirstPlaceable(APILib_DoorID);
}

} // namespace Model
