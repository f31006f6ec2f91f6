// The building reader with the input as its stories, units and transitions texts in turn: it must
// come back without throwing, with an error text exactly when it fails, and wall-guide edges that
// are pairs or empty (an edge keeps its place). Oracle: the stories and units it reads are the
// list's objects with a text "id", in order, each with the members' values a plain RapidJSON
// reading of the text finds (or the defaults).

#include "Data/PlanTemplateParser.hpp"

#include "ReaderFuzzSupport.hpp"

namespace {

using ReaderFuzz::Check;
using ReaderFuzz::FieldIs;

void CheckWallGuides(const WallGuides& guides) {
    for (const auto& edge : guides.edges)
        Check(edge.IsEmpty() || edge.GetSize() == 2);
}

void CheckBuilding(const TavroBuildingData& building) {
    for (const TavroStory& story : building.stories)
        CheckWallGuides(story.wallGuides);
    for (const TavroUnit& unit : building.units)
        CheckWallGuides(unit.wallGuides);
}

// The list's items a record reader takes: objects with a text "id".
std::vector<const rapidjson::Value*> WithId(const rapidjson::Value& list) {
    std::vector<const rapidjson::Value*> items;
    for (const auto& item : list.GetArray())
        if (ReaderFuzz::StringMember(item, "id") != nullptr)
            items.push_back(&item);
    return items;
}

void CheckStories(const GS::Array<TavroStory>& stories, const rapidjson::Value& list) {
    const auto items = WithId(list);
    Check(stories.GetSize() == items.size());
    const TavroStory fresh;
    for (UIndex i = 0; i < stories.GetSize(); ++i) {
        const TavroStory& story = stories[i];
        const rapidjson::Value& item = *items[i];
        Check(FieldIs(story.id, item, "id", {}) && FieldIs(story.buildingId, item, "buildingId", {}));
        const rapidjson::Value* level =
            ReaderFuzz::MemberOfKind(item, "level", [](const rapidjson::Value& v) { return v.IsInt(); });
        Check(story.level == (level != nullptr ? level->GetInt() : fresh.level));
        Check(ReaderFuzz::NumberIs(story.height, item, "height", fresh.height));
        Check(ReaderFuzz::NumberIs(story.heightOffset, item, "heightOffset", fresh.heightOffset));
    }
}

void CheckUnits(const GS::Array<TavroUnit>& units, const rapidjson::Value& list) {
    const auto items = WithId(list);
    Check(units.GetSize() == items.size());
    for (UIndex i = 0; i < units.GetSize(); ++i)
        Check(FieldIs(units[i].id, *items[i], "id", {}) && FieldIs(units[i].storyId, *items[i], "storyId", {}) &&
              FieldIs(units[i].planTemplateId, *items[i], "planTemplateId", {}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    const GS::UniString none;
    const GS::UniString emptyList("[]");
    const GS::UniString* slots[3][3] = {
        {&text, &none, &none}, {&emptyList, &text, &none}, {&emptyList, &emptyList, &text}};
    const ReaderFuzz::PlainReading plain(text);
    for (int s = 0; s < 3; ++s) {
        const auto& slot = slots[s];
        TavroBuildingData building;
        GS::UniString error;
        const bool read =
            PlanTemplateParser::ParseBuildingData(*slot[0], *slot[1], *slot[2], none, none, building, error);
        Check(read == error.IsEmpty());
        CheckBuilding(building);
        if (!read || (s > 0 && text.IsEmpty()))
            continue;
        // What the reader took, the plain reading takes too.
        Check(plain.List() != nullptr);
        if (s == 0)
            CheckStories(building.stories, *plain.List());
        else if (s == 1)
            CheckUnits(building.units, *plain.List());
    }
    return 0;
}
