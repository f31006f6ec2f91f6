#include "ProjectFile.hpp"

#include "Sections.hpp"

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
        for (const auto& member : doc.GetObject()) {
            std::string name(member.name.GetString(), member.name.GetStringLength());
            if (FindSection(name) == nullptr)
                root.Fail("unknown section \"" + name + "\"");
        }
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

std::string Dump(const Model::Project& project) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    for (const Section& section : Sections())
        if (section.write)
            section.write(writer, project);
    writer.EndObject();
    return Layout(std::string(buffer.GetString(), buffer.GetSize()));
}

} // namespace ProjectFile
