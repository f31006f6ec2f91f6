#include "ACAPinc.h"
#include "Core/HostCalls.hpp"
#include "Journal.hpp"

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString,
                                    const std::function<GSErrCode()>& command) {
    std::string name = undoString.ToCStr(0, MaxUSize, CC_UTF8).Get();
    if (GSErrCode err = HostCalls::Enter("ACAPI_CallUndoableCommand", name))
        return err;
    return Model::Journal::RunUndoable(name, command);
}
