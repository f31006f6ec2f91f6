// The "library" section: the catalogue of library parts, in library index order. Left out, the
// new project's catalogue stays; the dump writes it when it differs from a new project's.

#include "LibraryParts.hpp"
#include "Sections.hpp"

#include "Model/Library.hpp"

namespace ProjectFile {

namespace {

// Builds a new catalogue in steps: the parts, then their parents, then the check for repeated
// identifiers. The project's own catalogue is replaced at the very end, so an error on the way
// leaves it as it was.
void ReadLibrary(const Node& value, ReadContext& context) {
    ObjectReader members(value);
    Node list = members.Required("parts");
    members.Finish();
    Model::Library library;
    std::vector<std::optional<Node>> parents;
    for (rapidjson::SizeType i = 0; i < list.Array().Size(); ++i) {
        ObjectReader part(list.Item(i));
        Model::LibraryPart p = ReadPartMembers(part);
        // Library indices start at 1 and IndexOf gives 0 for an unknown name. The part is not in
        // the list yet, so a match is an earlier one. Asking for "name" again places the error at
        // that member.
        if (library.IndexOf(p.name) != 0)
            part.Required("name").Fail("\"" + Model::Utf8Text(p.name) + "\" is used twice");
        // The generated identifier follows from the 1-based position, so moving a part without an
        // "id" within the list changes it.
        if (p.unId.empty())
            p.unId = Model::GeneratedUnId(static_cast<Int32>(i + 1));
        if (auto file = part.Optional("file"))
            p.file = file->Text();
        // An entry is pushed even when there is no parent, to keep parents[i] beside
        // library.parts[i]. Resolving waits until the list is complete, so a part may name a
        // parent that comes after it.
        parents.push_back(part.Optional("parent"));
        part.Finish();
        library.parts.push_back(p);
    }
    // A parent by the name of a part of the catalogue, or by a unique identifier.
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (!parents[i])
            continue;
        std::string text = parents[i]->Text();
        // Names are tried first: a text that is both a part's name and a well-formed identifier is
        // taken as the name.
        Int32 index = library.IndexOf(parents[i]->UniText());
        if (index != 0)
            library.parts[i].parentUnId = library.At(index).unId;
        else if (IsUnId(text))
            library.parts[i].parentUnId = text;
        else
            parents[i]->Fail("no library part \"" + text + "\"");
    }
    // Runs after generation, so it also catches a given identifier that equals a generated one.
    // The error is placed at the later of the two parts and names the earlier.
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
        WritePartMembers(writer, part);
        if (!part.parentUnId.empty()) {
            Key(writer, "parent");
            std::string parent = part.parentUnId;
            // A parent in this catalogue is written by its name, one outside it by its identifier;
            // ReadLibrary accepts both.
            for (const Model::LibraryPart& other : library.parts)
                if (other.unId == part.parentUnId)
                    parent = Model::Utf8Text(other.name);
            Text(writer, parent);
        }
        if (!part.file.empty()) {
            Key(writer, "file");
            Text(writer, part.file);
        }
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
    // The text of a new project's catalogue is built once, on the first call, and kept.
    static const std::string seeded = PartsText(Model::Library::Seeded());
    // Comparing the written form means that only differences the file could show count: parameters
    // that differ by less than the rounding step may leave the section out.
    if (PartsText(project.library) == seeded)
        return;
    Key(writer, "library");
    writer.StartObject();
    Key(writer, "parts");
    WriteParts(writer, project.library);
    writer.EndObject();
}

// "embeddedLibrary": false, a project without an embedded library; the dump writes it only then.
void ReadEmbeddedLibrary(const Node& value, ReadContext& context) {
    context.project.embeddedLibrary.SetExists(value.Bool());
}

void WriteEmbeddedLibrary(Writer& writer, const Model::Project& project) {
    if (project.embeddedLibrary.Exists())
        return;
    Key(writer, "embeddedLibrary");
    writer.Bool(false);
}

// The second registration runs only if the first returned true.
const bool registered =
    RegisterSection({"library", Rank::Library, ReadLibrary, WriteLibrary}) &&
    RegisterSection({"embeddedLibrary", Rank::Library, ReadEmbeddedLibrary, WriteEmbeddedLibrary});

} // namespace

} // namespace ProjectFile
