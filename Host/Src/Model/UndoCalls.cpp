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

GSErrCode ACAPI_CallCommand(const GS::UniString& commandName, const std::function<GSErrCode()>& command) {
    if (GSErrCode err = HostCalls::Enter("ACAPI_CallCommand", Model::Utf8Text(commandName)))
        return err;
    return Model::Journal::RunPlain(command);
}
