// Objects, doors and morphs in the project file.

#include "BodyCodec.hpp"
#include "ElementCodecs.hpp"

#include <cmath>
#include <cstring>

namespace ProjectFile {

namespace {

// Parameter types by their names in the file; a number, a text or a truth value alone is of the
// first three.
const std::pair<const char*, API_AddParID> kParameterTypes[] = {
    {"real", APIParT_RealNum},        {"text", APIParT_CString},        {"boolean", APIParT_Boolean},
    {"integer", APIParT_Integer},     {"length", APIParT_Length},       {"angle", APIParT_Angle},
    {"lightSwitch", APIParT_LightSw}, {"colorRGB", APIParT_ColRGB},     {"intensity", APIParT_Intens},
    {"lineType", APIParT_LineTyp},    {"material", APIParT_Mater},      {"fillPattern", APIParT_FillPat},
    {"penColor", APIParT_PenCol},     {"separator", APIParT_Separator}, {"title", APIParT_Title},
};

const char* ParameterTypeName(API_AddParID type) {
    for (const auto& [name, id] : kParameterTypes)
        if (id == type)
            return name;
    return "real";
}

bool HasNoValue(API_AddParID type) {
    return type == APIParT_Separator || type == APIParT_Title;
}

void SetParameterValue(API_AddParType& parameter, const Node& value) {
    if (parameter.typeID == APIParT_CString) {
        GS::UniString text = value.UniText();
        if (text.GetLength() + 1 > API_UniLongNameLen)
            value.Fail("a text parameter holds " + std::to_string(API_UniLongNameLen - 1) +
                       " characters at most");
        SetRecordText(parameter.value.uStr, API_UniLongNameLen, text);
    } else if (parameter.typeID == APIParT_Boolean) {
        parameter.value.real = value.Bool() ? 1.0 : 0.0;
    } else {
        parameter.value.real = value.Number();
    }
}

// {"A": 1.2, "label": "x", "on": true, "width": {"type": "length", "value": 0.9}}
std::vector<API_AddParType> ReadParameters(const Node& node) {
    std::vector<API_AddParType> parameters;
    ObjectReader members(node);
    for (const auto& [name, value] : members.All()) {
        API_AddParType parameter;
        std::memset(static_cast<void*>(&parameter), 0, sizeof parameter);
        if (name.empty() || name.size() + 1 > sizeof parameter.name)
            node.Fail("a parameter's name has 1 to " + std::to_string(sizeof parameter.name - 1) + " bytes");
        std::memcpy(parameter.name, name.data(), name.size());
        parameter.index = static_cast<short>(parameters.size() + 1);
        if (value.value.IsObject()) {
            ObjectReader typed(value);
            Node typeNode = typed.Required("type");
            std::string typeName = typeNode.Text();
            bool known = false;
            for (const auto& [text, id] : kParameterTypes)
                if (typeName == text) {
                    parameter.typeID = id;
                    known = true;
                }
            if (!known)
                typeNode.Fail("unknown parameter type \"" + typeName + "\"");
            if (!HasNoValue(parameter.typeID))
                SetParameterValue(parameter, typed.Required("value"));
            typed.Finish();
        } else {
            parameter.typeID = value.value.IsString() ? APIParT_CString
                               : value.value.IsBool() ? APIParT_Boolean
                                                      : APIParT_RealNum;
            SetParameterValue(parameter, value);
        }
        parameters.push_back(parameter);
    }
    return parameters;
}

void WriteParameterValue(Writer& writer, const API_AddParType& parameter) {
    if (parameter.typeID == APIParT_CString)
        Text(writer, RecordText(parameter.value.uStr, API_UniLongNameLen));
    else if (parameter.typeID == APIParT_Boolean)
        writer.Bool(parameter.value.real != 0.0);
    else
        Number(writer, parameter.value.real);
}

void WriteParameters(Writer& writer, const std::vector<API_AddParType>& parameters) {
    Key(writer, "parameters");
    writer.StartObject();
    for (const API_AddParType& parameter : parameters) {
        std::string name(parameter.name, strnlen(parameter.name, sizeof parameter.name));
        Text(writer, name);
        API_AddParID type = parameter.typeID;
        if (type == APIParT_RealNum || type == APIParT_CString || type == APIParT_Boolean) {
            WriteParameterValue(writer, parameter);
            continue;
        }
        writer.StartObject();
        Key(writer, "type");
        Text(writer, std::string(ParameterTypeName(type)));
        if (!HasNoValue(type)) {
            Key(writer, "value");
            WriteParameterValue(writer, parameter);
        }
        writer.EndObject();
    }
    writer.EndObject();
}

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
