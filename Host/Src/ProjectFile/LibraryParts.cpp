#include "LibraryParts.hpp"

#include "ElementCodecs.hpp"
#include "FileInput.hpp"
#include "NamedValues.hpp"

#include <fstream>

namespace ProjectFile {

namespace {

const Named<API_LibTypeID> kKinds[] = {
    {"door", APILib_DoorID}, {"window", APILib_WindowID}, {"object", APILib_ObjectID},
    {"lamp", APILib_LampID}, {"other", APILib_SpecID},
};

// Fail does not return, which is why no value follows it.
API_LibTypeID ReadKind(const Node& node) {
    std::string text = node.Text();
    if (std::optional<API_LibTypeID> kind = ValueNamed(text, kKinds))
        return *kind;
    node.Fail("unknown kind \"" + text + "\"");
}

// [{"code": "2DSC", "text": "LINE2 ..."}, ...]
std::vector<Model::LibraryPartSection> ReadSections(const Node& node) {
    std::vector<Model::LibraryPartSection> sections;
    for (rapidjson::SizeType i = 0; i < node.Array().Size(); ++i) {
        ObjectReader members(node.Item(i));
        Model::LibraryPartSection section;
        Node code = members.Required("code");
        if (!Model::SectionCodeFromText(code.Text(), &section.code))
            code.Fail("a section code has four characters");
        if (auto subIdent = members.Optional("subIdent"))
            section.subIdent = static_cast<unsigned short>(subIdent->Short());
        section.text = members.Required("text").Text();
        members.Finish();
        sections.push_back(section);
    }
    return sections;
}

void WriteSections(Writer& writer, const std::vector<Model::LibraryPartSection>& sections) {
    Key(writer, "sections");
    writer.StartArray();
    for (const Model::LibraryPartSection& section : sections) {
        writer.StartObject();
        Key(writer, "code");
        Text(writer, Model::SectionCodeText(section.code));
        // Zero is left out, so a fresh section has to start with subIdent 0 for the value to
        // survive a write and a read.
        if (section.subIdent != 0) {
            Key(writer, "subIdent");
            writer.Int(section.subIdent);
        }
        Key(writer, "text");
        Text(writer, section.text);
        writer.EndObject();
    }
    writer.EndArray();
}

} // namespace

// Splits at "}-{" and keeps the braces with each half: in "{A}-{B}" the brace is at 2, so the
// halves are characters 0 to 2 and those from 4 on. The length limit leaves room for a closing
// zero in a buffer of API_UnIDLen. One half may be null, but not both.
bool IsUnId(const std::string& text) {
    std::size_t dash = text.find("}-{");
    if (dash == std::string::npos || text.size() >= API_UnIDLen)
        return false;
    GS::Guid main(text.substr(0, dash + 1).c_str());
    GS::Guid revision(text.substr(dash + 2).c_str());
    return !main.IsNull() || !revision.IsNull();
}

bool CanonicalUnId(const std::string& text, std::string* canonical) {
    std::string doubled = "{{";
    std::string inner = text;
    if (text.compare(0, doubled.size(), doubled) == 0 && text.find("}}-{{") != std::string::npos &&
        text.size() > 4 && text.compare(text.size() - 2, 2, "}}") == 0) {
        // In "{{A}}-{{B}}", 11 characters long, dash is 3: substr(1, 3) gives "{A}" and substr(7,
        // 3) gives "{B}", joined as "{A}-{B}".
        std::size_t dash = text.find("}}-{{");
        inner = text.substr(1, dash) + "-" + text.substr(dash + 4, text.size() - dash - 5);
    }
    // Text in the single-brace form arrives here unchanged. On failure *canonical is left as it
    // was.
    if (!IsUnId(inner))
        return false;
    *canonical = inner;
    return true;
}

Model::LibraryPart ReadPartMembers(ObjectReader& members) {
    Model::LibraryPart part;
    Node name = members.Required("name");
    part.name = name.UniText();
    // The limit counts a closing zero, hence the + 1 here and the - 1 in the message.
    if (part.name.IsEmpty() || part.name.GetLength() + 1 > API_UniLongNameLen)
        name.Fail("a part's name has 1 to " + std::to_string(API_UniLongNameLen - 1) + " characters");
    part.type = ReadKind(members.Required("kind"));
    if (auto placeable = members.Optional("placeable"))
        part.placeable = placeable->Bool();
    if (auto isTemplate = members.Optional("template"))
        part.isTemplate = isTemplate->Bool();
    // Without "id" the identifier stays empty; ReadLibrary then generates one, whereas a part file
    // leaves it so.
    if (auto id = members.Optional("id")) {
        part.unId = id->Text();
        if (!IsUnId(part.unId))
            id->Fail("not a unique identifier (\"{main}-{revision}\")");
    }
    if (auto parameters = members.Optional("parameters"))
        part.parameters = ReadParameters(*parameters);
    if (auto sections = members.Optional("sections"))
        part.sections = ReadSections(*sections);
    return part;
}

void WritePartMembers(Writer& writer, const Model::LibraryPart& part) {
    Key(writer, "name");
    Text(writer, part.name);
    Key(writer, "kind");
    // A type outside the table is written as "other" and so reads back as APILib_SpecID.
    Text(writer, NameOf(part.type, kKinds, "other"));
    Key(writer, "placeable");
    writer.Bool(part.placeable);
    Key(writer, "template");
    writer.Bool(part.isTemplate);
    Key(writer, "id");
    Text(writer, part.unId);
    WriteParameters(writer, part.parameters);
    if (!part.sections.empty())
        WriteSections(writer, part.sections);
}

bool ReadLibraryPartFile(const std::string& path, Model::LibraryPart* part, std::string* error) {
    std::string text;
    if (!ReadFileText(path, &text, error))
        return false;
    rapidjson::Document doc;
    if (!ParseJson(text, doc, error))
        return false;
    try {
        ObjectReader members(Node{doc, ""});
        Model::LibraryPart read = ReadPartMembers(members);
        if (auto parent = members.Optional("parent")) {
            read.parentUnId = parent->Text();
            if (!IsUnId(read.parentUnId))
                parent->Fail("not a unique identifier (\"{main}-{revision}\")");
        }
        members.Finish();
        read.file = path;
        *part = std::move(read);
        return true;
    } catch (const ReadError& e) {
        *error = e.what();
        return false;
    }
}

bool WriteLibraryPartFile(const std::string& path, const Model::LibraryPart& part) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    WritePartMembers(writer, part);
    if (!part.parentUnId.empty()) {
        Key(writer, "parent");
        Text(writer, part.parentUnId);
    }
    writer.EndObject();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << Layout(std::string(buffer.GetString(), buffer.GetSize())) << '\n';
    // Closing flushes the buffered text, so a write that fails only then still shows in the stream
    // state returned below. A file that could not be opened gives false the same way.
    file.close();
    return static_cast<bool>(file);
}

} // namespace ProjectFile
