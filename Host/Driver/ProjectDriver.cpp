/*
 * Connects the driver interface to the project file reader and writer and to the single open
 * project held by the model. Opening a file reads its text and passes it on to the text version,
 * which replaces the open project only after reading has succeeded.
 */
#include "ProjectDriver.hpp"

#include "Model/Project.hpp"
#include "ProjectFile/JsonInput.hpp"
#include "ProjectFile/PlanPicture.hpp"
#include "ProjectFile/ProjectFile.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot read the file";
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string why;
    // The base folder for "plans/house.json" is "plans"; for a bare file name it is empty.
    if (OpenProjectText(text, std::filesystem::path(path).parent_path().string(), &why))
        return true;
    *error = path + ": " + why;
    return false;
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
