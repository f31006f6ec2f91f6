#pragma once

#include "Bridge/JSCommandWrapper.hpp"
#include "Commands/PlanImportCommands.hpp"

#include "Utf8.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "JavascriptEngine.hpp"

#include <string>
#include <utility>
#include <vector>

namespace TavroTest {

// A page string of UTF-8 text.
inline GS::Ref<JS::Base> PageText(const std::string& text) {
    return GS::Ref<JS::Base>(
        new JS::Value(GS::UniString(text.c_str(), static_cast<USize>(text.size()), CC_UTF8)));
}

// A page array of strings.
inline GS::Ref<JS::Base> PageStrings(const std::vector<std::string>& texts) {
    auto* array = new JS::Array();
    for (const std::string& text : texts)
        array->AddItem(PageText(text));
    return GS::Ref<JS::Base>(array);
}

// The text of a reply, as the page reads it.
inline std::string ReplyText(const GS::Ref<JS::Base>& reply) {
    auto text = GS::DynamicCast<JS::Value>(reply);
    return text == nullptr ? "(no text)" : Utf8(text->GetString());
}

// A page command run as the registry runs it; its reply text.
inline std::string RunCommand(JSCommandHandler handler, const GS::Ref<JS::Base>& argument) {
    return ReplyText(JSCommandWrapper::ExecuteSafely(handler, argument));
}

inline std::string ErrorReply(const std::string& error) {
    return R"({"success":false,"error":")" + error + "\"}";
}

// A JSON string of the text.
inline std::string Quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// The "files" array of named file texts.
inline std::string FilesArray(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string items;
    for (const auto& [name, content] : files)
        items += (items.empty() ? "" : ",") + std::string(R"({"name":)") + Quoted(name) + R"(,"content":)" +
                 Quoted(content) + "}";
    return "[" + items + "]";
}

// The argument object of importZonesFromSpaces.
inline std::string ZonesArgument(const std::vector<std::pair<std::string, std::string>>& files) {
    return R"({"files":)" + FilesArray(files) + "}";
}

// The argument object of importBuildingComplete: the building texts and, when given, the zone files.
inline std::string CompleteArgument(const std::vector<std::string>& building,
                                    const std::vector<std::pair<std::string, std::string>>* files = nullptr) {
    std::string texts;
    for (const std::string& text : building)
        texts += (texts.empty() ? "" : ",") + Quoted(text);
    std::string argument = R"({"building":[)" + texts + "]";
    if (files != nullptr)
        argument += R"(,"zones":{"files":)" + FilesArray(*files) + "}";
    return argument + "}";
}

} // namespace TavroTest
