#include "Builders/BuildingOrchestrator.hpp"

#include "Builders/BuilderUtils.hpp"
#include "Builders/DistinctElevations.hpp"
#include "Builders/StorySettings.hpp"
#include "Core/LoggableText.hpp"
#include "Core/Logger.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("BuildingOrchestrator");

// Most stories one building may ask for (their indices fit the host's 16-bit index).
constexpr Int32 kMaxRequiredStories = 1000;
constexpr double kDefaultStoryHeightMm = 3000.0;
// A story must be higher than this (1 mm) for MoveStory to set its height.
constexpr double kMinStoryHeightM = 0.001;

// The height (mm) of a story inserted at index s: the gap to the next required elevation, or for
// the highest one the tallest input story at its elevation, never less than the default.
double InsertedStoryHeight(const TavroBuildingData& building,
                           const GS::HashTable<short, double>& floorToElevation, short s,
                           double baseElevation) {
    const double* here = floorToElevation.GetPtr(s);
    // An index below the floor offset has no required elevation and takes the default height.
    if (here == nullptr)
        return kDefaultStoryHeightMm;
    // With relative elevations 0, 3000 and 6200 at indices 0 to 2, story 1 gets 6200 - 3000 = 3200
    // mm.
    if (const double* next = floorToElevation.GetPtr(static_cast<short>(s + 1)))
        return *next - *here;
    double tallest = kDefaultStoryHeightMm;
    for (const TavroStory& story : building.stories) {
        const double relative = story.heightOffset - baseElevation;
        // The table holds elevations relative to the lowest one, so the input story is made
        // relative before it is compared. Several input stories can share an elevation, hence the
        // search for the tallest.
        if (std::fabs(relative - *here) < DistinctElevations::kToleranceMm && story.height > tallest)
            tallest = story.height;
    }
    return tallest;
}

// The new story takes the index below + 1, so a run of stories has to be inserted in ascending
// order. The height is given in millimetres and handed to the host in metres.
GSErrCode InsertStoryAbove(short below, double heightMm, const GS::UniString& name) {
    API_StoryCmdType command = {};
    command.action = APIStory_InsAbove;
    command.index = below;
    command.height = heightMm / 1000.0;
    CopyToUniField(command.uName, API_UniLongNameLen, name);
    return ACAPI_ProjectSetting_ChangeStorySettings(&command);
}

// Moves the story (index above 0) to the elevation (m) by setting the height of the story below
// it; levelOf gives the current level of a story of the settings.
template <typename LevelOf>
GSErrCode MoveStory(short storyIndex, double elevationM, const StorySettings& settings,
                    const LevelOf& levelOf) {
    const short below = static_cast<short>(storyIndex - 1);
    double belowLevel = 0.0;
    if (storyIndex < settings.First() + 1 || storyIndex > settings.Last() || !levelOf(below, belowLevel)) {
        Logger::Error(kTag, GS::UniString::Printf(
                                "Story index %d out of range [%d, %d]", static_cast<int>(storyIndex),
                                static_cast<int>(settings.First()), static_cast<int>(settings.Last())));
        return APIERR_BADINDEX;
    }
    const double height = elevationM - belowLevel;
    if (!(height > kMinStoryHeightM)) {
        Logger::Warning(
            kTag, GS::UniString::Printf("Cannot set story %d to %.3f m - would result in invalid height "
                                        "%.3f m (story below is at %.3f m)",
                                        static_cast<int>(storyIndex), elevationM, height, belowLevel));
        return APIERR_BADPARS;
    }
    API_StoryCmdType command = {};
    command.action = APIStory_SetHeight;
    command.index = below;
    command.height = height;
    const GSErrCode err = ACAPI_ProjectSetting_ChangeStorySettings(&command);
    if (err != NoError)
        Logger::Warning(
            kTag, GS::UniString::Printf(
                      "Failed to set height %.3f m on story %d (to adjust story %d to %.3f m): error %d",
                      height, static_cast<int>(below), static_cast<int>(storyIndex), elevationM, err));
    else
        Logger::Debug(kTag, GS::UniString::Printf(
                                "Set height of story %d to %.3f m (adjusts story %d to elevation "
                                "%.3f m)",
                                static_cast<int>(below), height, static_cast<int>(storyIndex), elevationM));
    return err;
}

} // namespace

