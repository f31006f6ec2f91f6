// What only a dump holds: the undo steps, the breaches of the undo scope rules and the leak
// counts. A project file may hold them (a dump opens back); their content is not read.

#include "Sections.hpp"

#include "Memory/MemoryLedger.hpp"
#include "Model/Journal.hpp"

namespace ProjectFile {

namespace {

void Ignore(const Node&, ReadContext&) {}

void WriteUndoSteps(Writer& writer, const Model::Project& project) {
    Key(writer, "undoSteps");
    writer.StartArray();
    for (const auto& step : Model::Journal::Steps()) {
        writer.StartObject();
        Key(writer, "name");
        Text(writer, step.name);
        Key(writer, "created");
        Texts(writer, ElementNames(step.created, project));
        Key(writer, "changed");
        Texts(writer, ElementNames(step.changed, project));
        Key(writer, "deleted");
        Texts(writer, ElementNames(step.deleted, project));
        Key(writer, "code");
        writer.Int(step.code);
        Key(writer, "rolledBack");
        writer.Bool(step.rolledBack);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteViolations(Writer& writer, const Model::Project&) {
    Key(writer, "violations");
    writer.StartArray();
    for (const auto& violation : Model::Journal::Violations())
        Text(writer, violation.call + ": " + violation.what);
    writer.EndArray();
}

void WriteLeaks(Writer& writer, const Model::Project&) {
    Key(writer, "leaks");
    writer.StartObject();
    Key(writer, "handles");
    writer.Uint64(HostMemory::LiveBlockCount());
    Key(writer, "badFrees");
    writer.Uint64(HostMemory::BadFreeCount());
    Key(writer, "hostObjects");
    writer.Uint64(HostMemory::HandedOutCount());
    writer.EndObject();
}

const bool registered = RegisterSection({"undoSteps", Rank::DumpOnly, Ignore, WriteUndoSteps}) &&
                        RegisterSection({"violations", Rank::DumpOnly + 1, Ignore, WriteViolations}) &&
                        RegisterSection({"leaks", Rank::DumpOnly + 2, Ignore, WriteLeaks});

} // namespace

} // namespace ProjectFile
