// The BIM import settings text and its lookups: storing must come back without throwing; an
// accepted text is the one read back, a rejected one leaves the stored text in force; lookups of
// any width, and of every member name of the text, find indices of 1 or more only. Oracle: every
// mapping the text holds (the first valid entry of a name: an object with a "type" text other than
// "tavro" and an integer "index" of 1 or more; for doors "libInd") is found with its index, walls
// under a whole width written as "%d" writes it.

#include "Data/BIMImportSettings.hpp"

#include "ReaderFuzzSupport.hpp"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace {

using JSCommands::BIMImportSettings;

GS::UniString Stored() {
    auto value = GS::DynamicCast<JS::Value>(BIMImportSettings::GetBIMImportSettings(nullptr));
    ReaderFuzz::Check(value != nullptr);
    return value->GetString();
}

void LookUpWalls(const GS::UniString& scope, double width) {
    UInt32 index = 0;
    bool isComposite = false;
    if (BIMImportSettings::GetWallMapping(scope, width, index, isComposite))
        ReaderFuzz::Check(index >= 1);
}

// Looks up every width and door named in the text, and some widths no text names.
void LookUpAll(const rapidjson::Value& root) {
    const char* const scopes[] = {"facade", "story", "unit"};
    for (const char* scope : scopes)
        for (double width : {0.0, 199.5, 200.49, -0.5, 1e300, std::numeric_limits<double>::quiet_NaN()})
            LookUpWalls(scope, width);
    auto walls = root.FindMember("walls");
    if (walls != root.MemberEnd() && walls->value.IsObject())
        for (const char* scope : scopes) {
            auto widths = walls->value.FindMember(scope);
            if (widths != walls->value.MemberEnd() && widths->value.IsObject())
                for (const auto& member : widths->value.GetObject())
                    LookUpWalls(scope, std::strtod(member.name.GetString(), nullptr));
        }
    auto doors = root.FindMember("doors");
    if (doors != root.MemberEnd() && doors->value.IsObject())
        for (const auto& member : doors->value.GetObject()) {
            UInt32 libraryPartIndex = 0;
            if (BIMImportSettings::GetDoorMapping(JsonText::ToUniString(member.name), libraryPartIndex))
                ReaderFuzz::Check(libraryPartIndex >= 1);
        }
    UInt32 index = 0;
    bool isComposite = false;
    if (BIMImportSettings::GetSlabMapping(index, isComposite))
        ReaderFuzz::Check(index >= 1);
}

// An entry of the text: its index when it maps, else 0.
UInt32 EntryIndex(const rapidjson::Value& value, const char* indexName, bool needsType) {
    if (!value.IsObject())
        return 0;
    auto type = value.FindMember("type");
    const bool hasType = type != value.MemberEnd() && type->value.IsString();
    if ((needsType && !hasType) || (hasType && type->value == "tavro"))
        return 0;
    auto index = value.FindMember(indexName);
    return index != value.MemberEnd() && index->value.IsInt() && index->value.GetInt() >= 1
               ? static_cast<UInt32>(index->value.GetInt())
               : 0;
}

bool IsComposite(const rapidjson::Value& value) {
    auto type = value.FindMember("type");
    return type != value.MemberEnd() && type->value.IsString() && type->value == "composite";
}

// Every mapping of the text is found with its index (the first valid entry of a name counts).
void FindEveryMapping(const rapidjson::Value& root) {
    auto walls = root.FindMember("walls");
    if (walls != root.MemberEnd() && walls->value.IsObject())
        for (const char* scope : {"facade", "story", "unit"}) {
            auto widths = walls->value.FindMember(scope);
            if (widths == walls->value.MemberEnd() || !widths->value.IsObject())
                continue;
            std::set<std::string> seen;
            for (const auto& member : widths->value.GetObject()) {
                const std::string name(member.name.GetString(), member.name.GetStringLength());
                const UInt32 expected = EntryIndex(member.value, "index", true);
                if (expected == 0 || !seen.insert(name).second)
                    continue;
                char* end = nullptr;
                const long long width = std::strtoll(name.c_str(), &end, 10);
                if (name.empty() || end != name.c_str() + name.size() || width < INT_MIN || width > INT_MAX ||
                    std::to_string(width) != name)
                    continue; // not the text a whole width is looked up by
                UInt32 index = 0;
                bool isComposite = false;
                ReaderFuzz::Check(BIMImportSettings::GetWallMapping(scope, static_cast<double>(width), index,
                                                                    isComposite));
                ReaderFuzz::Check(index == expected && isComposite == IsComposite(member.value));
            }
        }
    auto doors = root.FindMember("doors");
    if (doors != root.MemberEnd() && doors->value.IsObject()) {
        std::set<std::string> seen;
        for (const auto& member : doors->value.GetObject()) {
            const UInt32 expected = EntryIndex(member.value, "libInd", false);
            if (expected == 0 || !seen.insert(std::string(member.name.GetString(), member.name.GetStringLength())).second)
                continue;
            UInt32 libraryPartIndex = 0;
            ReaderFuzz::Check(BIMImportSettings::GetDoorMapping(JsonText::ToUniString(member.name), libraryPartIndex));
            ReaderFuzz::Check(libraryPartIndex == expected);
        }
    }
    auto slab = root.FindMember("slab");
    const UInt32 slabIndex = slab != root.MemberEnd() ? EntryIndex(slab->value, "index", true) : 0;
    UInt32 index = 0;
    bool isComposite = false;
    ReaderFuzz::Check(BIMImportSettings::GetSlabMapping(index, isComposite) == (slabIndex != 0));
    if (slabIndex != 0)
        ReaderFuzz::Check(index == slabIndex && isComposite == IsComposite(slab->value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    const GS::UniString before("{\"slab\":{\"type\":\"composite\",\"index\":1}}");
    BIMImportSettings::SetBIMImportSettings(GS::Ref<JS::Base>(new JS::Value(before)));

    auto reply = GS::DynamicCast<JS::Value>(
        BIMImportSettings::SetBIMImportSettings(GS::Ref<JS::Base>(new JS::Value(text))));
    ReaderFuzz::Check(reply != nullptr);
    const bool accepted = reply->GetString().BeginsWith("{\"success\":true");
    ReaderFuzz::Check(Stored() == (accepted ? text : before));

    rapidjson::Document doc;
    JsonParseError error;
    ReaderFuzz::Check((JsonText::Parse(text, doc, error) && doc.IsObject()) == accepted);
    if (accepted) {
        LookUpAll(doc);
        FindEveryMapping(doc);
    }
    BIMImportSettings::InvalidateSettings();
    return 0;
}
