#include "ProjectDriver.hpp"

#include "Model/Project.hpp"
#include "Model/ProjectSandbox.hpp"
#include "ProjectFile/FileInput.hpp"
#include "ProjectFile/JsonInput.hpp"
#include "ProjectFile/PlanPicture.hpp"
#include "ProjectFile/ProjectFile.hpp"

namespace HostDriver {

bool OpenProjectText(const std::string& jsonText, const std::string& baseFolder, std::string* error) {
    // Filled separately, so a failure halfway through reading never touches the open project.
    Model::Project project;
    if (!ProjectFile::Read(jsonText, baseFolder, &project, error))
        return false;
    Model::TheProject() = std::move(project);
    return true;
}

bool OpenProjectFile(const std::string& path, std::string* error) {
    Model::Project project;
    if (!ProjectFile::ReadFile(path, &project, error))
        return false;
    Model::TheProject() = std::move(project);
    return true;
}

bool ReadHostFile(const std::string& path, std::string* text, std::string* error) {
    return ProjectFile::ReadFileText(path, text, error);
}

void SetProjectSandbox(const std::string& folder) {
    ProjectSandbox::Set(folder);
}

void NewProject() {
    Model::ResetProject();
}

std::string DumpProject() {
    return ProjectFile::Dump(Model::TheProject());
}

std::string PlanPicture() {
    return ProjectFile::PlanPicture(Model::TheProject());
}

bool ParseJson(const std::string& text, rapidjson::Document& doc, std::string* error) {
    return ProjectFile::ParseJson(text, doc, error);
}

} // namespace HostDriver
