#pragma once

#include "ACAPinc.h"

#include <string>
#include <vector>

// The project's model, its preferences and the user's point input, as tests set them up.
namespace HostDriver {

// A new, empty project: no elements, no selection, default preferences, no queued points; the
// undo steps, violations and refusals, the bad frees and pending allocation faults are forgotten.
void ResetModel();

// Adds an element of the type with the type's defaults, as if the user drew it; a null
// identifier gets a new one. Returns the identifier, or the null identifier when that identifier
// is taken.
API_Guid AddElement(API_ElemTypeID type, const API_Guid& guid = APINULLGuid, short floorInd = 0);
bool RemoveElement(const API_Guid& guid);
// The element's memo holds exactly these coordinate entries (the placeholder at index 0
// included) as one contour; none leaves it without a polygon, so that reading it hands out no
// coordinate handle. The host's checks are passed by: its own elements never hold such memos.
// False when there is no such element.
bool SetMemoCoordinates(const API_Guid& guid, const std::vector<API_Coord>& entries);
std::size_t ElementCount();
// The element type by its name in scenarios ("wall", "zone", ...); false for an unknown name.
bool ElementTypeByName(const std::string& name, API_ElemTypeID* type);
// The identifier of an element by its short name in the project file ("W1"), or by the text of
// its identifier; the null identifier when there is none.
API_Guid ElementId(const std::string& name);
// The short name of an element, or the text of its identifier.
std::string ElementName(const API_Guid& guid);
// New elements get random identifiers instead of the project's counter.
void UseRandomIdentifiers(bool random);
// The open project's built-in property definitions ("Position" among them), read and replaced
// whole, for projects of another language or without a definition.
std::vector<API_PropertyDefinition> BuiltInPropertyDefinitions();
void SetBuiltInPropertyDefinitions(const std::vector<API_PropertyDefinition>& definitions);

// What the add-on did to the model: its undoable commands, in order.
struct UndoStep {
    std::string name;
    std::vector<std::string> created; // element names (ElementName)
    std::vector<std::string> changed;
    std::vector<std::string> deleted;
    GSErrCode code = NoError;
    bool threw = false;
    bool rolledBack = false;
};
std::vector<UndoStep> UndoSteps();
// Breaches of the undo scope rules: model changes outside an undoable command, story changes
// inside one, nested commands. Each as "CALL: WHAT".
std::vector<std::string> Violations();
// Why the host refused calls, each as "CALL: WHY (error CODE)".
std::vector<std::string> Refusals();
// Whether a failed or throwing undoable command is rolled back (on by default).
void SetRollbackOnFailure(bool on);
// Undoes the newest undoable command, as the user does; false when there is none.
bool Undo();

// Every later call of `call` about the element (short name or identifier text) or named thing
// fails with `code`.
void FailCallsFor(const std::string& call, const std::string& key, GSErrCode code);
// Nothing can be made or written in the folder or below it (a module folder that cannot be
// written), until ResetModel.
void MakeFolderUnwritable(const std::string& folder);
// The k-th next handle or pointer allocation (1 = the next one) fails as out of memory; 0 or
// less cancels a pending one.
void FailNthAllocation(int nth);
// Handle and pointer allocations so far (also those that failed); ResetModel keeps counting.
long AllocationCount();
// Frees of blocks that were not allocated, and host objects (memo texts, mesh bodies) the add-on
// still holds.
std::size_t BadFrees();
std::size_t HeldHostObjects();

// How the add-on joined elements: the merges, each its elements in the order they were merged
// (an element is in one merge at most), and the solid links in creation order.
std::vector<std::vector<API_Guid>> Merges();
struct SolidLink {
    API_Guid target {};
    API_Guid operatorElem {};
    API_SolidOperationID operation = APISolid_Substract;
    GSFlags flags = 0;
};
std::vector<SolidLink> SolidLinks();

// Selects exactly these elements, in this order; false (and no change) when one does not exist.
bool SetSelection(const std::vector<API_Guid>& elements);
std::vector<API_Guid> Selection();
// A marquee outline (metres) returned with every selection read, until cleared.
void SetMarquee(const std::vector<API_Coord>& outline);
void ClearMarquee();

void SetWorkingUnits(const API_WorkingUnitPrefs& prefs);
void SetRelease(const API_ServerApplicationInfo& info);

// Answers for the next point inputs, in order; with none queued a point input is cancelled.
void QueuePoint(const API_Coord3D& point);
void QueuePointCancel();
std::size_t PendingPointAnswers();
// The prompt of every point input so far.
std::vector<std::string> PointPrompts();

} // namespace HostDriver