// Runs the whole preparation and fills result. The floors come from the map that
// CreateRequiredStories hands back, so that call has to succeed before the loop over the stories.
// On an error the heights and floors are not filled, though the offset and the counters may
// already be set.
GSErrCode BuildingOrchestrator::PrepareBuildingStories(const TavroBuildingData& building,
                                                       StoryPreparationResult& result) {
    Logger::Info(kTag, "Preparing building stories...");
    StorySettings settings;
    if (const GSErrCode err = settings.Read(); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to get story settings: error %d", err));
        return err;
    }
    result.floorOffset = settings.SkipNullFloor() ? 1 : 0;
    if (const GSErrCode err = CreateRequiredStories(building, result.storiesCreated, result.floorOffset,
                                                    result.elevationToFloor, result.storyMovesFailed);
        err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to create required stories: error %d", err));
        return err;
    }
    for (const TavroStory& story : building.stories) {
        // The first story of an id wins, as it does in StoryFloorIndex.
        if (!result.storyHeights.ContainsKey(story.id))
            result.storyHeights.Add(story.id, story.height);
        // The nearest-key lookup also serves a story whose elevation was merged into a close
        // neighbour and so has no key of its own.
        if (!result.storyFloors.ContainsKey(story.id))
            result.storyFloors.Add(story.id, StoryMappingUtils::GetFloorIndexForElevation(
                                                 story.heightOffset, result.elevationToFloor));
    }
    Logger::Info(
        kTag, GS::UniString::Printf("Story preparation complete: %d stories created, %d elevation mappings",
                                    static_cast<int>(result.storiesCreated),
                                    static_cast<int>(result.elevationToFloor.GetSize())));
    return NoError;
}

