/*
 * Maps a scenario's palette name to a fixed identifier; any other name, even an empty one, throws
 * StepError.
 */
#include "PaletteWindows.hpp"

#include "Scenario.hpp"

GS::Guid PaletteGuid(const std::string& window) {
    if (window == "native")
        return GS::Guid("{B3C7E5F1-9A2D-4E6F-8B4C-1D7F6E3A9C2B}");
    if (window == "browser")
        return GS::Guid("{FEE27B6B-3873-4834-98B5-F0081AA4CD45}");
    throw Scenario::StepError("\"window\" must be \"native\" or \"browser\"");
}
