// The sections of how elements are joined: merges and solid links.

#include "Sections.hpp"

#include <unordered_set>

namespace ProjectFile {

namespace {

void ReadMerges(const Node& value, ReadContext& context) {
    Model::Project& project = context.project;
    std::unordered_set<API_Guid> merged;
    for (rapidjson::SizeType m = 0; m < value.Array().Size(); ++m) {
        Node merge = value.Item(m);
        if (merge.Array().Size() < 2)
            merge.Fail("a merge has two elements at least");
        std::vector<API_Guid> members;
        for (rapidjson::SizeType i = 0; i < merge.value.Size(); ++i) {
            API_Guid guid = ElementNamed(merge.Item(i), project);
            if (!merged.insert(guid).second)
                merge.Item(i).Fail("\"" + project.NameOf(guid) + "\" is merged already");
            members.push_back(guid);
        }
        project.undoable.links.merges.push_back(members);
    }
}

void WriteMerges(Writer& writer, const Model::Project& project) {
    if (project.undoable.links.merges.empty())
        return;
    Key(writer, "merges");
    writer.StartArray();
    for (const auto& merge : project.undoable.links.merges)
        Texts(writer, ElementNames(merge, project));
    writer.EndArray();
}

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
            if (!flags->value.IsUint())
                flags->Fail("must be a whole number from 0");
            link.flags = flags->value.GetUint();
        }
        members.Finish();
        std::string why;
        if (Model::CheckSolidLink(project.Elements(), project.undoable.links, link, &why) != NoError)
            item.Fail("the host refuses the link: " + why);
        project.undoable.links.solidLinks.push_back(link);
    }
}

void WriteSolidLinks(Writer& writer, const Model::Project& project) {
    if (project.undoable.links.solidLinks.empty())
        return;
    Key(writer, "solidLinks");
    writer.StartArray();
    for (const Model::SolidLink& link : project.undoable.links.solidLinks) {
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

const bool registered = RegisterSection({"merges", Rank::Links, ReadMerges, WriteMerges}) &&
                        RegisterSection({"solidLinks", Rank::Links, ReadSolidLinks, WriteSolidLinks});

} // namespace

} // namespace ProjectFile
