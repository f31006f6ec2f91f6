/*
 * Hands a command to the journal to be run as an undoable step, with the undo text in UTF-8 as
 * both the host call's key and the step's name.
 */
#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"
#include "Project.hpp"

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString,
                                    const std::function<GSErrCode()>& command) {
    std::string name = Model::Utf8Text(undoString);
    if (GSErrCode err = HostCalls::Enter("ACAPI_CallUndoableCommand", name))
        return err;
    return Model::Journal::RunUndoable(name, command);
}
