#include "ModelDriver.hpp"

#include "Application/ReleaseInfo.hpp"
#include "Model/Project.hpp"
#include "UserInput/PointInput.hpp"

#include <map>

namespace HostDriver {

void ResetModel() {
    Model::ResetProject();
    PointInput::Reset();
    ReleaseInfo::Reset();
}

API_Guid AddElement(API_ElemTypeID type, const API_Guid& guid, short floorInd) {
    Model::StoredElement element;
    element.head.type.typeID = type;
    element.head.guid = guid == APINULLGuid ? GSGuid2APIGuid(GS::Guid::Generate()) : guid;
    element.head.floorInd = floorInd;
    return Model::TheProject().elements.Add(element) ? element.head.guid : APINULLGuid;
}

bool RemoveElement(const API_Guid& guid) {
    return Model::TheProject().RemoveElement(guid);
}
std::size_t ElementCount() {
    return Model::TheProject().elements.Size();
}

bool ElementTypeByName(const std::string& name, API_ElemTypeID* type) {
    static const std::map<std::string, API_ElemTypeID> kTypes = {
        {"wall", API_WallID},     {"column", API_ColumnID}, {"beam", API_BeamID},
        {"window", API_WindowID}, {"door", API_DoorID},     {"object", API_ObjectID},
        {"slab", API_SlabID},     {"roof", API_RoofID},     {"mesh", API_MeshID},
        {"zone", API_ZoneID},     {"line", API_LineID},     {"polyline", API_PolyLineID},
        {"morph", API_MorphID},   {"label", API_LabelID},   {"hotlink", API_HotlinkID},
    };
    auto it = kTypes.find(name);
    if (it == kTypes.end())
        return false;
    *type = it->second;
    return true;
}

bool SetSelection(const std::vector<API_Guid>& elements) {
    Model::Project& project = Model::TheProject();
    for (const API_Guid& guid : elements)
        if (!project.elements.Contains(guid))
            return false;
    project.selection.elements = elements;
    return true;
}

std::vector<API_Guid> Selection() {
    return Model::TheProject().selection.elements;
}

void SetMarquee(const std::vector<API_Coord>& outline) {
    Model::TheProject().selection.hasMarquee = true;
    Model::TheProject().selection.marquee = outline;
}

void ClearMarquee() {
    Model::TheProject().selection.hasMarquee = false;
    Model::TheProject().selection.marquee.clear();
}

void SetWorkingUnits(const API_WorkingUnitPrefs& prefs) {
    Model::TheProject().workingUnits = prefs;
}
void SetRelease(const API_ServerApplicationInfo& info) {
    ReleaseInfo::Current() = info;
}

void QueuePoint(const API_Coord3D& point) {
    PointInput::Queue({false, point});
}
void QueuePointCancel() {
    PointInput::Queue({true, {}});
}
std::size_t PendingPointAnswers() {
    return PointInput::Pending();
}
std::vector<std::string> PointPrompts() {
    return PointInput::Prompts();
}

} // namespace HostDriver
