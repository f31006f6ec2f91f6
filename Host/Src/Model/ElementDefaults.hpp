#pragma once

#include "Project.hpp"

namespace Model {

// The host's defaults of an element type: the record the user's settings give (on the active
// story), and the memo parts the defaults come with (empty polygon handles for polygon types).
API_Element DefaultRecord(const Project& project, const API_ElemType& type);
MemoData DefaultMemo(const API_ElemType& type);

} // namespace Model
