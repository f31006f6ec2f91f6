#include "ModelDriver.hpp"

#include "Application/ReleaseInfo.hpp"
#include "Core/HostCalls.hpp"
#include "IO/WriteFaults.hpp"
#include "Memory/MemoryLedger.hpp"
#include "Model/ElementDefaults.hpp"
#include "Model/ElementRules.hpp"
#include "Model/ElementTypeNames.hpp"
#include "Model/Journal.hpp"
#include "Model/Project.hpp"
#include "Model3D/ModelAccess.hpp"
#include "UserInput/PointInput.hpp"

namespace HostDriver {

namespace {

// Names are looked up when the steps are read, since the journal's steps hold only identifiers.
std::vector<std::string> Names(const std::vector<API_Guid>& guids) {
    std::vector<std::string> names;
    for (const API_Guid& guid : guids)
        names.push_back(ElementName(guid));
    return names;
}

} // namespace

// Resetting the project is not enough: point answers, the release, 3D alterations and write faults
// are kept elsewhere and would carry over into the next test.
void ResetModel() {
    Model::ResetProject();
    Model::Journal::Reset();
    HostMemory::ResetCounts();
    PointInput::Reset();
    ReleaseInfo::Reset();
    Model3D::ResetAlterations();
    WriteFaults::Reset();
}

void MakeFolderUnwritable(const std::string& folder) {
    WriteFaults::MakeUnwritable(folder);
}

API_Guid AddElement(API_ElemTypeID type, const API_Guid& guid, short floorInd) {
    Model::Project& project = Model::TheProject();
    Model::StoredElement element;
    API_ElemType elemType {};
    elemType.typeID = type;
    element.record = Model::DefaultRecord(project, elemType);
    element.memo = Model::DefaultMemo(elemType);
    element.record.header.guid = guid == APINULLGuid ? project.NewElementGuid() : guid;
    element.record.header.floorInd = floorInd;
    return project.Elements().Add(element) ? element.Guid() : APINULLGuid;
}

bool RemoveElement(const API_Guid& guid) {
    return Model::TheProject().RemoveElement(guid);
}
bool SetMemoCoordinates(const API_Guid& guid, const std::vector<API_Coord>& entries) {
    Model::StoredElement* element = Model::TheProject().Elements().Find(guid);
    if (element == nullptr)
        return false;
    Model::MemoData& memo = element->memo;
    memo.hasPolygon = !entries.empty();
    memo.coords = entries;
    memo.pends = entries.empty() ? std::vector<Int32>() : std::vector<Int32>{0, static_cast<Int32>(entries.size()) - 1};
    memo.parcs.clear();
    if (API_Polygon* poly = Model::PolygonOf(element->record)) {
        *poly = API_Polygon{};
        poly->nCoords = entries.empty() ? 0 : static_cast<Int32>(entries.size()) - 1;
        poly->nSubPolys = entries.empty() ? 0 : 1;
    }
    return true;
}
std::size_t ElementCount() {
    return Model::TheProject().Elements().Size();
}

bool ElementTypeByName(const std::string& name, API_ElemTypeID* type) {
    return Model::TypeByName(name, type);
}

API_Guid ElementId(const std::string& name) {
    return Model::TheProject().ElementByName(name);
}

std::string ElementName(const API_Guid& guid) {
    return Model::TheProject().NameOf(guid);
}
void UseRandomIdentifiers(bool random) {
    Model::TheProject().ids.random = random;
}

// Returns a copy, so an edited list takes effect only once it is passed to
// SetBuiltInPropertyDefinitions.
std::vector<API_PropertyDefinition> BuiltInPropertyDefinitions() {
    return Model::TheProject().properties.builtIn;
}

void SetBuiltInPropertyDefinitions(const std::vector<API_PropertyDefinition>& definitions) {
    Model::TheProject().properties.builtIn = definitions;
}

std::vector<UndoStep> UndoSteps() {
    std::vector<UndoStep> steps;
    // The braces fill UndoStep by position, so the order here must follow the order of its fields.
    for (const auto& s : Model::Journal::Steps())
        steps.push_back(
            {s.name, Names(s.created), Names(s.changed), Names(s.deleted), s.code, s.threw, s.rolledBack});
    return steps;
}

std::vector<std::string> Violations() {
    std::vector<std::string> texts;
    for (const auto& v : Model::Journal::Violations())
        texts.push_back(v.call + ": " + v.what);
    return texts;
}

std::vector<std::string> Refusals() {
    std::vector<std::string> texts;
    for (const auto& r : Model::Journal::Refusals())
        texts.push_back(r.call + ": " + r.why + " (error " + std::to_string(r.code) + ")");
    return texts;
}

void SetRollbackOnFailure(bool on) {
    Model::Journal::SetRollback(on);
}
bool Undo() {
    return Model::Journal::UndoLast();
}

// A key that names an element is replaced by the text of its identifier, and any other key, such
// as a library part's name, is used as it stands. This happens at once, so the element must
// already exist: "W1" given before there is a W1 stays the plain text "W1".
void FailCallsFor(const std::string& call, const std::string& key, GSErrCode code) {
    API_Guid guid = ElementId(key);
    HostCalls::FailForKey(call, guid == APINULLGuid ? key : Model::GuidText(guid), code);
}

void FailNthAllocation(int nth) {
    HostMemory::FailNthAllocation(nth);
}
long AllocationCount() {
    return HostMemory::AllocationCount();
}
std::size_t BadFrees() {
    return HostMemory::BadFreeCount();
}
std::size_t HeldHostObjects() {
    return HostMemory::HandedOutCount();
}

std::vector<std::vector<API_Guid>> Merges() {
    return Model::TheProject().undoable.links.Merges();
}

std::vector<SolidLink> SolidLinks() {
    std::vector<SolidLink> links;
    // The model keeps the operation in a type of its own, hence the cast to the API's enumeration.
    for (const Model::SolidLink& link : Model::TheProject().undoable.links.SolidLinks())
        links.push_back(
            {link.target, link.operatorElem, static_cast<API_SolidOperationID>(link.operation), link.flags});
    return links;
}

bool SetSelection(const std::vector<API_Guid>& elements) {
    Model::Project& project = Model::TheProject();
    // All elements are checked before anything is assigned, so one missing element leaves the old
    // selection whole. An empty list passes the check and clears the selection.
    for (const API_Guid& guid : elements)
        if (!project.Elements().Contains(guid))
            return false;
    project.undoable.selection.elements = elements;
    return true;
}

std::vector<API_Guid> Selection() {
    return Model::TheProject().undoable.selection.elements;
}

// The flag is separate from the outline, so even an empty outline counts as a marquee until
// ClearMarquee resets both.
void SetMarquee(const std::vector<API_Coord>& outline) {
    Model::TheProject().undoable.selection.hasMarquee = true;
    Model::TheProject().undoable.selection.marquee = outline;
}

void ClearMarquee() {
    Model::TheProject().undoable.selection.hasMarquee = false;
    Model::TheProject().undoable.selection.marquee.clear();
}

void SetWorkingUnits(const API_WorkingUnitPrefs& prefs) {
    Model::TheProject().workingUnits = prefs;
}
void SetRelease(const API_ServerApplicationInfo& info) {
    ReleaseInfo::Current() = info;
}

// Points and cancels go into the same queue, the first field telling them apart, so a test can put
// a cancel between two points.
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
