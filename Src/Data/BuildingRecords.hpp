#pragma once

#include "Data/PlanRecords.hpp"

struct TavroStory {
    GS::UniString id;
    GS::UniString buildingId;
    Int32 level = 0;
    double height = 3000.0;
    double heightOffset = 0.0;  // the story's elevation (mm)
    TavroPolygon polygon;       // outline, for slabs
    TavroPolygon centerPolygon; // facade wall centre lines
    GS::Array<TavroMesh> meshes;
    WallGuides wallGuides;
    GS::Array<BoundsWallGuideSegment> boundsWallGuideSegments;
    TavroTransform globalTransform;
};

// A unit placed on a story; units with the same planTemplateId share one module.
struct TavroUnit {
    GS::UniString id;
    GS::UniString storyId;
    GS::UniString planTemplateId;
    TavroPolygon polygon;
    TavroMesh mesh;
    WallGuides wallGuides;
    GS::Array<BoundsWallGuideSegment> boundsWallGuideSegments;
    TavroTransform globalTransform;
};

struct TavroBuildingData {
    GS::Array<TavroStory> stories;
    GS::Array<TavroUnit> units;
    GS::Array<Transition> transitions;
    GS::Array<FurnitureObject> furnitureObjects;
    GS::Array<FurnitureTemplate> furnitureTemplates;
};
