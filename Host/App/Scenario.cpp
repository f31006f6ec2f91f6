#include "Scenario.hpp"

#include <rapidjson/error/en.h>

namespace Scenario {

void Runner::Run(const std::string& scenarioText) {
    rapidjson::Document doc;
    doc.Parse(scenarioText.c_str(), scenarioText.size());
    if (doc.HasParseError())
        throw StepError(std::string("the scenario is not valid JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                        " (offset " + std::to_string(doc.GetErrorOffset()) + ")");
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
    const auto& steps = doc["steps"];
    for (rapidjson::SizeType i = 0; i < steps.Size(); ++i) {
        const auto& step = steps[i];
        std::string where = "step " + std::to_string(i + 1);
        if (!step.IsObject() || !step.HasMember("do") || !step["do"].IsString())
            throw StepError(where + ": a step must be an object with a \"do\" kind");
        std::string kind = step["do"].GetString();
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
    if (!step.HasMember(name) || !step[name].IsInt())
        throw StepError(std::string("\"") + name + "\" must be an integer");
    return step[name].GetInt();
}

double NumberField(const rapidjson::Value& step, const char* name) {
    if (!step.HasMember(name) || !step[name].IsNumber())
        throw StepError(std::string("\"") + name + "\" must be a number");
    return step[name].GetDouble();
}

std::string StringField(const rapidjson::Value& step, const char* name) {
    if (!step.HasMember(name) || !step[name].IsString())
        throw StepError(std::string("\"") + name + "\" must be a text");
    return step[name].GetString();
}

} // namespace Scenario
