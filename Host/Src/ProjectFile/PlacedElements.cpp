// Objects, doors and morphs in the project file.

#include "BodyCodec.hpp"
#include "ElementCodecs.hpp"

#include <cmath>
#include <cstring>

namespace ProjectFile {

namespace {

Int32 LibraryPartNamed(const Node& node, const Model::Project& project) {
    Int32 index = project.library.IndexOf(node.UniText());
    if (index == 0)
        node.Fail("no library part \"" + node.Text() + "\"");
    return index;
}

// {"type":"object","position":[1,2],"angle":0.5,"part":"Chair","parameters":{...},"variation":0}
void ReadObject(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_ObjectType& object = element.record.object;
    object.pos = members.Required("position").Point();
    if (auto angle = members.Optional("angle"))
        object.angle = angle->Number();
    object.libInd = LibraryPartNamed(members.Required("part"), context.project);
    if (auto parameters = members.Optional("parameters"))
        element.memo.params = ReadParameters(*parameters);
    if (auto variation = members.Optional("variation")) {
        if (!variation->value.IsUint())
            variation->Fail("must be a whole number from 0");
        element.record.header.type.variationID = variation->value.GetUint();
    }
}

void WriteObject(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    const API_ObjectType& object = element.record.object;
    Key(writer, "position");
    Point(writer, object.pos);
    Key(writer, "angle");
    Number(writer, object.angle);
    Key(writer, "part");
    Text(writer, project.library.HasIndex(object.libInd) ? Utf8(project.library.At(object.libInd).name)
                                                         : std::string());
    WriteParameters(writer, element.memo.params);
    Key(writer, "variation");
    writer.Uint(element.record.header.type.variationID);
}

// {"type":"door","owner":"W1","position":1.5,"width":0.9,"height":2.1}: a door of the default door
// part in its wall, `position` metres along it; it stands on its wall's story.
void ReadDoor(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_DoorType& door = element.record.door;
    Node ownerNode = members.Required("owner");
    door.owner = ElementNamed(ownerNode, context.project);
    const Model::StoredElement* owner = context.project.Elements().Find(door.owner);
    if (owner->Type() != API_WallID)
        ownerNode.Fail("\"" + ownerNode.Text() + "\" is not a wall");
    if (members.Has("story") && element.record.header.floorInd != owner->Head().floorInd)
        members.Fail("a door stands on its wall's story");
    element.record.header.floorInd = owner->Head().floorInd;
    door.objLoc = members.Required("position").Number();
    if (auto width = members.Optional("width"))
        door.openingBase.width = width->Number();
    if (auto height = members.Optional("height"))
        door.openingBase.height = height->Number();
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
}

// {"type":"morph","body":{"box":[...]} or {"vertices":[...],"faces":[...]},"transformation":[12 numbers]}
void ReadMorph(ObjectReader& members, ReadContext&, Model::StoredElement& element) {
    element.memo.morphBody = ReadBody(members.Required("body"));
    if (auto transformation = members.Optional("transformation")) {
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
    for (double v : element.record.morph.tranmat.tmx)
        Number(writer, v);
    writer.EndArray();
}

const bool registered = RegisterElementCodec({API_ObjectID, ReadObject, WriteObject}) &&
                        RegisterElementCodec({API_DoorID, ReadDoor, WriteDoor}) &&
                        RegisterElementCodec({API_MorphID, ReadMorph, WriteMorph});

} // namespace

} // namespace ProjectFile
