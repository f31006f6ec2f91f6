#include "Journal.hpp"

#include "Project.hpp"

#include <unordered_set>

namespace Model::Journal {

namespace {

struct State {
    bool inCommand = false;
    // Inside ACAPI_CallCommand: a non-undoable batch.
    bool inPlainCommand = false;
    bool rollback = true;
    std::vector<UndoStep> steps;
    std::vector<Violation> violations;
    std::vector<Refusal> refusals;
};

State& TheState() {
    // Allocated once and never deleted, so the journal stays usable while other statics are
    // destroyed at exit.
    static auto* state = new State();
    return *state;
}

// What the command did to the elements, from the snapshot before it to the model after it. An
// element whose merge or solid links changed counts as changed.
void Compare(const UndoablePart& beforePart, const UndoablePart& afterPart, UndoStep& step) {
    const ElementStore& before = beforePart.elements;
    const ElementStore& after = afterPart.elements;
    std::unordered_set<API_Guid> joinsChanged = ElementsWithOtherLinks(beforePart.links, afterPart.links);
    for (const API_Guid& guid : after.Ids()) {
        const StoredElement* old = before.Find(guid);
        if (old == nullptr)
            step.created.push_back(guid);
        else if (!(*old == *after.Find(guid)) || joinsChanged.count(guid) > 0)
            step.changed.push_back(guid);
    }
    for (const API_Guid& guid : before.Ids())
        if (!after.Contains(guid))
            step.deleted.push_back(guid);
}

} // namespace

bool InUndoableCommand() {
    return TheState().inCommand;
}

GSErrCode RequireUndoScope(const char* call) {
    if (TheState().inCommand)
        return NoError;
    TheState().violations.push_back({call, "a model change outside an undoable command"});
    return Refuse(call, APIERR_NEEDSUNDOSCOPE, "outside an undoable command");
}

GSErrCode RefuseInsideUndoScope(const char* call) {
    if (!TheState().inCommand)
        return NoError;
    TheState().violations.push_back({call, "not allowed inside an undoable command"});
    return Refuse(call, APIERR_UNDOSCOPEMISUSE, "inside an undoable command");
}

GSErrCode RefuseInsideAnyCommand(const char* call) {
    if (TheState().inPlainCommand) {
        TheState().violations.push_back({call, "a complete operation inside a command"});
        return Refuse(call, APIERR_UNDOSCOPEMISUSE, "inside a command");
    }
    return RefuseInsideUndoScope(call);
}

void RecordViolation(const std::string& call, const std::string& what) {
    TheState().violations.push_back({call, what});
}

GSErrCode Refuse(const char* call, GSErrCode code, const std::string& why) {
    TheState().refusals.push_back({call, code, why});
    return code;
}

GSErrCode RunUndoable(const std::string& name, const std::function<GSErrCode()>& command) {
    State& s = TheState();
    if (s.inCommand || s.inPlainCommand) {
        s.violations.push_back({"ACAPI_CallUndoableCommand", "a nested undoable command (\"" + name + "\")"});
        return Refuse("ACAPI_CallUndoableCommand", APIERR_REFUSEDCMD, "nested in another command");
    }
    if (!command)
        return Refuse("ACAPI_CallUndoableCommand", APIERR_BADPARS, "no command");
    UndoablePart snapshot = TheProject().undoable;
    // Story changes may run inside; a rollback restores them with the elements they renumbered.
    Stories stories = TheProject().stories;
    UndoStep step;
    step.name = name;
    s.inCommand = true;
    try {
        step.code = command();
    } catch (...) {
        step.threw = true;
        step.code = APIERR_COMMANDFAILED;
    }
    s.inCommand = false;
    bool failed = step.code != NoError || step.threw;
    Compare(snapshot, TheProject().undoable, step);
    if (failed && s.rollback) {
        TheProject().undoable = std::move(snapshot);
        TheProject().stories = std::move(stories);
        step.rolledBack = true;
    } else {
        TheProject().undoHistory.push_back(std::move(snapshot));
    }
    s.steps.push_back(step);
    return step.code;
}

GSErrCode RunPlain(const std::function<GSErrCode()>& command) {
    State& s = TheState();
    if (s.inCommand || s.inPlainCommand)
        return Refuse("ACAPI_CallCommand", APIERR_REFUSEDCMD, "nested in another command");
    if (!command)
        return Refuse("ACAPI_CallCommand", APIERR_BADPARS, "no command");
    s.inPlainCommand = true;
    GSErrCode code = NoError;
    try {
        code = command();
    } catch (...) {
        code = APIERR_COMMANDFAILED;
    }
    s.inPlainCommand = false;
    return code;
}

void SetRollback(bool on) {
    TheState().rollback = on;
}

bool UndoLast() {
    auto& history = TheProject().undoHistory;
    if (history.empty())
        return false;
    TheProject().undoable = std::move(history.back());
    history.pop_back();
    return true;
}

const std::vector<UndoStep>& Steps() {
    return TheState().steps;
}
const std::vector<Violation>& Violations() {
    return TheState().violations;
}
const std::vector<Refusal>& Refusals() {
    return TheState().refusals;
}

void Reset() {
    State& s = TheState();
    // Also clears the in-command flag and turns rollback on again; the project's undo history
    // stays.
    s = State();
}

} // namespace Model::Journal
