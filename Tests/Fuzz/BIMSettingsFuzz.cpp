// The BIM import settings text and its lookups: storing must come back without throwing; an
// accepted text is the one read back, a rejected one leaves the stored text in force; lookups of
// any width, and of every member name of the text, find indices of 1 or more only.

#include "Data/BIMImportSettings.hpp"

#include "ReaderFuzzSupport.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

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
    if (accepted)
        LookUpAll(doc);
    BIMImportSettings::InvalidateSettings();
    return 0;
}
