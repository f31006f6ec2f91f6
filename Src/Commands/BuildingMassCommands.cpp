#include "Commands/MorphCommands.hpp"

#include "Commands/MorphMeshReader.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

namespace JSCommands {

namespace {

constexpr const char* Tag = "MorphCommands";

GS::Ref<JS::Base> Failure(const GS::UniString& message) {
    auto* object = new JS::Object();
    GS::Ref<JS::Base> reply(object);
    // The flag is the number 0, not a boolean. A good reply from GetBuildingMassAsJson has no
    // success member at all.
    object->AddItem("success", new JS::Value(0));
    object->AddItem("error", new JS::Value(message));
    return reply;
}

GS::Ref<JS::Base> MeshObject(const MeshData& mesh) {
    auto* object = new JS::Object();
    GS::Ref<JS::Base> result(object);
    auto* vertices = new JS::Array();
    // Each array is attached to its parent before it is filled, so it has an owner from the start.
    object->AddItem("vertices", vertices);
    for (const Vertex3D& v : mesh.vertices) {
        auto* vertex = new JS::Array();
        vertices->AddItem(vertex);
        vertex->AddItem(new JS::Value(v.x));
        vertex->AddItem(new JS::Value(v.y));
        vertex->AddItem(new JS::Value(v.z));
    }
    auto* faces = new JS::Array();
    object->AddItem("faces", faces);
    for (const GS::Array<int>& f : mesh.faces) {
        auto* face = new JS::Array();
        faces->AddItem(face);
        for (int index : f)
            face->AddItem(new JS::Value(index));
    }
    object->AddItem("type", new JS::Value("mesh"));
    return result;
}

} // namespace

bool MorphCommands::ExtractMorphMesh(const API_Guid& morph, MeshData& mesh, GS::UniString& error) {
    MorphMeshReader::Result result = MorphMeshReader::Read(morph, mesh, error, Tag);
    if (!result.read)
        return false;
    // The building mass is exported whole or not at all: a face left out would open the mesh.
    if (result.nonFiniteFaces > 0) {
        error = GS::UniString::Printf("Cannot export: %d faces out of %d total faces have a vertex that is not "
                                      "a finite number. Please fix the geometry in Archicad before exporting.",
                                      result.nonFiniteFaces, result.faces);
        ACAPI_WriteReport("%s", false, error.ToCStr().Get());
        return false;
    }
    if (result.failedFaces > 0) {
        error = GS::UniString::Printf("Failed to triangulate %d faces out of %d total faces.",
                                      result.failedFaces, result.faces);
        Logger::Warning(Tag, error);
        ACAPI_WriteReport("%s", false, error.ToCStr().Get());
        return false;
    }
    OrientTrianglesOutward(mesh);
    return true;
}

GS::Ref<JS::Base> MorphCommands::GetBuildingMassAsJson(GS::Ref<JS::Base>) {
    API_SelectionInfo selectionInfo = {};
    GS::Array<API_Neig> selNeigs;
    ACAPI_Selection_Get(&selectionInfo, &selNeigs, false, false, API_InsidePartially);
    BMKillHandle(reinterpret_cast<GSHandle*>(&selectionInfo.marquee.coords));

    GS::Array<API_Guid> morphs;
    for (const API_Neig& neig : selNeigs) {
        auto element = ClearedRecord<API_Element>();
        element.header.guid = neig.guid;
        if (ACAPI_Element_Get(&element, 0) == NoError && element.header.type.typeID == API_MorphID)
            morphs.Push(neig.guid);
    }
    if (morphs.IsEmpty())
        return Failure("No Morph elements selected. Please select at least one Morph.");

    auto* value = new JS::Array();
    GS::Ref<JS::Base> valueRef(value);
    for (const API_Guid& morph : morphs) {
        MeshData mesh;
        GS::UniString error;
        if (!ExtractMorphMesh(morph, mesh, error)) {
            Logger::Error(Tag, error);
            return Failure(error);
        }
        value->AddItem(MeshObject(mesh));
    }

    auto* answer = new JS::Object();
    GS::Ref<JS::Base> reply(answer);
    answer->AddItem("version", new JS::Value(1));
    answer->AddItem("type", new JS::Value("array<mesh>"));
    answer->AddItem("value", valueRef);
    return reply;
}

} // namespace JSCommands
