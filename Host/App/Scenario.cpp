#include "Scenario.hpp"

#include "ProjectDriver.hpp"

#include <filesystem>

namespace Scenario {

namespace {

// Copies by length, so a NUL inside the JSON text does not cut it short.
std::string Whole(const rapidjson::Value& text) {
    return std::string(text.GetString(), text.GetStringLength());
}

} // namespace

void Runner::Run(const std::string& scenarioText) {
    rapidjson::Document doc;
    std::string error;
    if (!HostDriver::ParseJson(scenarioText, doc, &error))
        throw StepError("the scenario is " + error);
    if (!doc.IsObject() || !doc.HasMember("steps") || !doc["steps"].IsArray())
        throw StepError("the scenario must be an object with a \"steps\" array");
    for (const auto& [name, fn] : members) {
        auto member = doc.FindMember(name.c_str());
        if (member == doc.MemberEnd())
            continue;
        try {
            fn(member->value);
        } catch (const StepError& e) {
            throw StepError("\"" + name + "\": " + e.what());
        }
    }
    if (beforeSteps)
        beforeSteps();
    const auto& steps = doc["steps"];
    for (rapidjson::SizeType i = 0; i < steps.Size(); ++i) {
        const auto& step = steps[i];
        std::string where = "step " + std::to_string(i + 1);
        if (!step.IsObject() || !step.HasMember("do") || !step["do"].IsString())
            throw StepError(where + ": a step must be an object with a \"do\" kind");
        std::string kind = Whole(step["do"]);
        auto it = kinds.find(kind);
        if (it == kinds.end())
            throw StepError(where + ": unknown step kind \"" + kind + "\"");
        try {
            it->second(step);
        } catch (const StepError& e) {
            throw StepError(where + " (" + kind + "): " + e.what());
        }
    }
}

int IntField(const rapidjson::Value& step, const char* name) {
    // IsInt needs an integer that fits an int: 2.0 and 3000000000 are refused.
    if (!step.HasMember(name) || !step[name].IsInt())
        throw StepError(std::string("\"") + name + "\" must be an integer");
    return step[name].GetInt();
}

double NumberField(const rapidjson::Value& step, const char* name) {
    // IsNumber accepts integers too: 2 is read as 2.0.
    if (!step.HasMember(name) || !step[name].IsNumber())
        throw StepError(std::string("\"") + name + "\" must be a number");
    return step[name].GetDouble();
}

std::string StringField(const rapidjson::Value& step, const char* name) {
    if (!step.HasMember(name) || !step[name].IsString())
        throw StepError(std::string("\"") + name + "\" must be a text");
    return Whole(step[name]);
}

std::string InFolder(const std::string& scenarioFolder, const std::string& name) {
    std::filesystem::path path(name);
    // With the folder "tests", "a.txt" gives "tests/a.txt"; an absolute name comes back unchanged.
    return path.is_relative() ? (std::filesystem::path(scenarioFolder) / path).string() : name;
}

} // namespace Scenario
