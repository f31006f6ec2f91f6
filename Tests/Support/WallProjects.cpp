/*
 * Assembles project JSON as text from a list of walls and opens it through the host driver. Wall
 * positions and the extra elements and rooms are inserted verbatim, so callers must supply valid
 * JSON fragments.
 */
#include "WallProjects.hpp"

#include "ProjectDriver.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace TavroTest {

std::vector<TestWall> RectangleRoom() {
    return {{0, 0, 4, 0, 0.2, "Exterior"},
            {4, 0, 4, 5, 0.2, "Exterior"},
            {4, 5, 0, 5, 0.2, "Exterior"},
            {0, 5, 0, 0, 0.2, "Exterior"}};
}

std::string WallProjectText(const std::vector<TestWall>& walls, const ProjectExtras& extras) {
    std::ostringstream text;
    // Seventeen significant digits let a double survive the trip through text unchanged.
    text.precision(17);
    text
        << R"({"stories":{"list":[{"level":0,"name":"Ground"},{"level":3,"name":"First","height":3}],"active":)"
        << extras.activeStory << R"(,"skipNullFloor":false},"elements":[)";
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const TestWall& w = walls[i];
        text << (i > 0 ? "," : "") << R"({"type":"wall","id":"W)" << i + 1 << R"(","story":)" << w.story
             << R"(,"begin":[)" << w.x0 << "," << w.y0 << R"(],"end":[)" << w.x1 << "," << w.y1
             << R"(],"thickness":)" << w.thickness << R"(,"height":3)";
        if (w.position != nullptr)
            text << R"(,"properties":{"Position":")" << w.position << R"("})";
        text << "}";
    }
    for (std::size_t i = 0; i < extras.elements.size(); ++i)
        text << (walls.empty() && i == 0 ? "" : ",") << extras.elements[i];
    text << "]";
    if (!extras.rooms.empty())
        text << R"(,"rooms":)" << extras.rooms;
    text << "}";
    return text.str();
}

void OpenWalls(const std::vector<TestWall>& walls, const ProjectExtras& extras) {
    std::string error;
    // EXPECT lets the calling test continue after a failed open, with the failure recorded.
    EXPECT_TRUE(HostDriver::OpenProjectText(WallProjectText(walls, extras), ".", &error)) << error;
}

} // namespace TavroTest
