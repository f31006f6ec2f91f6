/*
 * Keeps one codec per element type in a process-wide map, filled by RegisterElementCodec and
 * looked up by FindElementCodec. Two helpers turn area contours into "outline" and "holes" members
 * and back, with the outline as the first contour.
 */
#include "ElementCodecs.hpp"

#include "Model/ElementRules.hpp"

#include <map>

namespace ProjectFile {

namespace {

// Built on first use, so codecs registered by other files' static initialisers find it whatever
// their order; it is never deleted.
std::map<API_ElemTypeID, ElementCodec>& Codecs() {
    static auto* codecs = new std::map<API_ElemTypeID, ElementCodec>();
    return *codecs;
}

} // namespace

// A second codec for the same type replaces the first.
bool RegisterElementCodec(ElementCodec codec) {
    Codecs()[codec.type] = std::move(codec);
    return true;
}

// The pointer leads into the map, whose nodes do not move when other types register.
const ElementCodec* FindElementCodec(API_ElemTypeID type) {
    auto it = Codecs().find(type);
    return it == Codecs().end() ? nullptr : &it->second;
}

std::vector<std::vector<API_Coord>> ReadArea(ObjectReader& members) {
    std::vector<std::vector<API_Coord>> contours{members.Required("outline").Points(true)};
    if (auto holes = members.Optional("holes"))
        for (rapidjson::SizeType i = 0; i < holes->Array().Size(); ++i)
            contours.push_back(holes->Item(i).Points(true));
    return contours;
}

// Three contours become the outline and two holes; with none, both members are written as empty
// arrays.
void WriteArea(Writer& writer, const Model::StoredElement& element) {
    auto contours = element.memo.Contours();
    Key(writer, "outline");
    Points(writer, contours.empty() ? std::vector<API_Coord>() : contours.front());
    Key(writer, "holes");
    writer.StartArray();
    for (std::size_t k = 1; k < contours.size(); ++k)
        Points(writer, contours[k]);
    writer.EndArray();
}

} // namespace ProjectFile
