// The building reader with the input as its stories, units and transitions texts in turn: it must
// come back without throwing, with an error text exactly when it fails, and wall-guide edges that
// are pairs or empty (an edge keeps its place).

#include "Data/PlanTemplateParser.hpp"

#include "ReaderFuzzSupport.hpp"

namespace {

void CheckWallGuides(const WallGuides& guides) {
    for (const auto& edge : guides.edges)
        ReaderFuzz::Check(edge.IsEmpty() || edge.GetSize() == 2);
}

void CheckBuilding(const TavroBuildingData& building) {
    for (const TavroStory& story : building.stories)
        CheckWallGuides(story.wallGuides);
    for (const TavroUnit& unit : building.units)
        CheckWallGuides(unit.wallGuides);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const GS::UniString text = ReaderFuzz::Text(data, size);
    const GS::UniString none;
    const GS::UniString emptyList("[]");
    const GS::UniString* slots[3][3] = {
        {&text, &none, &none}, {&emptyList, &text, &none}, {&emptyList, &emptyList, &text}};
    for (const auto& slot : slots) {
        TavroBuildingData building;
        GS::UniString error;
        const bool read =
            PlanTemplateParser::ParseBuildingData(*slot[0], *slot[1], *slot[2], none, none, building, error);
        ReaderFuzz::Check(read == error.IsEmpty());
        CheckBuilding(building);
    }
    return 0;
}
