#pragma once

#include "Project.hpp"

namespace Model {

// What the host works out itself for a zone: its outline when it is automatic (the room around
// its reference point), and its area. Answers the host's polygon error when there is no room.
GSErrCode CompleteZone(const Project& project, StoredElement& element);

} // namespace Model
