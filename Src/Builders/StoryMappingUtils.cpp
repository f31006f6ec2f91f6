/*
 * Turns elevations in millimetres into story indices and builds the table for this from the
 * project's own stories. The builder converts the host's levels from metres and keeps one index
 * per distinct level. The lookup tries an exact key first, then the nearest one, and always yields
 * a floor, logging a warning when the match is poor.
 */
#include "Builders/StoryMappingUtils.hpp"

#include "Builders/DistinctElevations.hpp"
#include "Builders/NearestElevation.hpp"
#include "Builders/StorySettings.hpp"
#include "Core/Logger.hpp"

#include <cmath>
#include <limits>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("StoryMappingUtils");

} // namespace

short StoryMappingUtils::GetFloorIndexForElevation(double elevationMm, const ElevationToFloorMap& map) {
    if (map.IsEmpty()) {
        Logger::Warning(
            kTag, GS::UniString::Printf("No floor mapping found for elevation %.0f mm, defaulting to floor 0",
                                        elevationMm));
        return 0;
    }
    // Only a finite elevation is tried as a hash key; NaN and infinity go on to the scan and its
    // fallback.
    if (std::isfinite(elevationMm)) {
        if (const short* exact = map.GetPtr(elevationMm))
            return *exact;
    }
    // The infinite tolerance lets a key at any finite distance compete. With keys 0 and 3000, an
    // elevation of 2900 picks 3000, which is 100 mm away, and so logs the warning below.
    NearestElevation nearest(elevationMm, std::numeric_limits<double>::infinity());
    for (const auto& entry : map)
        nearest.Offer(entry.key);
    double bestKey = nearest.Key();
    if (!nearest.Found()) {
        // An elevation without a finite distance to any key takes the lowest key.
        bestKey = std::numeric_limits<double>::infinity();
        // std::fmin ignores a NaN operand, so a NaN key cannot displace a real one.
        for (const auto& entry : map)
            bestKey = std::fmin(bestKey, entry.key);
    }
    const double bestDistance = std::fabs(bestKey - elevationMm);
    const short* floor = map.GetPtr(bestKey);
    const short bestFloor = floor != nullptr ? *floor : 0;
    // Written as a negation so that a NaN distance also gives the warning; a match within 1 mm
    // stays silent.
    if (!(bestDistance <= 1.0))
        Logger::Warning(kTag,
                        GS::UniString::Printf("No exact floor mapping found for elevation %.0f mm (closest "
                                              "is %.0f mm away), using floor %d",
                                              elevationMm, bestDistance, static_cast<int>(bestFloor)));
    return bestFloor;
}

GSErrCode StoryMappingUtils::BuildElevationToFloorMap(ElevationToFloorMap& map, short& floorOffset) {
    StorySettings settings;
    if (const GSErrCode err = settings.Read(); err != NoError) {
        Logger::Error(kTag, GS::UniString::Printf("Failed to get story settings: error %d", err));
        return err;
    }
    floorOffset = settings.SkipNullFloor() ? 1 : 0;
    Logger::Debug(kTag, GS::UniString::Printf("skipNullFloor=%s, floorOffset=%d",
                                              settings.SkipNullFloor() ? "true" : "false",
                                              static_cast<int>(floorOffset)));
    DistinctElevations distinct;
    // The counter is wider than short, so the loop still ends when the last index is the largest
    // short.
    for (Int32 index = settings.First(); index <= settings.Last(); ++index) {
        const short story = static_cast<short>(index);
        double levelM = 0.0;
        if (!settings.Level(story, levelM))
            continue;
        const double elevationMm = levelM * 1000.0;
        // Stories are visited from the lowest index up, so the lowest story of a repeated level
        // keeps it.
        if (!distinct.Take(elevationMm))
            continue;
        map.Put(elevationMm, story);
        Logger::Debug(kTag,
                      GS::UniString::Printf(u"Story %d: elevation %.3f m (%.0f mm) \u2192 floor index %d",
                                            index, levelM, elevationMm, index));
    }
    Logger::Info(kTag, GS::UniString::Printf(
                           "Built elevation-to-floor mapping with %d unique elevations (floorOffset=%d)",
                           static_cast<int>(map.GetSize()), static_cast<int>(floorOffset)));
    return NoError;
}

} // namespace Tavro::Builders
