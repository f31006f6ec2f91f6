#pragma once

#include "Data/GeometryRecords.hpp"

// The elements of a unit plan; building and zone data use the same records.

// A kind of room.
struct SpaceType {
    GS::UniString id;
    GS::UniString className; // "class"
    GS::UniString color;
    bool slabCut = false;
    bool gfaExclude = false;
    bool giaExclude = false;
    bool niaExclude = false;
    bool ufaExclude = false;
    GS::UniString displayName;
    bool needsDaylight = false;
    bool verticalTransportation = false;
};

// A door or another opening.
struct Transition {
    GS::UniString id;
    GS::UniString type;
    TavroPoint3D location;
    TavroPoint3D direction;
    bool isFlipped = false;
    GS::UniString definitionId;
    double scale = 1.0;
    GS::UniString unitId;
    GS::UniString storyId;
    TavroTransform frontSide;
    TavroTransform backSide;
    TavroTransform center;
    bool hasTransforms = false; // "transforms" was an object
    bool hasCenter = false;     // center was read from "transforms"; else location is the point
};

// A placed piece of furniture.
struct FurnitureObject {
    GS::UniString id;
    GS::UniString type{u"plan_object"};
    TavroPoint3D location;
    TavroPoint3D direction;
    bool isFlipped = false;
    GS::UniString objectType{u"furniture"};
    GS::UniString planObjectTemplateId;
    GS::UniString storyId;
    GS::UniString unitId;
};

// One 2D shape of a furniture definition: "polyline" or "bezier_curve".
struct FurnitureShape {
    GS::UniString type{u"polyline"};
    GS::Array<TavroPoint3D> points;
};

// A furniture definition.
struct FurnitureTemplate {
    GS::UniString id;
    GS::UniString name;
    GS::UniString objectType{u"furniture"};
    GS::Array<GS::UniString> tags;
    GS::UniString visibility{u"public"};
    TavroPolygon bounds;
    GS::Array<FurnitureShape> shape2d;
};

// A room of a plan.
struct PlanContainer {
    GS::UniString type;
    GS::UniString containedPlanType;
    GS::UniString id;
    TavroPolygon bounds;
    GS::Array<BoundsWallGuideSegment> boundsWallGuideSegments;
    TavroTransform transform;
    GS::Array<GS::UniString> tagIds;
    TavroPoint3D referencePoint;
    GS::UniString spaceTypeId;
};

struct WallTemplate {
    GS::UniString type;
    TavroMultiPolygon polygon;
    TavroMesh mesh;
};

struct Program {
    GS::UniString id;
    GS::UniString color;
    GS::UniString displayName;
};

struct Divider {
    GS::UniString type;
    GS::UniString id;
    GS::UniString scope;
    TavroPolyline segment;
    Int32 edgeIndex = -1;
};

// One unit plan.
struct PlanTemplate {
    GS::UniString type;
    GS::UniString planType;
    GS::UniString id;
    GS::UniString unitZoneName; // no reader fills it
    TavroPolygon bounds;
    GS::Array<PlanContainer> subContainers;
    GS::Array<Transition> transitions;
    GS::Array<GS::UniString> tags;
    WallGuides wallGuides;
    GS::Array<WallTemplate> walls;
    GS::Array<SpaceType> spaceTypes;
    GS::Array<Program> programs;
    GS::Array<Divider> dividers;
    GS::Array<FurnitureObject> planObjects;
    GS::Array<FurnitureTemplate> planObjectTemplates;
    GS::UniString ownerId;
    GS::UniString hash;
};
