#pragma once

#include "ACAPinc.h"

#include <functional>
#include <string>
#include <vector>

// What the host records about the add-on's model changes: undo steps, breaches of the undo scope
// rules, and the reasons of refused calls. Host-level: it outlives opening another project.
namespace Model::Journal {

struct UndoStep {
    std::string name;
    std::vector<API_Guid> created;
    std::vector<API_Guid> changed;
    std::vector<API_Guid> deleted;
    GSErrCode code = NoError;
    bool threw = false;
    bool rolledBack = false;
};

struct Violation {
    std::string call;
    std::string what;
};

struct Refusal {
    std::string call;
    GSErrCode code = NoError;
    std::string why;
};

bool InUndoableCommand();
// A change that needs an undoable command: outside one, recorded as a violation and refused
// with APIERR_NEEDSUNDOSCOPE.
GSErrCode RequireUndoScope(const char* call);
// A change that must not happen inside an undoable command: there, recorded as a violation and
// refused with APIERR_UNDOSCOPEMISUSE.
GSErrCode RefuseInsideUndoScope(const char* call);
// A complete operation: refused likewise inside an undoable command and inside ACAPI_CallCommand.
GSErrCode RefuseInsideAnyCommand(const char* call);
// Records a breach of the host's rules by the add-on.
void RecordViolation(const std::string& call, const std::string& what);
// Records why a call was refused and answers its code.
GSErrCode Refuse(const char* call, GSErrCode code, const std::string& why);

// Runs the command as one undoable step (see ACAPI_CallUndoableCommand); a throwing command
// answers APIERR_COMMANDFAILED.
GSErrCode RunUndoable(const std::string& name, const std::function<GSErrCode()>& command);
// Runs the command as a non-undoable batch (see ACAPI_CallCommand).
GSErrCode RunPlain(const std::function<GSErrCode()>& command);
// Whether a failed step is rolled back (the host's behaviour, on by default).
void SetRollback(bool on);
// Undoes the newest finished step of the open project; false when there is none.
bool UndoLast();

const std::vector<UndoStep>& Steps();
const std::vector<Violation>& Violations();
const std::vector<Refusal>& Refusals();
void Reset();

} // namespace Model::Journal
