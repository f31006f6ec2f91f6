#pragma once

#include "BuilderTest.hpp"
#include "ProjectDriver.hpp"

#include "Builders/BuildingOrchestrator.hpp"

#include <string>
#include <vector>

namespace BuilderTests {

using Tavro::Builders::BuildingOrchestrator;
using StoryPreparation = BuildingOrchestrator::StoryPreparationResult;

// A story of a building at an elevation (mm) with the square outline unless told otherwise.
inline TavroStory Story(const char* id, Int32 level, double elevation,
                        const TavroPolygon& outline = kSquare) {
    TavroStory story;
    story.id = id;
    story.level = level;
    story.heightOffset = elevation;
    story.polygon = outline;
    return story;
}

// Adds a story wall guide from a to b.
inline void AddStoryWall(TavroStory& story, const TavroPoint3D& a, const TavroPoint3D& b,
                         double width = 200.0) {
    WallGuides& guides = story.wallGuides;
    const int first = static_cast<int>(guides.vertices.GetSize());
    guides.vertices.Push(a);
    guides.vertices.Push(b);
    GS::Array<int>& edge = guides.edges.PushNew();
    edge.Push(first);
    edge.Push(first + 1);
    WallGuide guide;
    guide.geometry.width = width;
    guides.guides.Put(GS::UniString::Printf("%d", static_cast<int>(guides.edges.GetSize() - 1)), guide);
}

// What story preparation gives for stories already at their floors: each (id, elevation, floor).
struct PreparedStory {
    const char* id;
    double elevation;
    short floor;
};
inline StoryPreparation Prepared(const std::vector<PreparedStory>& stories) {
    StoryPreparation result;
    for (const PreparedStory& story : stories) {
        result.elevationToFloor.Put(story.elevation, story.floor);
        result.storyFloors.Add(story.id, story.floor);
        result.storyHeights.Add(story.id, 3000.0);
    }
    return result;
}

// Replaces the project with one whose stories are 3 m apart from floor 0 up to the last.
inline void OpenStories(int last) {
    std::string list;
    for (int i = 0; i <= last; ++i)
        list += (i > 0 ? ", " : "") + std::string("{\"level\": ") + std::to_string(3 * i) + "}";
    std::string error;
    ASSERT_TRUE(
        HostDriver::OpenProjectText("{\"stories\": {\"list\": [" + list + "], \"active\": 0}}", ".", &error))
        << error;
}

inline GS::Array<API_Guid> ElementsOf(API_ElemTypeID type) {
    GS::Array<API_Guid> elements;
    EXPECT_EQ(ACAPI_Element_GetElemList(API_ElemType{type, 0}, &elements), NoError);
    return elements;
}

inline Transition Door(const char* id, const char* storyId, double xMm, double yMm, const char* unitId = "") {
    Transition door;
    door.id = id;
    door.type = "door";
    door.definitionId = "swing";
    door.storyId = storyId;
    door.unitId = unitId;
    door.location = TavroPoint3D{xMm, yMm, 0.0};
    return door;
}

} // namespace BuilderTests
