#include "Scenario.hpp"

#include <rapidjson/error/en.h>

namespace Scenario {

namespace {

// The offset of the first bracket, outside strings, that opens more than MaxNestingDepth levels;
// npos when there is none. RapidJSON's reader recurses once a level, so this is checked first.
std::size_t TooDeepAt(const std::string& text) {
    unsigned depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxNestingDepth)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}

std::string Whole(const rapidjson::Value& text) {
    return std::string(text.GetString(), text.GetStringLength());
}

} // namespace

void Runner::Run(const std::string& scenarioText) {
    const std::size_t tooDeep = TooDeepAt(scenarioText);
    if (tooDeep != std::string::npos)
        throw StepError("the scenario is nested deeper than " + std::to_string(MaxNestingDepth) +
                        " levels (offset " + std::to_string(tooDeep) + ")");
    rapidjson::Document doc;
    doc.Parse(scenarioText.c_str(), scenarioText.size());
    if (doc.HasParseError())
        throw StepError(std::string("the scenario is not valid JSON: ") +
                        rapidjson::GetParseError_En(doc.GetParseError()) + " (offset " +
                        std::to_string(doc.GetErrorOffset()) + ")");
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
    return Whole(step[name]);
}

} // namespace Scenario
