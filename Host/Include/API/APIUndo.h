#pragma once

#include "Definitions.hpp"
#include "UniString.hpp"

#include <functional>

// Runs the command at once as one undoable step named undoString. Model changes are allowed only
// inside it; a command that returns an error (or throws) has its changes undone. A throwing
// command answers APIERR_COMMANDFAILED.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString,
                                    const std::function<GSErrCode()>& command);
// Runs the command at once as a non-undoable batch (no undo step, nothing rolled back). Inside
// another command: APIERR_REFUSEDCMD; a throwing command: APIERR_COMMANDFAILED.
GSErrCode ACAPI_CallCommand(const GS::UniString& commandName, const std::function<GSErrCode()>& command);
