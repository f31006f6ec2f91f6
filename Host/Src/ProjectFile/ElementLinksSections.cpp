// The sections of how elements are joined: merges and solid links.

#include "Sections.hpp"

namespace ProjectFile {

namespace {

// Each merge is one list of at least two elements, and no element may appear in two lists;
// DisjointElementLists gets the messages for both cases.
void ReadMerges(const Node& value, ReadContext& context) {
    for (const auto& merge : DisjointElementLists(value, context.project, 2,
                                                  "a merge has two elements at least", "is merged already"))
        context.project.undoable.links.AddMerge(merge);
}

void WriteMerges(Writer& writer, const Model::Project& project) {
    if (!project.undoable.links.Merges().empty())
        WriteElementLists(writer, "merges", project.undoable.links.Merges(), project);
}

// Links are checked and added one at a time, so the host's check of a link gets those listed
// before it.
void ReadSolidLinks(const Node& value, ReadContext& context) {
    Model::Project& project = context.project;
    for (rapidjson::SizeType i = 0; i < value.Array().Size(); ++i) {
        Node item = value.Item(i);
        ObjectReader members(item);
        Model::SolidLink link;
        link.target = ElementNamed(members.Required("target"), project);
        link.operatorElem = ElementNamed(members.Required("operator"), project);
        Node operation = members.Required("operation");
        if (!Model::SolidOperationByName(operation.Text(), &link.operation))
            operation.Fail("unknown operation \"" + operation.Text() + "\"");
        if (auto flags = members.Optional("flags")) {
            // IsUint refuses -1 and 1.5 alike. Without the member the link keeps the flags that a
            // new SolidLink starts with.
            if (!flags->value.IsUint())
                flags->Fail("must be a whole number from 0");
            link.flags = flags->value.GetUint();
        }
        // Comes before the host's check, so a misspelt member is reported as such.
        members.Finish();
        std::string why;
        // Fails on the item and not on one member, as the refusal concerns the link as a whole.
        if (Model::CheckSolidLink(project.Elements(), project.undoable.links, link, &why) != NoError)
            item.Fail("the host refuses the link: " + why);
        project.undoable.links.AddSolidLink(link);
    }
}

// The member is left out when there are no links; otherwise each link gets all four members, its
// flags even when they are 0.
void WriteSolidLinks(Writer& writer, const Model::Project& project) {
    if (project.undoable.links.SolidLinks().empty())
        return;
    Key(writer, "solidLinks");
    writer.StartArray();
    for (const Model::SolidLink& link : project.undoable.links.SolidLinks()) {
        writer.StartObject();
        Key(writer, "target");
        Text(writer, project.NameOf(link.target));
        Key(writer, "operator");
        Text(writer, project.NameOf(link.operatorElem));
        Key(writer, "operation");
        Text(writer, Model::SolidOperationName(link.operation));
        Key(writer, "flags");
        writer.Uint(link.flags);
        writer.EndObject();
    }
    writer.EndArray();
}

// The constant exists for its initialiser, which registers both sections before they are looked
// up. With &&, the second call runs only if the first returned true.
const bool registered = RegisterSection({"merges", Rank::Links, ReadMerges, WriteMerges}) &&
                        RegisterSection({"solidLinks", Rank::Links, ReadSolidLinks, WriteSolidLinks});

} // namespace

} // namespace ProjectFile
