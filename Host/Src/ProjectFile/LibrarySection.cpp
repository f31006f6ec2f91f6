// The "library" section: the catalogue of library parts, in library index order. Left out, the
// new project's catalogue stays; the dump writes it when it differs from a new project's.

#include "ElementCodecs.hpp"
#include "NamedValues.hpp"

#include "Model/Library.hpp"

namespace ProjectFile {

namespace {

const Named<API_LibTypeID> kKinds[] = {
    {"door", APILib_DoorID}, {"window", APILib_WindowID}, {"object", APILib_ObjectID},
    {"lamp", APILib_LampID}, {"other", APILib_SpecID},
};

API_LibTypeID ReadKind(const Node& node) {
    std::string text = node.Text();
    if (std::optional<API_LibTypeID> kind = ValueNamed(text, kKinds))
        return *kind;
    node.Fail("unknown kind \"" + text + "\"");
}

// "{main}-{revision}": two identifiers in braces.
bool IsUnId(const std::string& text) {
    std::size_t dash = text.find("}-{");
    if (dash == std::string::npos || text.size() >= API_UnIDLen)
        return false;
    GS::Guid main(text.substr(0, dash + 1).c_str());
    GS::Guid revision(text.substr(dash + 2).c_str());
    return !main.IsNull() || !revision.IsNull();
}

void ReadLibrary(const Node& value, ReadContext& context) {
    ObjectReader members(value);
    Node list = members.Required("parts");
    members.Finish();
    Model::Library library;
    std::vector<std::optional<Node>> parents;
    for (rapidjson::SizeType i = 0; i < list.Array().Size(); ++i) {
        ObjectReader part(list.Item(i));
        Model::LibraryPart p;
        Node name = part.Required("name");
        p.name = name.UniText();
        if (p.name.IsEmpty() || p.name.GetLength() + 1 > API_UniLongNameLen)
            name.Fail("a part's name has 1 to " + std::to_string(API_UniLongNameLen - 1) + " characters");
        if (library.IndexOf(p.name) != 0)
            name.Fail("\"" + name.Text() + "\" is used twice");
        p.type = ReadKind(part.Required("kind"));
        if (auto placeable = part.Optional("placeable"))
            p.placeable = placeable->Bool();
        if (auto isTemplate = part.Optional("template"))
            p.isTemplate = isTemplate->Bool();
        p.unId = Model::GeneratedUnId(static_cast<Int32>(i + 1));
        if (auto id = part.Optional("id")) {
            p.unId = id->Text();
            if (!IsUnId(p.unId))
                id->Fail("not a unique identifier (\"{main}-{revision}\")");
        }
        if (auto file = part.Optional("file"))
            p.file = file->Text();
        if (auto parameters = part.Optional("parameters"))
            p.parameters = ReadParameters(*parameters);
        parents.push_back(part.Optional("parent"));
        part.Finish();
        library.parts.push_back(p);
    }
    // A parent by the name of a part of the catalogue, or by a unique identifier.
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (!parents[i])
            continue;
        std::string text = parents[i]->Text();
        Int32 index = library.IndexOf(parents[i]->UniText());
        if (index != 0)
            library.parts[i].parentUnId = library.At(index).unId;
        else if (IsUnId(text))
            library.parts[i].parentUnId = text;
        else
            parents[i]->Fail("no library part \"" + text + "\"");
    }
    for (std::size_t i = 0; i < library.parts.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (library.parts[i].unId == library.parts[j].unId)
                list.Item(static_cast<rapidjson::SizeType>(i))
                    .Fail("the id of \"" + Model::Utf8Text(library.parts[j].name) + "\" is used twice");
    context.project.library = library;
}

void WriteParts(Writer& writer, const Model::Library& library) {
    writer.StartArray();
    for (const Model::LibraryPart& part : library.parts) {
        writer.StartObject();
        Key(writer, "name");
        Text(writer, part.name);
        Key(writer, "kind");
        Text(writer, NameOf(part.type, kKinds, "other"));
        Key(writer, "placeable");
        writer.Bool(part.placeable);
        Key(writer, "template");
        writer.Bool(part.isTemplate);
        Key(writer, "id");
        Text(writer, part.unId);
        if (!part.parentUnId.empty()) {
            Key(writer, "parent");
            std::string parent = part.parentUnId;
            for (const Model::LibraryPart& other : library.parts)
                if (other.unId == part.parentUnId)
                    parent = Model::Utf8Text(other.name);
            Text(writer, parent);
        }
        if (!part.file.empty()) {
            Key(writer, "file");
            Text(writer, part.file);
        }
        WriteParameters(writer, part.parameters);
        writer.EndObject();
    }
    writer.EndArray();
}

std::string PartsText(const Model::Library& library) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    WriteParts(writer, library);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void WriteLibrary(Writer& writer, const Model::Project& project) {
    static const std::string seeded = PartsText(Model::Library::Seeded());
    if (PartsText(project.library) == seeded)
        return;
    Key(writer, "library");
    writer.StartObject();
    Key(writer, "parts");
    WriteParts(writer, project.library);
    writer.EndObject();
}

const bool registered = RegisterSection({"library", Rank::Library, ReadLibrary, WriteLibrary});

} // namespace

} // namespace ProjectFile