GSErrCode BuildingOrchestrator::CreateRequiredStories(const TavroBuildingData& building,
                                                      Int32& storiesCreated, short floorOffset,
                                                      ElevationToFloorMap& elevationToFloor,
                                                      Int32& movesFailed) {
    storiesCreated = 0;
    movesFailed = 0;
    StorySettings settings;
    if (const GSErrCode err = settings.Read(); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Error getting story settings: %d", err));
        return err;
    }
    if (building.stories.IsEmpty()) {
        Logger::Error(kTag, "No stories found in building data");
        return APIERR_BADPARS;
    }
    const GS::Array<double> sorted = GetSortedElevations(BuildElevationToFloorMap(building));
    if (sorted.IsEmpty()) {
        Logger::Error(kTag, "Failed to create elevation-to-floor mapping");
        return APIERR_BADPARS;
    }
    // The i-th elevation goes to story i whatever the numbering: the skip-null-floor flag only
    // changes how the host numbers stories, so it enters the names of inserted stories alone.
    const Int32 count = static_cast<Int32>(sorted.GetSize());
    const Int32 highestRequired = count - 1;
    if (count > kMaxRequiredStories) {
        Logger::Error(kTag,
                      GS::UniString::Printf("Building needs %d stories (index %d to %d), more than the %d "
                                            "allowed: no story created",
                                            static_cast<int>(count), 0, static_cast<int>(highestRequired),
                                            static_cast<int>(kMaxRequiredStories)));
        return APIERR_BADPARS;
    }
    const double base = sorted[0];
    Logger::Info(
        kTag, GS::UniString::Printf("Mapping %d required elevations to sequential floor indices (%d to %d)",
                                    static_cast<int>(count), 0, static_cast<int>(highestRequired)));

    const short last = settings.Last();
    ElevationToFloorMap map;
    GS::HashTable<short, double> floorToElevation;
    Int32 missing = 0;
    for (Int32 i = 0; i < count; ++i) {
        const short index = static_cast<short>(i);
        const double relative = sorted[static_cast<UIndex>(i)] - base;
        map.Put(sorted[static_cast<UIndex>(i)], index);
        floorToElevation.Put(index, relative);
        if (index > last) {
            ++missing;
            Logger::Debug(kTag,
                          GS::UniString::Printf("Story %d does not exist - will create at elevation %.3f m",
                                                static_cast<int>(index), relative / 1000.0));
        }
    }
    if (last >= 0)
        movesFailed += AdjustStoryElevations(floorToElevation, 0,
                                             static_cast<short>(std::min<Int32>(highestRequired, last)),
                                             "Existing stories");

    const short highest = static_cast<short>(std::max<Int32>(highestRequired, 0));
    const Int32 toCreate = highest - last;
    if (toCreate <= 0) {
        Logger::Info(kTag, "All required stories already exist");
        elevationToFloor = std::move(map);
        return NoError;
    }
    Logger::Info(kTag,
                 GS::UniString::Printf(
                     "Creating %d new stories (Story %d to Story %d) to accommodate %d required elevations",
                     static_cast<int>(toCreate), static_cast<int>(last + 1), static_cast<int>(highest),
                     static_cast<int>(missing)));
    for (Int32 s = last + 1; s <= highest; ++s) {
        const short story = static_cast<short>(s);
        const double heightMm = InsertedStoryHeight(building, floorToElevation, story, base);
        const GS::UniString name = GS::UniString::Printf("Floor %d", static_cast<int>(s + floorOffset));
        if (const GSErrCode err = InsertStoryAbove(static_cast<short>(s - 1), heightMm, name);
            err != NoError) {
            Logger::Error(
                kTag, GS::UniString::Printf("Failed to create story %d: error %d", static_cast<int>(s), err));
            return err;
        }
        ++storiesCreated;
    }
    movesFailed += AdjustStoryElevations(floorToElevation, static_cast<short>(last + 1), highest,
                                         "Newly created stories");
    elevationToFloor = std::move(map);
    return NoError;
}

ElevationToFloorMap BuildingOrchestrator::BuildElevationToFloorMap(const TavroBuildingData& building) {
    DistinctElevations distinct;
    std::vector<double> elevations;
    for (const TavroStory& story : building.stories) {
        if (!std::isfinite(story.heightOffset)) {
            Logger::Warning(kTag, GS::UniString::Printf("Story '%T' has no finite elevation (left out)",
                                                        LoggableText(story.id).ToPrintf()));
            continue;
        }
        if (distinct.Take(story.heightOffset))
            elevations.push_back(story.heightOffset);
    }
    std::sort(elevations.begin(), elevations.end());
    ElevationToFloorMap map;
    for (std::size_t rank = 0; rank < elevations.size(); ++rank) {
        map.Put(elevations[rank], static_cast<short>(rank));
        Logger::Debug(kTag, GS::UniString::Printf(u"Elevation %.0f mm \u2192 Archicad floor %d",
                                                  elevations[rank], static_cast<int>(rank)));
    }
    return map;
}

GS::Array<double> BuildingOrchestrator::GetSortedElevations(const ElevationToFloorMap& map) {
    std::vector<double> keys = map.Keys();
    std::sort(keys.begin(), keys.end());
    GS::Array<double> sorted;
    for (const double key : keys)
        sorted.Push(key);
    return sorted;
}

