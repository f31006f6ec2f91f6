#pragma once

#include "ACAPinc.h"

#include <string>
#include <vector>

// Large synthetic projects for benchmarks and model tests: on every story a k x k grid of rooms,
// each with its zone, and one slab. The outer walls are "Exterior" and thicker, the inner ones
// "Interior" with varied thicknesses; every second row of rooms is shifted sideways, so that its
// walls meet the walls above and below in T-junctions, and some inner walls run obliquely. Each
// story repeats the plan of the ground floor, as the walls of a building stand on each other.
namespace TavroTest {

struct ProjectShape {
    int rooms = 4; // k: rooms along each side of the grid
    int stories = 3;
    double roomSize = 4.0; // the mean room width and depth, metres
    double storyHeight = 3.0;
    unsigned seed = 1; // the same seed gives the same project
};

struct GeneratedWall {
    std::string id;
    int story = 0;
    API_Coord begin = {};
    API_Coord end = {};
    double thickness = 0.0;
    double height = 0.0;
    bool exterior = false; // its Position value: "Exterior" or "Interior"
};

struct GeneratedZone {
    std::string id;
    int story = 0;
    std::string name;
    std::vector<API_Coord> outline; // counter-clockwise, not closed
    std::vector<std::vector<API_Coord>> holes;
    // The walls (indices into GeneratedProject::walls) whose inner faces bound it: below, right,
    // above, left. Where a shifted row meets its neighbour, below and above name the wall under
    // the zone's first corner on that side.
    int bounds[4] = {};
};

struct GeneratedSlab {
    std::string id;
    int story = 0;
    std::vector<API_Coord> outline;
    std::vector<std::vector<API_Coord>> holes; // clockwise: a stair opening above the ground floor
    double thickness = 0.0;
};

struct GeneratedStory {
    double level = 0.0;
    std::string name;
};

struct GeneratedProject {
    ProjectShape shape;
    std::vector<GeneratedStory> stories;
    std::vector<GeneratedWall> walls; // story by story; per story the horizontal walls first
    std::vector<GeneratedZone> zones;
    std::vector<GeneratedSlab> slabs;
};

// Every length is rounded to 1e-6 m.
GeneratedProject GenerateProject(const ProjectShape& shape);

// The project as a project file: walls with begin, end, thickness, height and their Position
// property, zones with name, outline and holes, slabs with outline, holes and thickness, the
// story list with the ground floor active. Stable for a project.
std::string ProjectFileText(const GeneratedProject& project);

// Opens the project in the stand-in's model (HostDriver::OpenProjectText); false with the
// reader's message otherwise. Defined apart: only programs that call it need the reader.
bool OpenGeneratedProject(const GeneratedProject& project, std::string* error);

} // namespace TavroTest
