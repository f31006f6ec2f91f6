#pragma once

#include "PrintedText.hpp"

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

// A scenario: a JSON object with a "steps" array; each step names its kind under "do".
namespace Scenario {

// Thrown by a step that cannot be carried out; the message names what is wrong, printable whole.
struct StepError : std::runtime_error {
    explicit StepError(const std::string& message) : std::runtime_error(Printed(message)) {}
};

using StepFn = std::function<void(const rapidjson::Value& step)>;

class Runner {
public:
    void Register(const std::string& kind, StepFn fn) { kinds[kind] = std::move(fn); }
    // A member of the scenario beside "steps" (such as "project"), handled before the first step.
    void RegisterMember(const std::string& name, StepFn fn) { members[name] = std::move(fn); }
    // Runs after the members, before the first step.
    void BeforeSteps(std::function<void()> fn) { beforeSteps = std::move(fn); }
    // Runs every step in order; throws StepError naming the step that failed.
    void Run(const std::string& scenarioText);

private:
    std::map<std::string, StepFn> kinds;
    std::map<std::string, StepFn> members;
    std::function<void()> beforeSteps;
};

// Field readers for steps; each throws StepError when the field is missing or of another kind.
int IntField(const rapidjson::Value& step, const char* name);
double NumberField(const rapidjson::Value& step, const char* name);
std::string StringField(const rapidjson::Value& step, const char* name);

// A file name of the scenario: relative to the scenario's folder unless it is absolute.
std::string InFolder(const std::string& scenarioFolder, const std::string& name);

} // namespace Scenario
