#include "ACAPinc.h"
#include "Model/RecordCheck.hpp"
#include "Bodies.hpp"
#include "Core/HostCalls.hpp"
#include "Model/Project.hpp"
#include "ModelAccess.hpp"

#include <map>
#include <optional>
#include <utility>

namespace {

// The body read last: the one whose components the indices of the other kinds count in.
struct CurrentBody {
    Int32 index = 0;
    Model3D::Body body;
    API_Guid owner = APINULLGuid;
};
// Held in a function-local static, so the current body lasts from one host call to the next.
std::optional<CurrentBody>& Current() {
    static std::optional<CurrentBody> current;
    return current;
}

// The model's bodies are the elements' bodies numbered from 1 in creation order. The first element
// for which `found(element, first, count)` holds, with the number of its first body; null for none.
template <typename Found>
std::pair<const Model::StoredElement*, Int32> FindNumbered(const Model::Project& project, Found found) {
    Int32 first = 1;
    for (const API_Guid& id : project.Elements().Ids()) {
        const Model::StoredElement* element = project.Elements().Find(id);
        auto count = static_cast<Int32>(Model3D::BodyCount(*element));
        // With body counts 1, 0 and 2 the first numbers are 1, 2 and 2. Looking for body 3 fails
        // at 3 < 2 twice and succeeds at 3 < 4, which gives the third element with first = 2.
        if (found(*element, first, count))
            return {element, first};
        first += count;
    }
    return {nullptr, 0};
}

// Body k of the model; `owner` gets its element's identifier.
std::optional<Model3D::Body> FindBody(const Model::Project& project, Int32 index, API_Guid* owner = nullptr) {
    if (index < 1)
        return std::nullopt;
    auto [element, first] = FindNumbered(project, [index](const Model::StoredElement&, Int32 first,
                                                          Int32 count) { return index < first + count; });
    if (element == nullptr)
        return std::nullopt;
    if (owner != nullptr)
        *owner = element->Guid();
    return Model3D::BodiesOf(project, *element)[static_cast<std::size_t>(index - first)];
}

GSErrCode ReadBody(API_BodyType& record) {
    API_Guid owner = APINULLGuid;
    std::optional<Model3D::Body> body = FindBody(Model::TheProject(), record.head.index, &owner);
    if (!body)
        return APIERR_BADINDEX;
    const Modeler::MeshBody& mesh = body->mesh;
    record.nVert = static_cast<Int32>(mesh.GetVertexCount());
    record.nEdge = static_cast<Int32>(mesh.GetEdgeCount());
    record.nPedg = static_cast<Int32>(mesh.GetPolyEdgeCount());
    record.nPgon = static_cast<Int32>(mesh.GetPolygonCount());
    // A body's material is the model's material of the same index.
    record.iumat = mesh.HasSurfaceColor() ? record.head.index : 0;
    record.status = 0;
    record.tranmat = body->tranmat;
    Current() = CurrentBody{record.head.index, *body, owner};
    return NoError;
}

// A 1-based index into a table of `count` entries of the current body.
bool InRange(Int32 index, UInt32 count) {
    // The lower limit is tested first, because a negative index would become a huge number in the
    // cast.
    return index >= 1 && static_cast<UInt32>(index) <= count;
}

GSErrCode ReadPart(API_Component3D& component) {
    if (!Current())
        return APIERR_BADINDEX;
    // The current body's element was deleted since the body was read.
    if (Model::TheProject().Elements().Find(Current()->owner) == nullptr)
        return APIERR_DELETED;
    const Modeler::MeshBody& mesh = Current()->body.mesh;
    Int32 index = component.header.index;
    UInt32 at = static_cast<UInt32>(index - 1);
    switch (component.header.typeID) {
    case API_PgonID: {
        if (!InRange(index, mesh.GetPolygonCount()))
            return APIERR_BADINDEX;
        const Modeler::MeshBody::Polygon& polygon = mesh.GetConstPolygon(at);
        component.pgon.status = polygon.status;
        component.pgon.fpedg = polygon.fpedg + 1;
        component.pgon.lpedg = polygon.lpedg + 1;
        component.pgon.iumat = mesh.HasSurfaceColor() ? Current()->index : 0;
        return NoError;
    }
    case API_PedgID:
        if (!InRange(index, mesh.GetPolyEdgeCount()))
            return APIERR_BADINDEX;
        // Edge references count edges from 1 with their sign, as the mesh body's do.
        component.pedg.pedg = mesh.GetConstPolyEdge(at);
        return NoError;
    case API_EdgeID: {
        if (!InRange(index, mesh.GetEdgeCount()))
            return APIERR_BADINDEX;
        const Modeler::MeshBody::Edge& edge = mesh.GetConstEdge(at);
        component.edge.vert1 = edge.vert1 + 1;
        component.edge.vert2 = edge.vert2 + 1;
        component.edge.status = 0;
        return NoError;
    }
    case API_VertID: {
        if (!InRange(index, mesh.GetVertexCount()))
            return APIERR_BADINDEX;
        const Modeler::MeshBody::Vertex& vertex = mesh.GetConstVertex(at);
        component.vert.x = vertex.x;
        component.vert.y = vertex.y;
        component.vert.z = vertex.z;
        return NoError;
    }
    default:
        return APIERR_BADPARS;
    }
}

std::map<std::string, std::function<void(API_Component3D&)>>& Alterations() {
    static std::map<std::string, std::function<void(API_Component3D&)>> alterations;
    return alterations;
}

GSErrCode ReadMaterial(API_UmatType& record) {
    // A material shares its body's number and does not depend on the current body, nor does
    // reading it change which body is current.
    std::optional<Model3D::Body> body = FindBody(Model::TheProject(), record.head.index);
    // A body without a colour has no material, which matches the 0 that its polygons report.
    if (!body || !body->mesh.HasSurfaceColor())
        return APIERR_BADINDEX;
    const Modeler::MeshBody::Color& color = body->mesh.GetSurfaceColor();
    record.mater.surfaceRGB = {color.red, color.green, color.blue};
    return NoError;
}

GSErrCode ReadComponent(API_Component3D& component) {
    switch (component.header.typeID) {
    case API_BodyID:
        return ReadBody(component.body);
    case API_UmatID:
        return ReadMaterial(component.umat);
    default:
        // Kinds that ReadPart does not know end in its bad-parameter answer, or in a bad index
        // while no body is current.
        return ReadPart(component);
    }
}

// Types the host draws in no 3D view, as opposed to those the stand-in merely gives no body.
bool HasNo3D(API_ElemTypeID type) {
    return type == API_LineID || type == API_PolyLineID || type == API_LabelID;
}

} // namespace

