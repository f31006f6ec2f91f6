// Objects, doors and morphs in the project file.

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

// A variation code: a whole number, or its four characters ("GREL").
UInt32 ReadVariation(const Node& node) {
    if (node.value.IsUint())
        return node.value.GetUint();
    if (node.value.IsString() && node.value.GetStringLength() == 4) {
        UInt32 code = 0;
        for (char c : node.Text())
            code = (code << 8) | static_cast<unsigned char>(c);
        return code;
    }
    node.Fail("must be a whole number from 0 or a code of four characters");
}

void WriteVariation(Writer& writer, UInt32 code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(static_cast<char>((code >> shift) & 0xFF));
    bool printable = true;
    for (char c : text)
        printable = printable && c > ' ' && c < 0x7F;
    if (printable)
        Text(writer, text);
    else
        writer.Uint(code);
}

// {"type":"object","position":[1,2],"angle":0.5,"elevation":0,"part":"Chair","parameters":{...},
//  "variation":"GREL","coordinates":[[0,0],[4,0]]}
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
    if (auto variation = members.Optional("variation"))
        element.record.header.type.variationID = ReadVariation(*variation);
    // A coordinate list of the object's own (grid elements have one), kept in the memo's layout.
    if (auto coordinates = members.Optional("coordinates")) {
        std::vector<API_Coord> points = coordinates->Points(false);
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
    Text(writer, project.library.HasIndex(object.libInd) ? Utf8(project.library.At(object.libInd).name)
                                                         : std::string());
    WriteParameters(writer, element.memo.params);
    Key(writer, "variation");
    WriteVariation(writer, element.record.header.type.variationID);
    if (object.level != 0.0) {
        Key(writer, "elevation");
        Number(writer, object.level);
    }
    if (element.memo.hasPolygon && element.memo.coords.size() > 1) {
        Key(writer, "coordinates");
        Points(writer, std::vector<API_Coord>(element.memo.coords.begin() + 1, element.memo.coords.end()));
    }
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

// {"box":[[x0,y0,z0],[x1,y1,z1]]}: the box between two corners.
Modeler::MeshBody Box(const Node& node) {
    if (node.Array().Size() != 2)
        node.Fail("a box is two corners [[x, y, z], [x, y, z]]");
    API_Coord3D a = node.Item(0).Point3D();
    API_Coord3D b = node.Item(1).Point3D();
    if (!(a.x < b.x && a.y < b.y && a.z < b.z))
        node.Fail("the first corner must be below the second on every axis");
    Modeler::MeshBody body;
    for (int i = 0; i < 8; ++i)
        body.AddVertex((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
    const std::vector<UInt32> faces[] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : faces)
        body.AddPolygon(face);
    return body;
}

// {"vertices":[[x,y,z],...],"faces":[[0,1,2],...]}: vertex indices from 0, one contour a face.
Modeler::MeshBody Mesh(ObjectReader& members) {
    Modeler::MeshBody body;
    Node vertices = members.Required("vertices");
    for (rapidjson::SizeType i = 0; i < vertices.Array().Size(); ++i) {
        API_Coord3D v = vertices.Item(i).Point3D();
        body.AddVertex(v.x, v.y, v.z);
    }
    Node faces = members.Required("faces");
    for (rapidjson::SizeType f = 0; f < faces.Array().Size(); ++f) {
        Node face = faces.Item(f);
        if (face.Array().Size() < 3)
            face.Fail("a face has 3 corners at least");
        std::vector<UInt32> corners;
        for (rapidjson::SizeType c = 0; c < face.value.Size(); ++c) {
            const auto& index = face.value[c];
            if (!index.IsUint() || index.GetUint() >= body.GetVertexCount())
                face.Item(c).Fail("must be the index of a vertex (0 to " +
                                  std::to_string(body.GetVertexCount()) + ")");
            corners.push_back(index.GetUint());
        }
        body.AddPolygon(corners);
    }
    return body;
}

void WriteBody(Writer& writer, const Modeler::MeshBody& body) {
    Key(writer, "body");
    writer.StartObject();
    Key(writer, "vertices");
    writer.StartArray();
    for (UInt32 i = 0; i < body.GetVertexCount(); ++i) {
        const auto& v = body.GetConstVertex(i);
        Point3D(writer, v.x, v.y, v.z);
    }
    writer.EndArray();
    Key(writer, "faces");
    writer.StartArray();
    for (UInt32 p = 0; p < body.GetPolygonCount(); ++p) {
        const auto& polygon = body.GetConstPolygon(p);
        writer.StartArray();
        for (Int32 k = polygon.fpedg; k <= polygon.lpedg; ++k) {
            Int32 r = body.GetConstPolyEdge(static_cast<UInt32>(k));
            if (r > 0)
                writer.Int(body.GetConstEdge(static_cast<UInt32>(r - 1)).vert1);
            else if (r < 0)
                writer.Int(body.GetConstEdge(static_cast<UInt32>(-1 - r)).vert2);
        }
        writer.EndArray();
    }
    writer.EndArray();
    writer.EndObject();
}

// {"type":"morph","body":{"box":[...]} or {"vertices":[...],"faces":[...]},"transformation":[12 numbers]}
void ReadMorph(ObjectReader& members, ReadContext&, Model::StoredElement& element) {
    ObjectReader body(members.Required("body"));
    if (auto box = body.Optional("box"))
        element.memo.morphBody = Box(*box);
    else
        element.memo.morphBody = Mesh(body);
    body.Finish();
    if (auto transformation = members.Optional("transformation")) {
        if (transformation->Array().Size() != 12)
            transformation->Fail("a transformation is 12 numbers (three rows of four)");
        for (rapidjson::SizeType i = 0; i < 12; ++i)
            element.record.morph.tranmat.tmx[i] = transformation->Item(i).Number();
    }
}

void WriteMorph(Writer& writer, const Model::Project&, const Model::StoredElement& element) {
    if (element.memo.morphBody.has_value())
        WriteBody(writer, *element.memo.morphBody);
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
