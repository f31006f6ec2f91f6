#pragma once

#include "Sections.hpp"

#include <functional>
#include <string>
#include <vector>

// How each element type is read from and written to the "elements" section. The section reads
// what every element has (type, id, story, properties) and leaves the rest to the type's codec;
// each type registers its codec from its own file.
namespace ProjectFile {

struct ElementCodec {
    API_ElemTypeID type = API_ZombieElemID;
    // Reads the type's own members into the element, which starts from the host's defaults on
    // its story. The element is checked by the host's rules afterwards.
    std::function<void(ObjectReader& members, ReadContext& context, Model::StoredElement& element)> read;
    // Writes the type's own members.
    std::function<void(Writer& writer, const Model::Project& project, const Model::StoredElement& element)>
        write;
};

// Returns true, for a static initialiser (see Sections.hpp).
bool RegisterElementCodec(ElementCodec codec);
const ElementCodec* FindElementCodec(API_ElemTypeID type);

// Helpers of the type codecs.

// The element's polygon in its memo and the record's counts (contours closed for areas).
void SetPolygon(Model::StoredElement& element, const std::vector<std::vector<API_Coord>>& contours,
                bool closed);
// "outline" and "holes": the contours of an area.
std::vector<std::vector<API_Coord>> ReadArea(ObjectReader& members);
void WriteArea(Writer& writer, const Model::StoredElement& element);
// A name field of a record (zero-terminated UTF-16).
GS::UniString RecordText(const GS::UniChar* field, std::size_t capacity);
void SetRecordText(GS::UniChar* field, std::size_t capacity, const GS::UniString& text);

} // namespace ProjectFile
