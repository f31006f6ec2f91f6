/*
 * Searches a plan for the first coordinate that is NaN or infinite and names its place. The parts
 * are checked in a fixed order, from the plan's bounds to the furniture templates, and the search
 * ends at the first hit. Container bounds and reference points are tested after the container's
 * transform, because finite numbers can still overflow when multiplied.
 */
#include "Commands/PlanCoordinates.hpp"

#include "Builders/ZoneBuilder.hpp"

#include <cmath>

namespace JSCommands {

namespace {

bool IsFinite(const TavroPoint3D& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool IsFinite(const TavroTransform& transform) {
    for (double value : transform.m) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// With a transform, the moved point is tested instead of the one read: 1e200 scaled by 1e200 is
// infinite although both numbers are finite.
bool IsFinite(const TavroPolygon& polygon, const TavroTransform* transform = nullptr) {
    for (const TavroPolyline& polyline : polygon.polylines) {
        for (const TavroPoint3D& point : polyline.points) {
            if (!IsFinite(transform == nullptr ? point : Tavro::Builders::TransformPoint(*transform, point)))
                return false;
        }
    }
    return true;
}

// Item("subContainers", 2, "bounds") gives "subContainers[2].bounds".
GS::UniString Item(const char* list, UIndex index, const char* member) {
    return GS::UniString::Printf("%s[%u].%s", list, static_cast<unsigned>(index), member);
}

} // namespace

GS::UniString FindNonFiniteCoordinate(const PlanTemplate& plan) {
    if (!IsFinite(plan.bounds))
        return "bounds";
    for (UIndex i = 0; i < plan.wallGuides.vertices.GetSize(); ++i) {
        if (!IsFinite(plan.wallGuides.vertices[i]))
            return GS::UniString::Printf("wallGuides.vertices[%u]", static_cast<unsigned>(i));
    }
    for (UIndex i = 0; i < plan.subContainers.GetSize(); ++i) {
        const PlanContainer& container = plan.subContainers[i];
        // The transform comes first, so that a bad matrix is reported as itself and not as the
        // bounds it would spoil.
        if (!IsFinite(container.transform))
            return Item("subContainers", i, "transform");
        if (!IsFinite(container.bounds, &container.transform))
            return Item("subContainers", i, "bounds");
        if (!IsFinite(Tavro::Builders::TransformPoint(container.transform, container.referencePoint)))
            return Item("subContainers", i, "referencePoint");
    }
    for (UIndex i = 0; i < plan.transitions.GetSize(); ++i) {
        const Transition& transition = plan.transitions[i];
        // A direction that is not finite is reported under "location" too.
        if (!IsFinite(transition.location) || !IsFinite(transition.direction))
            return Item("transitions", i, "location");
        // The three share the one name "transforms".
        if (!IsFinite(transition.center) || !IsFinite(transition.frontSide) || !IsFinite(transition.backSide))
            return Item("transitions", i, "transforms");
    }
    for (UIndex i = 0; i < plan.planObjects.GetSize(); ++i) {
        const FurnitureObject& object = plan.planObjects[i];
        if (!IsFinite(object.location) || !IsFinite(object.direction))
            return Item("planObjects", i, "location");
    }
    for (UIndex i = 0; i < plan.planObjectTemplates.GetSize(); ++i) {
        const FurnitureTemplate& furnitureTemplate = plan.planObjectTemplates[i];
        // Template bounds and shapes are tested as read, with no transform applied.
        if (!IsFinite(furnitureTemplate.bounds))
            return Item("planObjectTemplates", i, "bounds");
        for (const FurnitureShape& shape : furnitureTemplate.shape2d) {
            for (const TavroPoint3D& point : shape.points) {
                // The path names the template only, not the shape or the point within it.
                if (!IsFinite(point))
                    return Item("planObjectTemplates", i, "shape2d");
            }
        }
    }
    return GS::UniString();
}

} // namespace JSCommands
