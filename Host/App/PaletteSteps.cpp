#include "PaletteSteps.hpp"

#include "JSValueJson.hpp"
#include "ModelDriver.hpp"
#include "PageDriver.hpp"
#include "PaletteDriver.hpp"
#include "PaletteWindows.hpp"
#include "ProjectDriver.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <vector>

namespace {

// Parses identifier text and converts it to the API's form; what names the field in both error
// messages.
API_Guid GuidField(const rapidjson::Value& value, const char* what) {
    if (!value.IsString())
        throw Scenario::StepError(std::string(what) + " must be an element identifier text");
    GS::Guid guid;
    // Copied by length, so an embedded NUL does not cut the text short.
    const std::string text(value.GetString(), value.GetStringLength());
    if (!guid.FromUniString(GS::UniString(text.c_str(), static_cast<USize>(text.size()), CC_UTF8)))
        throw Scenario::StepError(std::string(what) + " \"" + text + "\" is not an identifier");
    return GSGuid2APIGuid(guid);
}

// {"do":"click","window":"native","item":2}: a click on a button of a palette.
void Click(const rapidjson::Value& step) {
    std::string window = Scenario::StringField(step, "window");
    int item = Scenario::IntField(step, "item");
    HostDriver::ClickOutcome outcome = HostDriver::ClickItem(PaletteGuid(window), static_cast<short>(item));
    switch (outcome) {
    case HostDriver::ClickOutcome::Delivered:
        return;
    // An ignored click is a result and not a failure: it is printed with its reason and the next
    // step runs.
    case HostDriver::ClickOutcome::Hidden:
    case HostDriver::ClickOutcome::NotProcessingEvents:
    case HostDriver::ClickOutcome::Disabled:
        std::printf("click %s/%d: ignored, %s\n", Printed(window).c_str(), item,
                    HostDriver::ClickOutcomeName(outcome));
        return;
    // Any other outcome throws, which ends the scenario.
    default:
        throw Scenario::StepError(std::string("cannot click ") + window + "/" + std::to_string(item) + ": " +
                                  HostDriver::ClickOutcomeName(outcome));
    }
}

// {"do":"point","x":1.5,"y":2.0,"z":0} or {"do":"point","cancel":true}: the answer to the next point input.
void Point(const rapidjson::Value& step) {
    if (step.HasMember("cancel") && step["cancel"].IsBool() && step["cancel"].GetBool()) {
        HostDriver::QueuePointCancel();
        return;
    }
    API_Coord3D point {};
    point.x = Scenario::NumberField(step, "x");
    point.y = Scenario::NumberField(step, "y");
    point.z = step.HasMember("z") ? Scenario::NumberField(step, "z") : 0.0;
    HostDriver::QueuePoint(point);
}

// {"do":"element","type":"zone","id":"{...}"}: an element of the type in the model.
void Element(const rapidjson::Value& step) {
    std::string typeName = Scenario::StringField(step, "type");
    API_ElemTypeID type;
    if (!HostDriver::ElementTypeByName(typeName, &type))
        throw Scenario::StepError("unknown element type \"" + typeName + "\"");
    // Without "id" the null identifier is passed on. Coming back from AddElement, the same value
    // means that no element was added.
    API_Guid guid = step.HasMember("id") ? GuidField(step["id"], "\"id\"") : APINULLGuid;
    if (HostDriver::AddElement(type, guid) == APINULLGuid)
        throw Scenario::StepError("the identifier is taken");
}

// {"do":"select","ids":["W1", "{...}", ...]}: the selection becomes these elements (by short id or
// identifier text), in this order.
void Select(const rapidjson::Value& step) {
    if (!step.HasMember("ids") || !step["ids"].IsArray())
        throw Scenario::StepError("\"ids\" must be an array of element identifiers");
    // The names are all resolved before SetSelection is called, so one bad name throws with the
    // selection untouched. An empty array passes on an empty list.
    std::vector<API_Guid> ids;
    for (const auto& id : step["ids"].GetArray()) {
        if (!id.IsString())
            throw Scenario::StepError("an element is named by its short id or identifier text");
        API_Guid guid = HostDriver::ElementId(id.GetString());
        if (guid == APINULLGuid)
            throw Scenario::StepError(std::string("\"") + id.GetString() +
                                      "\" names no element of the model");
        ids.push_back(guid);
    }
    if (!HostDriver::SetSelection(ids))
        throw Scenario::StepError("an identifier names no element of the model");
}

// A file's text (its name relative to the scenario) as a page string.
GS::Ref<JS::Base> FileTextValue(const std::string& scenarioFolder, const std::string& name) {
    std::string bytes, error;
    if (!HostDriver::ReadHostFile(Scenario::InFolder(scenarioFolder, name), &bytes, &error))
        throw Scenario::StepError(error);
    return GS::Ref<JS::Base>(
        new JS::Value(GS::UniString(bytes.c_str(), static_cast<USize>(bytes.size()), CC_UTF8)));
}

// {"do":"page","method":"getPluginVersion","arg":...}: the page calls a method of ACAPI; with
// "argFile" (relative to the scenario) in place of "arg", the file's text is the argument, a string;
// with "argFiles", an array of the files' texts.
void Page(const std::string& scenarioFolder, const rapidjson::Value& step) {
    std::string method = Scenario::StringField(step, "method");
    GS::Ref<JS::Base> argument;
    const int argumentForms = static_cast<int>(step.HasMember("arg")) +
                              static_cast<int>(step.HasMember("argFile")) +
                              static_cast<int>(step.HasMember("argFiles"));
    if (argumentForms > 1)
        throw Scenario::StepError("give one of \"arg\", \"argFile\" and \"argFiles\"");
    if (step.HasMember("argFile")) {
        argument = FileTextValue(scenarioFolder, Scenario::StringField(step, "argFile"));
    } else if (step.HasMember("argFiles")) {
        if (!step["argFiles"].IsArray())
            throw Scenario::StepError("\"argFiles\" must be an array of file names");
        auto* texts = new JS::Array();
        argument = GS::Ref<JS::Base>(texts);
        for (const auto& name : step["argFiles"].GetArray()) {
            if (!name.IsString())
                throw Scenario::StepError("\"argFiles\" must be an array of file names");
            texts->AddItem(
                FileTextValue(scenarioFolder, std::string(name.GetString(), name.GetStringLength())));
        }
    } else if (step.HasMember("arg")) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        step["arg"].Accept(writer);
        std::string error;
        argument = HostDriver::JsonToJSValue(buffer.GetString(), &error);
    }
    if (!HostDriver::HasBrowser())
        throw Scenario::StepError("no browser control exists: open the browser palette first, for example "
                                  "with {\"do\":\"menu\",\"menu\":32505,\"item\":1} and then "
                                  "{\"do\":\"click\",\"window\":\"native\",\"item\":2}");
    HostDriver::PageCallResult result = HostDriver::CallPageFunction("ACAPI", method, argument);
    if (!result.called)
        throw Scenario::StepError(result.error);
    std::printf("result %s: %s\n", Printed(method).c_str(),
                Printed(HostDriver::JSValueToJson(result.value)).c_str());
}

} // namespace

void RegisterPaletteSteps(Scenario::Runner& runner, const std::string& scenarioFolder) {
    runner.Register("click", Click);
    runner.Register("point", Point);
    runner.Register("element", Element);
    runner.Register("select", Select);
    // Page also needs the folder, but a StepFn receives only the step. The lambda therefore holds
    // its own copy, which stays valid after this function returns.
    runner.Register("page", [scenarioFolder](const rapidjson::Value& step) { Page(scenarioFolder, step); });
}
