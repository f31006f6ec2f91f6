#include "Data/AcceptedRanges.hpp"
#include "Data/PlanTemplateParser.hpp"
#include "Data/ReaderSupport.hpp"

#include "Core/LoggableText.hpp"

#include <cmath>
#include <limits>

using namespace ReaderSupport;

namespace {

const GS::UniString SpacesDataTag("ParseSpacesData");
const GS::UniString SpaceTag("ParseSpace");
const GS::UniString UnitAsSpaceTag("ParseUnitAsSpace");
const GS::UniString StoryLevelTag("ExtractStoryLevelFromSpaceId");

// Splits at every "-"; empty parts are kept.
GS::Array<GS::UniString> SplitAtDash(const GS::UniString& text) {
    GS::Array<GS::UniString> parts;
    UIndex from = 0;
    for (;;) {
        const UIndex dash = text.FindFirst(GS::UniChar('-'), from);
        // With no dash left, the rest of the text becomes the last part even when it is empty, so
        // there is one part more than there are dashes: "a--b" gives "a", "" and "b".
        if (dash == MaxUIndex) {
            parts.Push(text.GetSubstring(from, text.GetLength() - from));
            return parts;
        }
        parts.Push(text.GetSubstring(from, dash - from));
        from = dash + 1;
    }
}

// Joins the first count parts again. parts must not be empty and count must not exceed its size,
// as neither is checked here; the callers test the size first. The parts "12", "3", "A", "7" with
// count 3 give "12-3-A".
GS::UniString JoinWithDash(const GS::Array<GS::UniString>& parts, USize count) {
    GS::UniString joined = parts[0];
    for (UIndex i = 1; i < count; ++i)
        joined += GS::UniString("-") + parts[i];
    return joined;
}

// A decimal integer with optional leading blanks and sign, as scanf's "%d" reads it; what follows
// it is ignored. False when there is no number or it does not fit in 32 bits.
bool ReadLeadingInt(const GS::UniString& text, Int32& number) {
    UIndex i = 0;
    const UIndex length = text.GetLength();
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const UIndex firstDigit = i;
    Int64 magnitude = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The bound is one above the largest Int32 because -2147483648 has that magnitude. Testing
        // after each digit also keeps the Int64 from overflowing on a long run of digits.
        if (magnitude > Int64(std::numeric_limits<Int32>::max()) + 1)
            return false;
    }
    // A lone sign, or text such as "A3", has no digit here and leaves number untouched, while "3B"
    // gives 3.
    if (i == firstDigit)
        return false;
    const Int64 value = negative ? -magnitude : magnitude;
    // A magnitude of 2147483648 passes the loop with either sign; only the negative one fits, so
    // the positive one is refused here.
    if (value > std::numeric_limits<Int32>::max())
        return false;
    number = static_cast<Int32>(value);
    return true;
}

// Reads each element into a fresh space and keeps those the reader takes; the others get the
// warning failureFormat with their index. Gives the number kept.
template <typename Reader>
UInt32 AppendSpaces(const rapidjson::Value& items, GS::Array<TavroSpace>& spaces, Reader read,
                    const char* failureFormat) {
    spaces.SetCapacity(spaces.GetSize() + RecordCandidates(items));
    UIndex index = 0;
    UInt32 taken = 0;
    for (const auto& item : items.GetArray()) {
        // The reader fills the record in place, so a refused element may leave it half filled. It
        // is still the last one in the list, and Pop removes just that record.
        if (read(item, spaces.PushNew())) {
            ++taken;
        } else {
            spaces.Pop();
            Logger::Warning(SpacesDataTag, GS::UniString::Printf(failureFormat, index));
        }
        // Refused elements count too, so the index in a warning is the position in the JSON array
        // and not in spaces.
        ++index;
    }
    return taken;
}

// The mean of x and of y over the points, z 0. Points near the largest doubles overflow the plain
// sum; their mean is then summed from the points' shares.
TavroPoint3D MeanOfOutline(const GS::Array<TavroPoint3D>& points) {
    // points must not be empty, since count is a divisor. This is the mean of the points and not
    // of the area: a square of side 4 from the origin that lists its first corner again at the end
    // gives 1.6, 1.6 instead of 2, 2.
    const double count = static_cast<double>(points.GetSize());
    double sumX = 0.0;
    double sumY = 0.0;
    for (const TavroPoint3D& point : points) {
        sumX += point.x;
        sumY += point.y;
    }
    if (std::isfinite(sumX) && std::isfinite(sumY))
        return {sumX / count, sumY / count, 0.0};
    // Dividing before adding keeps the partial sums in range: two points at x = 1.5e308 overflow
    // when added, but their shares of 0.75e308 add up to 1.5e308. Coordinates that are not finite
    // themselves still give a mean that is not finite, so the caller tests the result.
    double meanX = 0.0;
    double meanY = 0.0;
    for (const TavroPoint3D& point : points) {
        meanX += point.x / count;
        meanY += point.y / count;
    }
    return {meanX, meanY, 0.0};
}

} // namespace

