// The stories text of the page's getStoryWalls, on a project of four selected walls: every text
// gets a JSON answer, the error envelope or nothing else; an answer groups each wall once.

#include "Commands/StoryWallCommands.hpp"

#include "ProjectDriver.hpp"
#include "ReaderFuzzSupport.hpp"

#include <rapidjson/document.h>

#include <string>

namespace {

constexpr int kWalls = 4;
const char* const kProject = R"({"elements": [
  {"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2},
  {"type": "wall", "id": "W2", "begin": [4, 0], "end": [4, 3], "thickness": 0.3},
  {"type": "wall", "id": "W3", "begin": [4, 3], "end": [-2.5, 7.25], "thickness": 0.1},
  {"type": "wall", "id": "W4", "begin": [10, 10], "end": [12, 10], "thickness": 0.25}],
 "selection": ["W1", "W2", "W3", "W4"]})";

// Each input starts from a fresh host with the project opened again: the host keeps every report
// line and call, and records piling up over a run would make libFuzzer take them for leaks (and
// stop looking for real ones).
void OpenProject() {
    ReaderFuzz::ResetHost();
    std::string error;
    ReaderFuzz::Check(HostDriver::OpenProjectText(kProject, "", &error));
}

void CheckAnswer(const GS::UniString& answer) {
    rapidjson::Document doc;
    doc.Parse(answer.ToCStr(0, MaxUSize, CC_UTF8).Get());
    ReaderFuzz::Check(!doc.HasParseError() && doc.IsObject());
    const rapidjson::Value& root = doc;
    auto success = root.FindMember("success");
    ReaderFuzz::Check(success != root.MemberEnd() && success->value.IsBool());
    if (!success->value.GetBool()) {
        auto error = root.FindMember("error");
        ReaderFuzz::Check(error != root.MemberEnd() && error->value.IsString());
        return;
    }
    auto groups = root.FindMember("storyWalls");
    ReaderFuzz::Check(groups != root.MemberEnd() && groups->value.IsArray());
    int walls = 0;
    for (const auto& group : groups->value.GetArray()) {
        ReaderFuzz::Check(group.IsObject() && group.HasMember("storyId") && group["storyId"].IsString());
        ReaderFuzz::Check(group.HasMember("segments") && group["segments"].IsArray());
        ReaderFuzz::Check(group.HasMember("wallCount") && group["wallCount"].IsInt());
        const int count = group["wallCount"].GetInt();
        ReaderFuzz::Check(count >= 1 && count == static_cast<int>(group["segments"].Size()));
        walls += count;
    }
    ReaderFuzz::Check(walls == kWalls);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenProject();
    GS::Ref<JS::Base> argument(new JS::Value(ReaderFuzz::Text(data, size)));
    auto answer = GS::DynamicCast<JS::Value>(JSCommands::StoryWallCommands::GetStoryWalls(argument));
    ReaderFuzz::Check(answer != nullptr && answer->GetType() == JS::Value::STRING);
    CheckAnswer(answer->GetString());
    return 0;
}
