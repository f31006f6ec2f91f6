// The space reader with the input as its spaces, project and units texts in turn: it must come
// back without throwing, with an error text exactly when it fails, and every space it keeps has a
// story level of 0 or more and a finite label position. Oracle: the spaces it keeps are, in order,
// items of the list of a plain RapidJSON reading of the text, each with the label position, type,
// unit and story level that item gives ("building-story-unit-space" identifiers).

#include "Data/PlanTemplateParser.hpp"

#include "ReaderFuzzSupport.hpp"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using ReaderFuzz::Check;
using ReaderFuzz::StringMember;

std::string Bytes(const rapidjson::Value& string) {
    return std::string(string.GetString(), string.GetStringLength());
}

std::string Bytes(const GS::UniString& text) {
    const Utf8Text utf8(text);
    return std::string(utf8.Bytes(), utf8.Length());
}

// The story level of an identifier: the decimal number (strtol's reading) at the start of its
// second dash-separated part; 0 without one or when it is negative or beyond 32 bits.
Int32 StoryLevel(const std::string& id) {
    const auto first = id.find('-');
    if (first == std::string::npos)
        return 0;
    const std::string part = id.substr(first + 1, id.find('-', first + 1) - first - 1);
    const char* start = part.c_str();
    char* end = nullptr;
    errno = 0;
    const long level = std::strtol(start, &end, 10);
    const bool digits = end != start && part.find_first_of("0123456789") != std::string::npos;
    if (!digits || errno == ERANGE || level < 0 || level > INT_MAX)
        return 0;
    return static_cast<Int32>(level);
}

// The text up to the n-th dash (the whole text when it has fewer), when it has at least n-1.
std::string UpToDash(const std::string& id, int n, bool* enough) {
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) {
        at = id.find('-', k == 0 ? 0 : at + 1);
        if (at == std::string::npos) {
            *enough = k >= n - 1;
            return id;
        }
    }
    *enough = true;
    return id.substr(0, at);
}

// Whether the space is what the spaces text's item gives.
bool IsSpaceOf(const TavroSpace& space, const rapidjson::Value& item) {
    if (!item.IsObject() || !ReaderFuzz::MemberOfKind(item, "polygon", [](const rapidjson::Value& v) { return v.IsObject(); }))
        return false;
    auto label = item.FindMember("labelPosition");
    if (label == item.MemberEnd() || !ReaderFuzz::IsPoint(label->value) ||
        !ReaderFuzz::SamePoint(space.labelPosition, label->value))
        return false;
    auto type = item.FindMember("spaceTypeId");
    const std::string expectedType =
        type != item.MemberEnd() && type->value.IsString() ? Bytes(type->value) : std::string();
    if (Bytes(space.spaceTypeId) != expectedType)
        return false;
    const rapidjson::Value* unit = StringMember(item, "unitId");
    const rapidjson::Value* id = StringMember(item, "id");
    std::string unitId = unit != nullptr ? Bytes(*unit) : std::string();
    if (unitId.empty() && id != nullptr) {
        bool enough = false;
        const std::string prefix = UpToDash(Bytes(*id), 3, &enough);
        if (enough)
            unitId = prefix;
    }
    if (Bytes(space.unitId) != unitId)
        return false;
    const std::string identifier = id != nullptr ? Bytes(*id) : unitId;
    return space.storyLevel == StoryLevel(identifier);
}

// Whether the space is what the units text's item gives.
bool IsUnitOf(const TavroSpace& space, const rapidjson::Value& item) {
    const rapidjson::Value* id = StringMember(item, "id");
    if (id == nullptr || !ReaderFuzz::MemberOfKind(item, "polygon", [](const rapidjson::Value& v) { return v.IsObject(); }))
        return false;
    const std::string unitId = Bytes(*id);
    const rapidjson::Value* story = StringMember(item, "storyId");
    std::string storyText = story != nullptr ? Bytes(*story) : std::string();
    Int32 level = 0;
    if (storyText.empty()) {
        bool enough = false;
        const std::string prefix = UpToDash(unitId, 2, &enough);
        storyText = enough ? prefix : std::string();
        level = StoryLevel(unitId);
    } else {
        level = StoryLevel(storyText);
    }
    return Bytes(space.unitId) == unitId && Bytes(space.spaceTypeId) == "UNIT:" + unitId + ":" + storyText &&
           space.storyLevel == level;
}

// The spaces are a subsequence of the list's items, each the item's reading.
template <typename IsOf>
void CheckSubsequence(const GS::Array<TavroSpace>& spaces, const rapidjson::Value& list, IsOf isOf) {
    rapidjson::SizeType next = 0;
    for (const TavroSpace& space : spaces) {
        while (next < list.Size() && !isOf(space, list[next]))
            ++next;
        Check(next < list.Size());
        ++next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    const GS::UniString none;
    const GS::UniString* slots[3][3] = {{&text, &none, &none}, {&none, &text, &none}, {&none, &none, &text}};
    const ReaderFuzz::PlainReading plain(text);
    for (int s = 0; s < 3; ++s) {
        const auto& slot = slots[s];
        TavroSpaceData spaces;
        GS::UniString error;
        const bool read = PlanTemplateParser::ParseSpacesData(*slot[0], *slot[1], *slot[2], spaces, error);
        Check(read == error.IsEmpty());
        for (const TavroSpace& space : spaces.spaces) {
            Check(space.storyLevel >= 0);
            Check(std::isfinite(space.labelPosition.x) && std::isfinite(space.labelPosition.y) &&
                  std::isfinite(space.labelPosition.z));
        }
        if (!read || spaces.spaces.IsEmpty())
            continue;
        Check(s != 1 && plain.List() != nullptr); // the project text gives no spaces
        if (s == 0)
            CheckSubsequence(spaces.spaces, *plain.List(), IsSpaceOf);
        else
            CheckSubsequence(spaces.spaces, *plain.List(), IsUnitOf);
    }
    return 0;
}
