#include "Data/BIMImportSettings.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/Logger.hpp"
#include "Data/JsonText.hpp"

#include "HashTable.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

namespace JSCommands {

namespace {

const GS::UniString kTag("BIMImportSettings");

struct MappingEntry {
    UInt32 index = 0;
    bool isComposite = false;
};

// Everything one accepted settings text gives.
struct Settings {
    GS::HashTable<GS::UniString, MappingEntry> walls; // "story:200" -> entry
    MappingEntry slab;
    bool hasSlab = false;
    GS::HashTable<GS::UniString, UInt32> doors; // definition id -> library-part index
    GS::UniString text;
};

// Held for each access to state. Pointers from GetPtr point into its tables, so they may only be
// used while the lock is held.
std::mutex stateMutex;
Settings state;

bool IsString(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsString();
}

bool IsStringEqual(const rapidjson::Value& object, const char* name, const char* text) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsString() && it->value == text;
}

// An attribute or library-part index: a JSON integer of 1 or more.
bool GetIndex(const rapidjson::Value& object, const char* name, UInt32& index) {
    auto it = object.FindMember(name);
    // IsInt refuses 5.0 and anything above 2147483647, so the cast to unsigned cannot change the
    // value. On failure index keeps what it had.
    if (it == object.MemberEnd() || !it->value.IsInt() || it->value.GetInt() < 1)
        return false;
    index = static_cast<UInt32>(it->value.GetInt());
    return true;
}

// The value as compact JSON text.
GS::UniString ValueText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return JsonText::ToUniString(buffer.GetString(), buffer.GetSize());
}

// A WARNING for an entry meant to map that is dropped because its index is no index.
void WarnDropped(const GS::UniString& key, const rapidjson::Value& entry, const char* indexName) {
    const auto index = entry.FindMember(indexName);
    const GS::UniString value =
        index != entry.MemberEnd() ? ValueText(index->value) : GS::UniString("(none)");
    Logger::Warning(kTag,
                    GS::UniString::Printf("Mapping '%T' dropped: \"%s\" %T is not a positive whole number",
                                          key.ToPrintf(), indexName, value.ToPrintf()));
}

// An entry that maps to an attribute: "type" a string other than "tavro", and an index. An entry
// meant to map whose index is no index is dropped with a WARNING naming the key.
bool ReadMappingEntry(const GS::UniString& key, const rapidjson::Value& value, MappingEntry& entry) {
    if (!value.IsObject() || !IsString(value, "type") || IsStringEqual(value, "type", "tavro"))
        return false;
    entry.isComposite = IsStringEqual(value, "type", "composite");
    if (GetIndex(value, "index", entry.index))
        return true;
    WarnDropped(key, value, "index");
    return false;
}

UInt32 ReadWallMappings(const rapidjson::Value& root, Settings& settings) {
    UInt32 stored = 0;
    auto walls = root.FindMember("walls");
    if (walls == root.MemberEnd() || !walls->value.IsObject())
        return stored;
    for (const char* scope : {"facade", "story", "unit"}) {
        auto widths = walls->value.FindMember(scope);
        if (widths == walls->value.MemberEnd() || !widths->value.IsObject())
            continue;
        for (const auto& member : widths->value.GetObject()) {
            MappingEntry entry;
            const GS::UniString key = GS::UniString(scope) + ":" + JsonText::ToUniString(member.name);
            if (!ReadMappingEntry(key, member.value, entry))
                continue;
            if (settings.walls.Add(key, entry))
                ++stored;
        }
    }
    return stored;
}

UInt32 ReadDoorMappings(const rapidjson::Value& root, Settings& settings) {
    UInt32 stored = 0;
    auto doors = root.FindMember("doors");
    if (doors == root.MemberEnd() || !doors->value.IsObject())
        return stored;
    for (const auto& member : doors->value.GetObject()) {
        UInt32 libraryPartIndex = 0;
        if (!member.value.IsObject() || IsStringEqual(member.value, "type", "tavro"))
            continue;
        const GS::UniString key = JsonText::ToUniString(member.name);
        if (!GetIndex(member.value, "libInd", libraryPartIndex)) {
            WarnDropped("doors:" + key, member.value, "libInd");
            continue;
        }
        if (settings.doors.Add(key, libraryPartIndex))
            ++stored;
    }
    return stored;
}

} // namespace