bool PlanTemplateParser::ParseSpacesData(const GS::UniString& spacesText, const GS::UniString& projectText,
                                         const GS::UniString& unitsText, TavroSpaceData& data,
                                         GS::UniString& error) {
    JsonParseError parseError;
    if (projectText.IsEmpty() || projectText == "{}") {
        Logger::Info(SpacesDataTag, "No project.json provided - skipping space types (unit zones only)");
    } else {
        JsonTextDocument project;
        if (!project.Parse(projectText, parseError)) {
            error = "Failed to parse project.json: " + parseError.message;
            return false;
        }
        // A root that is no object has no "spaceTypes" either.
        const rapidjson::Value* spaceTypes =
            project.Root().IsObject() ? ArrayMember(project.Root(), "spaceTypes") : nullptr;
        if (spaceTypes != nullptr)
            AppendEach(spaceTypes, data.spaceTypes, ParseSpaceType);
        else
            Logger::Warning(SpacesDataTag, "project.json missing 'spaceTypes' array");
    }

    if (!spacesText.IsEmpty()) {
        JsonTextDocument spaces;
        if (!spaces.Parse(spacesText, parseError)) {
            error = "Failed to parse spaces.json: " + parseError.message;
            return false;
        }
        const rapidjson::Value* items = JsonText::ListItems(spaces.Root());
        if (items == nullptr) {
            error = "spaces.json must be an array or an object with a 'value' array property";
            return false;
        }
        AppendSpaces(*items, data.spaces, ParseSpace, "Failed to parse space at index %u");
        if (data.spaces.IsEmpty())
            Logger::Info(SpacesDataTag, "No valid spaces found in spaces.json");
    }

    if (unitsText.IsEmpty())
        return AcceptedRanges::CheckSpaces(data, error);
    JsonTextDocument units;
    if (!units.Parse(unitsText, parseError)) {
        Logger::Warning(SpacesDataTag, "Failed to parse units.json: " + parseError.message);
        return AcceptedRanges::CheckSpaces(data, error);
    }
    const rapidjson::Value* items = JsonText::ListItems(units.Root());
    if (items == nullptr) {
        Logger::Warning(SpacesDataTag,
                        "units.json must be an array or an object with a 'value' array property");
        return AcceptedRanges::CheckSpaces(data, error);
    }
    const UInt32 taken =
        AppendSpaces(*items, data.spaces, ParseUnitAsSpace, "Failed to parse unit at index %u");
    if (taken == 0)
        Logger::Info(SpacesDataTag, "No valid units found in units.json");
    else
        Logger::Info(SpacesDataTag,
                     GS::UniString::Printf("Parsed %u units from units.json for zone import", taken));
    return AcceptedRanges::CheckSpaces(data, error);
}

bool PlanTemplateParser::ParseSpace(const rapidjson::Value& value, TavroSpace& space) {
    if (!value.IsObject())
        return false;
    const rapidjson::Value* polygon = ObjectMember(value, "polygon");
    if (polygon == nullptr) {
        Logger::Warning(SpaceTag, "Space missing required 'polygon' field");
        return false;
    }
    if (!ParsePolygon(*polygon, space.polygon)) {
        Logger::Warning(SpaceTag, "Failed to parse polygon");
        return false;
    }
    const rapidjson::Value* labelPosition = ArrayMember(value, "labelPosition");
    if (labelPosition == nullptr) {
        Logger::Warning(SpaceTag, "Space missing required 'labelPosition' field");
        return false;
    }
    if (!ParsePoint3D(*labelPosition, space.labelPosition)) {
        Logger::Warning(SpaceTag, "Failed to parse labelPosition");
        return false;
    }
    if (const rapidjson::Value* spaceTypeId = Member(value, "spaceTypeId")) {
        if (spaceTypeId->IsString())
            space.spaceTypeId = JsonText::ToUniString(*spaceTypeId);
        else if (spaceTypeId->IsNull())
            space.spaceTypeId.Clear();
    }
    if (const rapidjson::Value* unitId = Member(value, "unitId"); unitId != nullptr && unitId->IsString())
        space.unitId = JsonText::ToUniString(*unitId);
    // The identifier the level comes from: "id" when it is a string, else the unit's.
    GS::UniString idText;
    const rapidjson::Value* id = Member(value, "id");
    const bool hasId = id != nullptr && id->IsString();
    if (hasId) {
        idText = JsonText::ToUniString(*id);
        if (space.unitId.IsEmpty()) {
            const GS::Array<GS::UniString> parts = SplitAtDash(idText);
            if (parts.GetSize() >= 3)
                space.unitId = JoinWithDash(parts, 3);
        }
    }
    const GS::UniString& identifier = hasId ? idText : space.unitId;
    if (identifier.IsEmpty()) {
        space.storyLevel = 0;
        Debug(SpaceTag, [] { return GS::UniString("No id or unitId found, defaulting to storyLevel=0"); });
        return true;
    }
    space.storyLevel = ExtractStoryLevelFromSpaceId(identifier);
    Debug(SpaceTag, [&] {
        return GS::UniString::Printf("Extracted from id/unitId='%T' -> storyLevel=%d",
                                     LoggableText(identifier).ToPrintf(), static_cast<int>(space.storyLevel));
    });
    if (space.storyLevel < 0) {
        Logger::Warning(SpaceTag,
                        "Failed to extract story level from id/unitId: " + LoggableText(identifier));
        space.storyLevel = 0;
    }
    return true;
}

