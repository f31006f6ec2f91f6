#pragma once

#include "Definitions.hpp"
#include "UniString.hpp"

#include <functional>

// Runs the command at once as one undoable step named undoString. Model changes are allowed only
// inside it; a command that returns an error (or throws) has its changes undone.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString,
                                    const std::function<GSErrCode()>& command);
