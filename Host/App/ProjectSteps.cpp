#include "ProjectSteps.hpp"

#include "HostDriver.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace {

std::string InScenarioFolder(const ProjectOptions& options, const std::string& name) {
    return Scenario::InFolder(options.scenarioFolder, name);
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return !file.fail();
}

// A project named by a file (relative to the scenario) or given inline as an object.
void Open(const ProjectOptions& options, const rapidjson::Value& project) {
    std::string error;
    bool opened = false;
    if (project.IsString()) {
        opened = HostDriver::OpenProjectFile(InScenarioFolder(options, project.GetString()), &error);
    } else if (project.IsObject()) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        project.Accept(writer);
        opened = HostDriver::OpenProjectText(buffer.GetString(), options.scenarioFolder, &error);
    } else {
        throw Scenario::StepError("\"project\" must be a file name or a project object");
    }
    if (!opened)
        throw Scenario::StepError(error);
}

// A step that writes what `content` gives to its "file".
Scenario::StepFn FileStep(const ProjectOptions& options, std::string (*content)()) {
    return [options, content](const rapidjson::Value& step) {
        std::string path = InScenarioFolder(options, Scenario::StringField(step, "file"));
        if (!WriteFile(path, content()))
            throw Scenario::StepError("cannot write " + path);
    };
}

// The project's elements (their names in the dump) with their types.
std::map<std::string, std::string> ElementTypes() {
    std::map<std::string, std::string> types;
    rapidjson::Document dump;
    std::string error;
    if (!HostDriver::ParseJson(HostDriver::DumpProject(), dump, &error) || !dump.IsObject() ||
        !dump.HasMember("elements") || !dump["elements"].IsArray())
        return types;
    for (const auto& element : dump["elements"].GetArray())
        if (element.IsObject() && element.HasMember("id") && element["id"].IsString() &&
            element.HasMember("type") && element["type"].IsString())
            types[element["id"].GetString()] = element["type"].GetString();
    return types;
}

// The elements the project started with (after the scenario's own project opened).
std::set<std::string>& StartElements() {
    static std::set<std::string> names;
    return names;
}

void PrintSummary(std::size_t violations, std::size_t handles, std::size_t badFrees) {
    std::map<std::string, int> created;
    for (const auto& [name, type] : ElementTypes())
        if (StartElements().count(name) == 0)
            ++created[type];
    std::string text;
    for (const auto& [type, count] : created)
        text += (text.empty() ? "" : ", ") + type + " " + std::to_string(count);
    std::printf("summary: created %s; undo steps %zu; violations %zu; leaked handles %zu, bad frees %zu\n",
                text.empty() ? "nothing" : text.c_str(), HostDriver::UndoSteps().size(), violations, handles,
                badFrees);
}

} // namespace

void RegisterProjectSteps(Scenario::Runner& runner, const ProjectOptions& options) {
    // {"project": "projects/two-rooms.json", "steps": [...]}: the project open at the first step.
    runner.RegisterMember("project", [options](const rapidjson::Value& project) {
        if (options.project.empty())
            Open(options, project);
    });
    runner.BeforeSteps([] {
        StartElements().clear();
        for (const auto& element : ElementTypes())
            StartElements().insert(element.first);
    });
    // {"do":"open","project":"file.json"}: the user opens a project; the add-on hears of it.
    runner.Register("open", [options](const rapidjson::Value& step) {
        if (!step.HasMember("project"))
            throw Scenario::StepError("\"project\" must be a file name or a project object");
        Open(options, step["project"]);
        std::printf("project: opened, %zu elements\n", HostDriver::ElementCount());
        HostDriver::FireProjectEvent(APINotify_Open);
    });
    // {"do":"new"}: the user starts a new, empty project.
    runner.Register("new", [](const rapidjson::Value&) {
        HostDriver::NewProject();
        HostDriver::FireProjectEvent(APINotify_New);
    });
    // {"do":"undo"}: the user undoes the newest undoable command.
    runner.Register("undo", [](const rapidjson::Value&) {
        if (!HostDriver::Undo())
            throw Scenario::StepError("there is nothing to undo");
    });
    // {"do":"dump","file":"out.json"}: the dump of the model now (relative to the scenario).
    runner.Register("dump", FileStep(options, HostDriver::DumpProject));
    // {"do":"svg","file":"plan.svg"}: the plan picture now (relative to the scenario).
    runner.Register("svg", FileStep(options, HostDriver::PlanPicture));
}

bool OpenStartProject(const ProjectOptions& options) {
    if (options.project.empty())
        return true;
    std::string error;
    if (HostDriver::OpenProjectFile(options.project, &error))
        return true;
    std::fprintf(stderr, "tavro-host: %s\n", error.c_str());
    return false;
}

bool FinishProject(const ProjectOptions& options) {
    bool ok = true;
    if (!options.dump.empty() && !WriteFile(options.dump, HostDriver::DumpProject())) {
        std::fprintf(stderr, "tavro-host: cannot write %s\n", options.dump.c_str());
        ok = false;
    }
    if (!options.svg.empty() && !WriteFile(options.svg, HostDriver::PlanPicture())) {
        std::fprintf(stderr, "tavro-host: cannot write %s\n", options.svg.c_str());
        ok = false;
    }
    auto violations = HostDriver::Violations();
    std::size_t handles = HostDriver::LiveMemoryBlocks();
    std::size_t badFrees = HostDriver::BadFrees();
    if (!violations.empty() || handles != 0 || badFrees != 0) {
        for (const std::string& violation : violations)
            std::printf("violation: %s\n", violation.c_str());
        std::printf("violations: %zu\nleaks: handles %zu, bad frees %zu\n", violations.size(), handles,
                    badFrees);
        ok = false;
    }
    PrintSummary(violations.size(), handles, badFrees);
    return ok;
}