bool PlanTemplateParser::ParseUnitAsSpace(const rapidjson::Value& value, TavroSpace& space) {
    if (!value.IsObject())
        return false;
    GS::UniString id;
    if (!GetStringField(value, "id", id, true)) {
        Logger::Warning(UnitAsSpaceTag, "Unit missing 'id' field");
        return false;
    }
    const rapidjson::Value* polygon = ObjectMember(value, "polygon");
    if (polygon == nullptr) {
        Logger::Warning(UnitAsSpaceTag, GS::UniString::Printf("Unit %T missing 'polygon' field",
                                                              LoggableText(id).ToPrintf()));
        return false;
    }
    if (!ParsePolygon(*polygon, space.polygon)) {
        Logger::Warning(UnitAsSpaceTag, GS::UniString::Printf("Failed to parse polygon for unit %T",
                                                              LoggableText(id).ToPrintf()));
        return false;
    }
    if (space.polygon.polylines.IsEmpty() || space.polygon.polylines[0].points.IsEmpty()) {
        Logger::Warning(UnitAsSpaceTag,
                        GS::UniString::Printf("Unit %T has empty polygon", LoggableText(id).ToPrintf()));
        return false;
    }
    const TavroPoint3D label = MeanOfOutline(space.polygon.polylines[0].points);
    if (std::isfinite(label.x) && std::isfinite(label.y))
        space.labelPosition = label;
    else
        Logger::Warning(
            UnitAsSpaceTag,
            GS::UniString::Printf("Unit %T has no finite label position; its label is left at the origin",
                                  LoggableText(id).ToPrintf()));

    GS::UniString storyText;
    GetStringField(value, "storyId", storyText, false);
    if (storyText.IsEmpty()) {
        const GS::Array<GS::UniString> parts = SplitAtDash(id);
        if (parts.GetSize() >= 2)
            storyText = JoinWithDash(parts, 2);
        space.storyLevel = ExtractStoryLevelFromSpaceId(id);
        Debug(UnitAsSpaceTag, [&] {
            return GS::UniString::Printf("Extracted from id='%T' -> storyId='%T', storyLevel=%d",
                                         LoggableText(id).ToPrintf(), LoggableText(storyText).ToPrintf(),
                                         static_cast<int>(space.storyLevel));
        });
    } else {
        space.storyLevel = ExtractStoryLevelFromSpaceId(storyText);
        Debug(UnitAsSpaceTag, [&] {
            return GS::UniString::Printf("Extracted from storyId='%T' -> storyLevel=%d",
                                         LoggableText(storyText).ToPrintf(),
                                         static_cast<int>(space.storyLevel));
        });
    }
    if (space.storyLevel < 0) {
        Logger::Warning(UnitAsSpaceTag,
                        GS::UniString::Printf("Failed to extract story level for unit %T, using ground floor",
                                              LoggableText(id).ToPrintf()));
        space.storyLevel = 0;
    }
    space.unitId = id;
    space.spaceTypeId = "UNIT:" + id + ":" + storyText;
    return true;
}

Int32 PlanTemplateParser::ExtractStoryLevelFromSpaceId(const GS::UniString& id) {
    if (id.IsEmpty())
        return -1;
    const UIndex firstDash = id.FindFirst(GS::UniChar('-'));
    if (firstDash == MaxUIndex) {
        Logger::Warning(StoryLevelTag, "Invalid space ID format (expected 'building-story-unit-space'): " +
                                           LoggableText(id));
        return -1;
    }
    const UIndex secondDash = id.FindFirst(GS::UniChar('-'), firstDash + 1);
    const GS::UniString storyPart = id.GetSubstring(
        firstDash + 1, (secondDash == MaxUIndex ? id.GetLength() : secondDash) - firstDash - 1);
    Int32 level = 0;
    if (!ReadLeadingInt(storyPart, level)) {
        Logger::Warning(StoryLevelTag, "Failed to parse story level from: " + LoggableText(storyPart));
        return -1;
    }
    return level;
}