// Moves the stories first to last to their elevations and returns how many moves failed. Ascending
// order is required, because a move shifts everything above it and the next height is measured
// from the story below.
Int32 BuildingOrchestrator::AdjustStoryElevations(const GS::HashTable<short, double>& floorToElevation,
                                                  short first, short last, const GS::UniString& label) {
    Logger::Info(kTag,
                 GS::UniString::Printf("%T: Adjusting elevations for stories %d to %d", label.ToPrintf(),
                                       static_cast<int>(first), static_cast<int>(last)));
    // The settings are read once: the stories are moved upward and each move shifts every story
    // from the moved one up, so a level read is right once the shift of the last move is added.
    StorySettings settings;
    const GSErrCode readErr = settings.Read();
    if (readErr != NoError)
        Logger::Error(kTag, GS::UniString::Printf("Failed to get story settings: error %d", readErr));
    // For levels read as 0, 3 and 6 m and targets 0, 3.5 and 7 m, moving story 1 makes the shift
    // 0.5. Story 2 then sees 3.5 m below it, gets its height from 7 - 3.5, and the shift becomes
    // 1.
    double shift = 0.0;
    const auto levelNow = [&](short index, double& levelM) {
        if (readErr != NoError || !settings.Level(index, levelM))
            return false;
        levelM += shift;
        return true;
    };
    Int32 failed = 0;
    for (Int32 s = first; s <= last; ++s) {
        const short story = static_cast<short>(s);
        const double* relative = floorToElevation.GetPtr(story);
        // A story without a required elevation keeps its height and does not count as failed.
        if (relative == nullptr) {
            Logger::Warning(kTag, GS::UniString::Printf("No elevation mapping for story %d (skipping)",
                                                        static_cast<int>(s)));
            continue;
        }
        const double target = *relative / 1000.0;
        if (story == 0) {
            // The ground story is never moved.
            double current = 0.0;
            // A mismatch of more than 1 mm is only logged; it does not add to the failed moves.
            if (levelNow(0, current) && std::fabs(current - target) > 0.001)
                Logger::Warning(
                    kTag, GS::UniString::Printf(
                              "Ground floor elevation %.3f m doesn't match required %.3f m (cannot adjust)",
                              current, target));
            continue;
        }
        // When the settings could not be read, no move is tried and each mapped story other than 0
        // counts as failed.
        GSErrCode err = readErr;
        if (err == NoError)
            err = MoveStory(story, target, settings, levelNow);
        double current = 0.0;
        if (err == NoError) {
            // Uses the level as it was read, not levelNow, because shift is the total since the
            // read and replaces the former value. A failed move leaves it alone, as nothing was
            // shifted.
            if (settings.Level(story, current))
                shift = target - current;
            Logger::Info(kTag, GS::UniString::Printf("Adjusted story %d to elevation %.3f m",
                                                     static_cast<int>(s), target));
            continue;
        }
        ++failed;
        // Only fetches the level for the message; current stays 0 when there is none.
        levelNow(story, current);
        Logger::Error(kTag, GS::UniString::Printf(
                                "Failed to adjust story %d elevation (error %d, 0x%08X) - story "
                                "remains at %.3f m instead of required %.3f m",
                                static_cast<int>(s), err, static_cast<unsigned>(err), current, target));
    }
    return failed;
}

GSErrCode BuildingOrchestrator::SetStoryElevation(short storyIndex, double elevationM) {
    if (storyIndex <= 0) {
        Logger::Warning(kTag, GS::UniString::Printf(
                                  "Cannot adjust elevation of story %d - ground story has no story below",
                                  static_cast<int>(storyIndex)));
        return APIERR_BADPARS;
    }
    StorySettings settings;
    if (const GSErrCode err = settings.Read(); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to get story settings: error %d", err));
        return err;
    }
    return MoveStory(storyIndex, elevationM, settings,
                     [&](short index, double& levelM) { return settings.Level(index, levelM); });
}

// Gives the level in metres; elevationM is left untouched on failure.
GSErrCode BuildingOrchestrator::GetStoryElevation(short storyIndex, double& elevationM) {
    StorySettings settings;
    if (const GSErrCode err = settings.Read(); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to get story settings: error %d", err));
        return err;
    }
    if (!settings.Level(storyIndex, elevationM)) {
        Logger::Error(kTag, GS::UniString::Printf(
                                "Story index %d out of range [%d, %d]", static_cast<int>(storyIndex),
                                static_cast<int>(settings.First()), static_cast<int>(settings.Last())));
        return APIERR_BADINDEX;
    }
    return NoError;
}

} // namespace Tavro::Builders
