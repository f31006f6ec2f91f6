#pragma once

#include <string>
#include <vector>

// Small projects of walls for the room-boundary tests, opened through the project file.
namespace TavroTest {

struct TestWall {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0; // reference line, metres
    double thickness = 0.2;
    const char* position = "Interior"; // its Position value; nullptr: none
    int story = 0;
};

// A 4 x 5 m room on reference lines from (0, 0) to (4, 5), counter-clockwise, its walls 200 mm
// thick and "Exterior".
std::vector<TestWall> RectangleRoom();
// Whatever else the project holds: elements in the project file's form ({"type":"zone",...}),
// and further sections (rooms).
struct ProjectExtras {
    std::vector<std::string> elements;
    std::string rooms; // the "rooms" array, empty for none
    int activeStory = 0;
};

// The project file text: these walls as W1, W2, ... on two stories, the ground floor active.
std::string WallProjectText(const std::vector<TestWall>& walls, const ProjectExtras& extras = {});
// Opens it in the model; a failure is a test failure.
void OpenWalls(const std::vector<TestWall>& walls, const ProjectExtras& extras = {});

} // namespace TavroTest
