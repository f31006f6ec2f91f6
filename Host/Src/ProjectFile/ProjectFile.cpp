#include "ProjectFile.hpp"

#include "FileInput.hpp"
#include "Sections.hpp"

#include <climits>
#include <filesystem>

namespace ProjectFile {

bool Read(const std::string& text, const std::string& baseFolder, Model::Project* project,
          std::string* error) {
    rapidjson::Document doc;
    if (!ParseJson(text, doc, error))
        return false;
    try {
        Node root{doc, ""};
        if (!doc.IsObject())
            root.Fail("a project file must be an object of sections");
        // Every name is checked before any section is read, so a misspelt section is reported
        // instead of being skipped.
        for (const auto& member : doc.GetObject()) {
            std::string name(member.name.GetString(), member.name.GetStringLength());
            if (FindSection(name) == nullptr)
                root.Fail("unknown section \"" + name + "\"");
        }
        // Built apart and moved out only at the end, so a ReadError leaves the caller's project
        // untouched.
        Model::Project built;
        ReadContext context{built, baseFolder};
        for (const Section& section : Sections()) {
            auto member = doc.FindMember(section.name.c_str());
            if (member != doc.MemberEnd() && section.read)
                section.read(Node{member->value, section.name}, context);
        }
        *project = std::move(built);
        return true;
    } catch (const ReadError& e) {
        *error = e.what();
        return false;
    }
}

bool ReadFile(const std::string& path, Model::Project* project, std::string* error) {
    std::string text;
    if (!ReadFileText(path, &text, error))
        return false;
    if (!Read(text, std::filesystem::path(path).parent_path().string(), project, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

namespace {

// The limit itself is excluded: Write passes DumpOnly and so leaves out sections of that rank and
// above.
std::string WriteSections(const Model::Project& project, int belowRank) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    for (const Section& section : Sections())
        if (section.write && section.rank < belowRank)
            section.write(writer, project);
    writer.EndObject();
    return Layout(std::string(buffer.GetString(), buffer.GetSize()));
}

} // namespace

std::string Dump(const Model::Project& project) {
    return WriteSections(project, INT_MAX);
}

std::string Write(const Model::Project& project) {
    return WriteSections(project, Rank::DumpOnly);
}

} // namespace ProjectFile