namespace Model3D {

// The text serves both as the fault key of the host call and as the key of the alterations, so the
// two must be built alike. Kinds without a name here share "component" and differ only by index.
std::string ComponentKey(API_3DTypeID kind, Int32 index) {
    const char* name = "component";
    switch (kind) {
    case API_BodyID:
        name = "body";
        break;
    case API_PgonID:
        name = "polygon";
        break;
    case API_PedgID:
        name = "polygon edge";
        break;
    case API_EdgeID:
        name = "edge";
        break;
    case API_VertID:
        name = "vertex";
        break;
    case API_UmatID:
        name = "material";
        break;
    default:
        break;
    }
    return std::string(name) + " " + std::to_string(index);
}

void AlterComponent(API_3DTypeID kind, Int32 index, std::function<void(API_Component3D&)> change) {
    // A second alteration of the same component replaces the first.
    Alterations()[ComponentKey(kind, index)] = std::move(change);
}

void ResetAlterations() {
    Alterations().clear();
}

} // namespace Model3D

GSErrCode ACAPI_ModelAccess_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_ModelAccess_Get3DInfo", Model::GuidText(elemHead.guid)))
        return err;
    if (info3D == nullptr)
        return APIERR_BADPARS;
    if (GSErrCode err = Model::RequireCleared("ACAPI_ModelAccess_Get3DInfo", info3D))
        return err;
    const Model::Project& project = Model::TheProject();
    auto [element, first] = FindNumbered(project, [&elemHead](const Model::StoredElement& e, Int32, Int32) {
        return e.Guid() == elemHead.guid;
    });
    if (element == nullptr)
        return APIERR_BADID;
    auto count = static_cast<Int32>(Model3D::BodyCount(*element));
    if (count == 0)
        return HasNo3D(element->Type()) ? APIERR_BADID : APIERR_GENERAL;
    *info3D = API_ElemInfo3D();
    info3D->fbody = first;
    info3D->lbody = first + count - 1;
    return NoError;
}

GSErrCode ACAPI_ModelAccess_GetComponent(API_Component3D* component) {
    if (component == nullptr)
        return APIERR_BADPARS;
    const std::string key = Model3D::ComponentKey(component->header.typeID, component->header.index);
    if (GSErrCode err = HostCalls::Enter("ACAPI_ModelAccess_GetComponent", key))
        return err;
    if (GSErrCode err = Model::RequireCleared("ACAPI_ModelAccess_GetComponent", component))
        return err;
    if (GSErrCode err = ReadComponent(*component))
        return err;
    auto alteration = Alterations().find(key);
    if (alteration != Alterations().end())
        alteration->second(*component);
    return NoError;
}

GSErrCode ACAPI_ProjectSetting_GetOffset(API_Coord* offset) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_ProjectSetting_GetOffset"))
        return err;
    if (offset == nullptr)
        return APIERR_BADPARS;
    *offset = Model::TheProject().databaseOffset;
    return NoError;
}
