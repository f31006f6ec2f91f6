#pragma once

#include "ACAPinc.h"

#include <string>
#include <vector>

// The project's model, its preferences and the user's point input, as tests set them up.
namespace HostDriver {

// A new, empty project: no elements, no selection, default preferences, no queued points.
void ResetModel();

// Adds an element of the type; a null identifier gets a new one. Returns the identifier, or the
// null identifier when that identifier is taken.
API_Guid AddElement(API_ElemTypeID type, const API_Guid& guid = APINULLGuid, short floorInd = 0);
bool RemoveElement(const API_Guid& guid);
std::size_t ElementCount();
// The element type by its name in scenarios ("wall", "zone", ...); false for an unknown name.
bool ElementTypeByName(const std::string& name, API_ElemTypeID* type);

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
