// Objects, doors and morphs in the project file.

#include "BodyCodec.hpp"
#include "ElementCodecs.hpp"

#include <cmath>
#include <cstring>

namespace ProjectFile {

namespace {

// Library indices start at 1, so 0 from IndexOf means the name is unknown. The project's catalogue
// must be in place before elements that name parts are read.
Int32 LibraryPartNamed(const Node& node, const Model::Project& project) {
    Int32 index = project.library.IndexOf(node.UniText());
    if (index == 0)
        node.Fail("no library part \"" + node.Text() + "\"");
    return index;
}

// An index the library does not have gives an empty name instead of reaching At().
std::string PartName(const Model::Project& project, Int32 libInd) {
    return project.library.HasIndex(libInd) ? Model::Utf8Text(project.library.At(libInd).name)
                                            : std::string();
}

// A variation code: a whole number, or its four characters ("GREL").
UInt32 ReadVariation(const Node& node) {
    if (node.value.IsUint())
        return node.value.GetUint();
    // The length is in bytes, so four characters outside ASCII do not qualify.
    if (node.value.IsString() && node.value.GetStringLength() == 4) {
        UInt32 code = 0;
        // The first character ends up in the highest byte: "GREL" is 0x47, 0x52, 0x45, 0x4C and
        // gives 0x4752454C. The cast to unsigned char keeps a byte from 0x80 up from being
        // sign-extended over the bytes already shifted in.
        for (char c : node.Text())
            code = (code << 8) | static_cast<unsigned char>(c);
        return code;
    }
    node.Fail("must be a whole number from 0 or a code of four characters");
}

// Takes the bytes from the highest down, the reverse of ReadVariation. Only a code of four visible
// ASCII characters is written as text; a space or control byte makes it a number, so code 0 is
// written as 0.
void WriteVariation(Writer& writer, UInt32 code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(static_cast<char>((code >> shift) & 0xFF));
    bool printable = true;
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    for (char c : text)
        printable = printable && c > ' ' && c < 0x7F;
    if (printable)
        Text(writer, text);
    else
        writer.Uint(code);
}

// A truth value left out when false.
void ReadFlag(ObjectReader& members, const char* name, bool* flag) {
    // When the member is absent the flag keeps its value. As WriteFlag leaves out false, the flag
    // must start as false for a written element to read back the same.
    if (auto value = members.Optional(name))
        *flag = value->Bool();
}

void WriteFlag(Writer& writer, const char* name, bool flag) {
    if (!flag)
        return;
    Key(writer, name);
    writer.Bool(true);
}

// {"type":"object","position":[1,2],"angle":0.5,"elevation":0,"part":"Chair","parameters":{...},
//  "variation":"GREL","coordinates":[[0,0],[4,0]],"mirrored":true,"elementId":"F-1"}
void ReadObject(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_ObjectType& object = element.record.object;
    object.pos = members.Required("position").Point();
    if (auto angle = members.Optional("angle"))
        object.angle = angle->Number();
    if (auto elevation = members.Optional("elevation"))
        object.level = elevation->Number();
    object.libInd = LibraryPartNamed(members.Required("part"), context.project);
    if (auto parameters = members.Optional("parameters"))
        element.memo.params = ReadParameters(*parameters);
    // The variation belongs to the type in the element's header, not to the object record.
    if (auto variation = members.Optional("variation"))
        element.record.header.type.variationID = ReadVariation(*variation);
    ReadFlag(members, "mirrored", &object.reflected);
    if (auto elementId = members.Optional("elementId"))
        element.memo.elemInfoString = elementId->UniText();
    // A coordinate list of the object's own (grid elements have one), kept in the memo's layout.
    if (auto coordinates = members.Optional("coordinates")) {
        std::vector<API_Coord> points = coordinates->Points(false);
        // An empty list is refused rather than stored; an object without coordinates leaves the
        // member out.
        if (points.empty())
            coordinates->Fail("a coordinate list has one point at least");
        element.memo.SetContours({points}, false);
    }
}

void WriteObject(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    const API_ObjectType& object = element.record.object;
    Key(writer, "position");
    Point(writer, object.pos);
    Key(writer, "angle");
    Number(writer, object.angle);
    Key(writer, "part");
    // An object whose library index is not in the catalogue gets an empty name here.
    Text(writer, PartName(project, object.libInd));
    WriteParameters(writer, element.memo.params);
    Key(writer, "variation");
    WriteVariation(writer, element.record.header.type.variationID);
    if (object.level != 0.0) {
        Key(writer, "elevation");
        Number(writer, object.level);
    }
    WriteFlag(writer, "mirrored", object.reflected);
    if (!element.memo.elemInfoString.IsEmpty()) {
        Key(writer, "elementId");
        Text(writer, element.memo.elemInfoString);
    }
    // The first entry of coords is a placeholder and the points start at index 1, so a list of
    // three entries is written as two points. More than one entry is needed for there to be a
    // point at all.
    if (element.memo.hasPolygon && element.memo.coords.size() > 1) {
        Key(writer, "coordinates");
        Points(writer, std::vector<API_Coord>(element.memo.coords.begin() + 1, element.memo.coords.end()));
    }
}

// {"type":"door","owner":"W1","position":1.5,"width":0.9,"height":2.1,"part":"Door","mirrored":true,
//  "oSide":true,"refSide":true}: a door in its wall, `position` metres along it, of the default door
// part when "part" is left out; it stands on its wall's story.
void ReadDoor(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_DoorType& door = element.record.door;
    Node ownerNode = members.Required("owner");
    // The wall must already be in the project when its door is read, both for the lookup by name
    // and because the stored element is dereferenced just below.
    door.owner = ElementNamed(ownerNode, context.project);
    const Model::StoredElement* owner = context.project.Elements().Find(door.owner);
    if (owner->Type() != API_WallID)
        ownerNode.Fail("\"" + ownerNode.Text() + "\" is not a wall");
    // The comparison presumes that floorInd already holds the "story" given with the door. Without
    // that member there is nothing to contradict, and the wall's story is taken silently.
    if (members.Has("story") && element.record.header.floorInd != owner->Head().floorInd)
        members.Fail("a door stands on its wall's story");
    element.record.header.floorInd = owner->Head().floorInd;
    door.objLoc = members.Required("position").Number();
    if (auto width = members.Optional("width"))
        door.openingBase.width = width->Number();
    if (auto height = members.Optional("height"))
        door.openingBase.height = height->Number();
    // When left out, the libInd already in the record stays. An explicit part is looked up by
    // name, as for objects.
    if (auto part = members.Optional("part"))
        door.openingBase.libInd = LibraryPartNamed(*part, context.project);
    ReadFlag(members, "mirrored", &door.openingBase.reflected);
    ReadFlag(members, "oSide", &door.openingBase.oSide);
    ReadFlag(members, "refSide", &door.openingBase.refSide);
}

void WriteDoor(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    const API_DoorType& door = element.record.door;
    Key(writer, "owner");
    Text(writer, project.NameOf(door.owner));
    Key(writer, "position");
    Number(writer, door.objLoc);
    Key(writer, "width");
    Number(writer, door.openingBase.width);
    Key(writer, "height");
    Number(writer, door.openingBase.height);
    // The part is left out when it is the library's first door, the one a reader falls back on,
    // and also when the index is not in the library, as there is no name to write.
    if (project.library.HasIndex(door.openingBase.libInd) &&
        door.openingBase.libInd != project.library.FirstDoor()) {
        Key(writer, "part");
        Text(writer, PartName(project, door.openingBase.libInd));
    }
    WriteFlag(writer, "mirrored", door.openingBase.reflected);
    WriteFlag(writer, "oSide", door.openingBase.oSide);
    WriteFlag(writer, "refSide", door.openingBase.refSide);
}

// {"type":"morph","body":{"box":[...]} or {"vertices":[...],"faces":[...]},"transformation":[12 numbers]}
void ReadMorph(ObjectReader& members, ReadContext&, Model::StoredElement& element) {
    // The body is required and goes to the memo, while the transformation goes to the element
    // record.
    element.memo.morphBody = ReadBody(members.Required("body"));
    if (auto transformation = members.Optional("transformation")) {
        // The count is checked first because the loop below takes exactly 12 items. They are
        // stored in the order given, so item 4 begins the second row. Without the member the
        // record's matrix stays as it is.
        if (transformation->Array().Size() != 12)
            transformation->Fail("a transformation is 12 numbers (three rows of four)");
        for (rapidjson::SizeType i = 0; i < 12; ++i)
            element.record.morph.tranmat.tmx[i] = transformation->Item(i).Number();
    }
}

void WriteMorph(Writer& writer, const Model::Project&, const Model::StoredElement& element) {
    if (element.memo.morphBody.has_value()) {
        Key(writer, "body");
        WriteBody(writer, *element.memo.morphBody);
    }
    Key(writer, "transformation");
    writer.StartArray();
    // The matrix goes through Number as well, so its entries are rounded to 1e-6 and a rotation
    // reads back slightly changed.
    for (double v : element.record.morph.tranmat.tmx)
        Number(writer, v);
    writer.EndArray();
}

// Each entry ties an element type to its reader and writer. Registration happens during static
// initialisation and stops at the first call that returns false.
const bool registered = RegisterElementCodec({API_ObjectID, ReadObject, WriteObject}) &&
                        RegisterElementCodec({API_DoorID, ReadDoor, WriteDoor}) &&
                        RegisterElementCodec({API_MorphID, ReadMorph, WriteMorph});

} // namespace

} // namespace ProjectFile
