// The answers of the host's room detection that a project fixes at points:
// {"at": [x, y], "method": "inner" | "reference" | "both", "fail": "0x81060069"} or
// {"at": [x, y], "method": ..., "outline": [[x, y], ...], "holes": [...]}.

#include "NamedValues.hpp"
#include "Sections.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace ProjectFile {

namespace {

using Method = Model::RoomOverride::Method;

// Used both ways, by ReadMethod from name to value and by WriteRooms from value to name. A new
// method needs a row here and a mention in ReadMethod's message.
const Named<Method> kMethods[] = {
    {"inner", Method::Inner}, {"reference", Method::Reference}, {"both", Method::Both}};

Method ReadMethod(const Node& node) {
    if (std::optional<Method> method = ValueNamed(node.Text(), kMethods))
        return *method;
    node.Fail("must be \"inner\", \"reference\" or \"both\"");
}

// A host error code: a whole number or its hexadecimal text ("0x81060069"); never 0.
GSErrCode ReadCode(const Node& node) {
    long long code = 0;
    if (node.value.IsString()) {
        std::string text = node.Text();
        char* end = nullptr;
        // Without the prefix, or with nothing after it, strtoll is not called and `end` stays
        // null, which the next test turns into a failure.
        code = text.rfind("0x", 0) == 0 && text.size() > 2 ? std::strtoll(text.c_str() + 2, &end, 16) : 0;
        // `end` must have reached the terminator, so "0x12G" is refused. Ten characters are "0x"
        // and 8 digits, the most that 32 bits hold.
        if (end == nullptr || *end != '\0' || text.size() > 10)
            node.Fail(
                "must be a host error code (a whole number or \"0x\" and 8 hexadecimal digits at most)");
        // Going through the unsigned type keeps the bits and brings back the sign: 0x81060069 is
        // 2164654185 and becomes -2130313111.
        code = static_cast<Int32>(static_cast<UInt32>(code));
    } else if (node.value.IsInt()) {
        // IsInt accepts only what fits a signed 32-bit integer, so that same code as a plain
        // number has to be given as -2130313111.
        code = node.value.GetInt();
    } else {
        node.Fail("must be a host error code (a whole number or \"0x\" and 8 hexadecimal digits at most)");
    }
    // WriteRooms tells a failure by a code other than NoError; with 0 it would go on to ask for
    // the outline of a room that has no contours.
    if (code == 0)
        node.Fail("a failure needs a code other than 0");
    return static_cast<GSErrCode>(code);
}

std::vector<API_Coord> ReadContour(const Node& node) {
    std::vector<API_Coord> points = node.Points(true);
    if (points.size() < 3)
        node.Fail("a contour needs 3 corners at least");
    return points;
}

void ReadRooms(const Node& value, ReadContext& context) {
    std::vector<Model::RoomOverride> rooms;
    for (rapidjson::SizeType i = 0; i < value.Array().Size(); ++i) {
        ObjectReader members(value.Item(i));
        Model::RoomOverride room;
        room.at = members.Required("at").Point();
        if (auto method = members.Optional("method"))
            room.method = ReadMethod(*method);
        auto fail = members.Optional("fail");
        auto outline = members.Optional("outline");
        // Equal flags mean that both members are given or neither is.
        if (fail.has_value() == outline.has_value())
            members.Fail("a room has either \"fail\" or \"outline\"");
        if (fail) {
            room.fail = ReadCode(*fail);
        } else {
            // The outline must go in first and the holes after it, because WriteRooms takes the
            // first contour as the outline and the rest as holes.
            room.contours.push_back(ReadContour(*outline));
            if (auto holes = members.Optional("holes"))
                for (rapidjson::SizeType h = 0; h < holes->Array().Size(); ++h)
                    room.contours.push_back(ReadContour(holes->Item(h)));
        }
        members.Finish();
        rooms.push_back(room);
    }
    context.project.rooms = rooms;
}

void WriteRooms(Writer& writer, const Model::Project& project) {
    // Without rooms the key is left out altogether, not written as an empty list.
    if (project.rooms.empty())
        return;
    Key(writer, "rooms");
    writer.StartArray();
    for (const Model::RoomOverride& room : project.rooms) {
        writer.StartObject();
        Key(writer, "at");
        Point(writer, room.at);
        Key(writer, "method");
        Text(writer, NameOf(room.method, kMethods));
        if (room.fail != NoError) {
            char code[16];
            // The unsigned cast prints a negative code as its 8 digits, so -2130313111 gives
            // "0x81060069", which ReadCode turns back into the same number.
            std::snprintf(code, sizeof code, "0x%08" PRIX32, static_cast<UInt32>(room.fail));
            Key(writer, "fail");
            Text(writer, std::string(code));
        } else {
            Key(writer, "outline");
            Points(writer, room.contours.front());
            Key(writer, "holes");
            writer.StartArray();
            for (std::size_t k = 1; k < room.contours.size(); ++k)
                Points(writer, room.contours[k]);
            writer.EndArray();
        }
        writer.EndObject();
    }
    writer.EndArray();
}

// ReadRooms looks up nothing in the project, only points from its own text, so it does not depend
// on the sections read before it.
const bool registered = RegisterSection({"rooms", Rank::Selection + 10, ReadRooms, WriteRooms});

} // namespace

} // namespace ProjectFile
