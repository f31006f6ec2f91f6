/*
 * These tests pin down how an elevation in mm becomes a floor index: by the nearest key of a map,
 * with a warning when no key lies close. The maps come either from TwentyOneFloors or from the
 * story settings of a project opened in the host driver. Besides the returned floor, the log lines
 * of StoryMappingUtils are compared, since a wrong or extra warning counts as a failure too.
 */
#include "BuilderTest.hpp"
#include "ProjectDriver.hpp"

#include "Builders/StoryMappingUtils.hpp"

namespace {

using namespace BuilderTests;
using Tavro::Builders::ElevationToFloorMap;
using Tavro::Builders::StoryMappingUtils;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using StoryMappingTest = BuilderTest;

// Keys 250, 1250, ..., 20250 mm on floors 10 to 30, put in the given order (the table's own
// order starts neither at the lowest nor at the highest key).
ElevationToFloorMap TwentyOneFloors(bool descending) {
    ElevationToFloorMap map;
    for (int i = 0; i <= 20; ++i) {
        // Both orders put the same 21 pairs, so a result that differs between them can come only
        // from the order of the table. With k = 5 the pair is 5250 mm on floor 15.
        const int k = descending ? 20 - i : i;
        map.Put(1000.0 * k + 250.0, static_cast<short>(10 + k));
    }
    return map;
}

TEST_F(StoryMappingTest, AnElevationGetsTheFloorOfTheNearestKey) {
    struct Case {
        const char* name;
        double elevation;
        short floor;
        const char* warning; // the WARNING line after "for elevation ", or null for none
    };
    // 5650 lies 400 mm from key 5250 and 600 mm from 6250, so it gets floor 15 with a warning;
    // 5250.9 is 0.9 mm off its key and gives none.
    const Case cases[] = {
        {"exact", 5250, 15, nullptr},
        {"within 1 mm", 5250.9, 15, nullptr},
        {"nearest", 5650, 15, "5650 mm (closest is 400 mm away), using floor 15"},
        {"below every key", -450, 10, "-450 mm (closest is 700 mm away), using floor 10"},
        {"above every key", 25250, 30, "25250 mm (closest is 5000 mm away), using floor 30"},
        {"not a number takes the lowest key", kNaN, 10, "nan mm (closest is nan mm away), using floor 10"},
    };
    for (const bool descending : {false, true}) {
        const ElevationToFloorMap map = TwentyOneFloors(descending);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (descending ? ", put high to low" : ", put low to high"));
            // Warnings of earlier cases must be gone here, because the check below expects exactly
            // one line or none.
            HostDriver::ResetHost();
            EXPECT_EQ(StoryMappingUtils::GetFloorIndexForElevation(c.elevation, map), c.floor);
            if (c.warning != nullptr)
                EXPECT_THAT(
                    LinesWith("StoryMappingUtils:"),
                    ElementsAre(
                        std::string(
                            "[WARNING] StoryMappingUtils: No exact floor mapping found for elevation ") +
                        c.warning));
            else
                EXPECT_THAT(LinesWith("StoryMappingUtils:"), IsEmpty());
        }
    }
}

TEST_F(StoryMappingTest, ATieGoesToTheLowerElevationWhateverTheTableOrder) {
    for (const bool descending : {false, true}) {
        const ElevationToFloorMap map = TwentyOneFloors(descending);
        // 750 is 500 mm from both 250 and 1250, and k = 0 expects floor 10, that of the lower key.
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(StoryMappingUtils::GetFloorIndexForElevation(1000.0 * k + 750.0, map), 10 + k)
                << "between " << 1000 * k + 250 << " and " << 1000 * (k + 1) + 250
                << (descending ? ", put high to low" : "");
    }
}

TEST_F(StoryMappingTest, AnEmptyMapGivesFloorZero) {
    EXPECT_EQ(StoryMappingUtils::GetFloorIndexForElevation(3000, ElevationToFloorMap()), 0);
    EXPECT_THAT(LinesWith("StoryMappingUtils:"),
                ElementsAre("[WARNING] StoryMappingUtils: No floor mapping found for elevation 3000 "
                            "mm, defaulting to floor 0"));
}

TEST_F(StoryMappingTest, TheProjectsStoriesMapByLevelAndLevelsWithin1MmShareTheLowerStory) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(
        R"({"stories":{"first":-1,"list":[{"level":-3},{"level":0},{"level":3},{"level":3.0008},{"level":6}],
            "skipNullFloor":true}})",
        "", &error))
        << error;
    ElevationToFloorMap map;
    short offset = 0;
    ASSERT_EQ(StoryMappingUtils::BuildElevationToFloorMap(map, offset), NoError);
    EXPECT_EQ(offset, 1);
    // Five stories give four keys: 3000.8 merges into 3000 and keeps floor 1, so 6000 is on floor
    // 3. The floors are the project's own indices; the offset of 1 is returned beside the map and
    // not added to them.
    EXPECT_EQ(map.GetSize(), 4u);
    for (const auto& [elevation, floor] : {std::pair{-3000.0, -1}, {0.0, 0}, {3000.0, 1}, {6000.0, 3}})
        EXPECT_EQ(StoryMappingUtils::GetFloorIndexForElevation(elevation, map), floor) << elevation;
    EXPECT_THAT(LinesWith("StoryMappingUtils:"),
                ElementsAre("[INFO] StoryMappingUtils: Built elevation-to-floor mapping with 4 "
                            "unique elevations (floorOffset=1)"));

    // A failed read of the settings must pass on the host's code and leave the map empty.
    HostDriver::FailNthCall("ACAPI_ProjectSetting_GetStorySettings", 1, APIERR_GENERAL);
    ElevationToFloorMap failed;
    EXPECT_EQ(StoryMappingUtils::BuildElevationToFloorMap(failed, offset), APIERR_GENERAL);
    EXPECT_TRUE(failed.IsEmpty());
}

} // namespace