GS::Ref<JS::Base> BIMImportSettings::SetBIMImportSettings(GS::Ref<JS::Base> argument) {
    const GS::UniString text = JSCommandWrapper::GetStringParameter(argument);
    if (text.IsEmpty())
        return JSCommandWrapper::CreateErrorResponse("Expected non-empty JSON parameter");
    rapidjson::Document doc;
    JsonParseError parseError;
    if (!JsonText::Parse(text, doc, parseError))
        return JSCommandWrapper::CreateErrorResponse("JSON parse error: " + parseError.message);
    if (!doc.IsObject())
        return JSCommandWrapper::CreateErrorResponse("Expected JSON object");

    // The new tables are built apart and swapped in whole, so a failure on the way leaves the
    // settings in force untouched.
    Settings settings;
    const UInt32 wallCount = ReadWallMappings(doc, settings);
    auto slab = doc.FindMember("slab");
    settings.hasSlab = slab != doc.MemberEnd() && ReadMappingEntry("slab", slab->value, settings.slab);
    const UInt32 doorCount = ReadDoorMappings(doc, settings);
    settings.text = text;
    const bool hasSlab = settings.hasSlab;
    {
        std::lock_guard<std::mutex> guard(stateMutex);
        std::swap(state, settings);
    }

    Logger::Info(kTag, GS::UniString::Printf("Stored %d wall mappings, slab mapped: %s, %d door mappings",
                                             static_cast<int>(wallCount), hasSlab ? "yes" : "no",
                                             static_cast<int>(doorCount)));
    return JSCommandWrapper::CreateSuccessResponse("BIM import settings saved");
}

GS::Ref<JS::Base> BIMImportSettings::GetBIMImportSettings(GS::Ref<JS::Base> /*argument*/) {
    GS::UniString text;
    {
        std::lock_guard<std::mutex> guard(stateMutex);
        text = state.text;
    }
    return GS::Ref<JS::Base>(new JS::Value(text.IsEmpty() ? GS::UniString("{}") : text));
}

bool BIMImportSettings::GetWallMapping(const GS::UniString& scope, double widthMm, UInt32& index,
                                       bool& isComposite) {
    const double rounded = std::round(widthMm);
    // Converting a NaN, an infinity or a number beyond Int32 to int is undefined, so these are
    // refused before the cast. A width of 199.6 passes as 200 and looks up "story:200" for the
    // scope "story".
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<Int32>::min() ||
        rounded > std::numeric_limits<Int32>::max())
        return false;
    const GS::UniString key = scope + GS::UniString::Printf(":%d", static_cast<int>(rounded));
    std::lock_guard<std::mutex> guard(stateMutex);
    // The entry is read in place, so the guard must last until both out parameters are written.
    // They stay untouched when no mapping is found.
    const MappingEntry* entry = state.walls.GetPtr(key);
    if (entry == nullptr)
        return false;
    index = entry->index;
    isComposite = entry->isComposite;
    return true;
}

bool BIMImportSettings::GetSlabMapping(UInt32& index, bool& isComposite) {
    std::lock_guard<std::mutex> guard(stateMutex);
    if (!state.hasSlab)
        return false;
    index = state.slab.index;
    isComposite = state.slab.isComposite;
    return true;
}

bool BIMImportSettings::GetDoorMapping(const GS::UniString& definitionId, UInt32& libraryPartIndex) {
    std::lock_guard<std::mutex> guard(stateMutex);
    const UInt32* found = state.doors.GetPtr(definitionId);
    if (found == nullptr)
        return false;
    libraryPartIndex = *found;
    return true;
}

void BIMImportSettings::InvalidateSettings() {
    Settings emptied;
    {
        std::lock_guard<std::mutex> guard(stateMutex);
        // Swapping with an empty Settings clears the tables, the slab flag and the text in one
        // step, and the old contents are freed outside the lock.
        std::swap(state, emptied);
    }
    Logger::Info(kTag, "Settings invalidated due to project change");
}

} // namespace JSCommands
