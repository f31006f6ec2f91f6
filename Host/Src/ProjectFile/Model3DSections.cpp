// Meshes and the database offset in the project file.

#include "BodyCodec.hpp"
#include "ElementCodecs.hpp"
#include "Model/ElementRules.hpp"

namespace ProjectFile {

namespace {

// {"type":"mesh","outline":[...],"holes":[...],"level":0.5,"bodies":[body, ...]}: a surface over
// its outline; its 3D model is the bodies given (story-relative), or a thin plate of the outline.
void ReadMesh(ObjectReader& members, ReadContext&, Model::StoredElement& element) {
    Model::SetPolygon(element, ReadArea(members), true);
    if (auto level = members.Optional("level"))
        element.record.mesh.level = level->Number();
    if (auto bodies = members.Optional("bodies"))
        for (rapidjson::SizeType i = 0; i < bodies->Array().Size(); ++i)
            element.memo.meshBodies.push_back(ReadBody(bodies->Item(i)));
}

void WriteMesh(Writer& writer, const Model::Project&, const Model::StoredElement& element) {
    WriteArea(writer, element);
    Key(writer, "level");
    Number(writer, element.record.mesh.level);
    if (element.memo.meshBodies.empty())
        return;
    Key(writer, "bodies");
    writer.StartArray();
    for (const Modeler::MeshBody& body : element.memo.meshBodies)
        WriteBody(writer, body);
    writer.EndArray();
}

// "databaseOffset": [x, y], the offset of the model's plane coordinates (default none).
void ReadDatabaseOffset(const Node& value, ReadContext& context) {
    context.project.databaseOffset = value.Point();
}

void WriteDatabaseOffset(Writer& writer, const Model::Project& project) {
    const API_Coord& offset = project.databaseOffset;
    if (offset.x == 0.0 && offset.y == 0.0)
        return;
    Key(writer, "databaseOffset");
    Point(writer, offset);
}

const bool registered =
    RegisterElementCodec({API_MeshID, ReadMesh, WriteMesh}) &&
    RegisterSection({"databaseOffset", Rank::Project + 1, ReadDatabaseOffset, WriteDatabaseOffset});

} // namespace

} // namespace ProjectFile
