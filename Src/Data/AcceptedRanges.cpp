#include "Data/AcceptedRanges.hpp"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace AcceptedRanges {

namespace {

using Path = std::function<std::string()>;

std::string Index(const std::string& name, UIndex i) {
    return name + "[" + std::to_string(i) + "]";
}

// Walks the records; the first value outside its range stops the walk with its message.
class Check {
public:
    bool Failed() const { return failed; }
    const GS::UniString& Error() const { return error; }

    void Coordinate(const Path& field, double value) {
        if (!failed && std::isfinite(value) && std::fabs(value) > MaxCoordinateMm)
            Fail(field(), value, "is outside \u00b1%g mm", MaxCoordinateMm);
    }
    void Length(const Path& field, double value) {
        if (!failed && std::isfinite(value) && std::fabs(value) > MaxLengthMm)
            Fail(field(), value, "is outside \u00b1%g mm", MaxLengthMm);
    }

    void Point(const Path& field, const TavroPoint3D& point) {
        Coordinate([&] { return field() + ".x"; }, point.x);
        Coordinate([&] { return field() + ".y"; }, point.y);
        Coordinate([&] { return field() + ".z"; }, point.z);
    }
    void Points(const Path& field, const GS::Array<TavroPoint3D>& points) {
        for (UIndex i = 0; i < points.GetSize() && !failed; ++i)
            Point([&] { return Index(field(), i); }, points[i]);
    }
    void Polyline(const Path& field, const TavroPolyline& polyline) {
        Points([&] { return field() + ".points"; }, polyline.points);
    }
    void Polygon(const Path& field, const TavroPolygon& polygon) {
        for (UIndex i = 0; i < polygon.polylines.GetSize() && !failed; ++i)
            Polyline([&] { return Index(field() + ".polylines", i); }, polygon.polylines[i]);
    }
    void Mesh(const Path& field, const TavroMesh& mesh) {
        Points([&] { return field() + ".vertices"; }, mesh.vertices);
    }
    // The translation of a row-major 4x4 matrix: elements 3, 7 and 11.
    void Transform(const Path& field, const TavroTransform& transform) {
        for (const std::size_t k : {3u, 7u, 11u})
            Coordinate([&] { return field() + ".m[" + std::to_string(k) + "]"; }, transform.m[k]);
    }
    void Guides(const Path& field, const WallGuides& guides) {
        Points([&] { return field() + ".vertices"; }, guides.vertices);
        guides.guides.Enumerate([&](const GS::UniString& key, const WallGuide& guide) {
            Length(
                [&] {
                    return field() + ".guides[" + std::string(key.ToCStr(0, MaxUSize, CC_UTF8).Get()) +
                           "].geometry.width";
                },
                guide.geometry.width);
        });
    }
    void Segments(const Path& field, const GS::Array<BoundsWallGuideSegment>& segments) {
        for (UIndex i = 0; i < segments.GetSize() && !failed; ++i) {
            const auto at = [&] { return Index(field(), i); };
            Polyline([&] { return at() + ".lineSegment"; }, segments[i].lineSegment);
            Length([&] { return at() + ".geometry.width"; }, segments[i].geometry.width);
        }
    }
    void Transitions(const Path& field, const GS::Array<Transition>& transitions) {
        for (UIndex i = 0; i < transitions.GetSize() && !failed; ++i) {
            const auto at = [&] { return Index(field(), i); };
            Point([&] { return at() + ".location"; }, transitions[i].location);
            Transform([&] { return at() + ".transforms.frontSide"; }, transitions[i].frontSide);
            Transform([&] { return at() + ".transforms.backSide"; }, transitions[i].backSide);
            Transform([&] { return at() + ".transforms.center"; }, transitions[i].center);
        }
    }
    void Objects(const Path& field, const GS::Array<FurnitureObject>& objects) {
        for (UIndex i = 0; i < objects.GetSize() && !failed; ++i)
            Point([&] { return Index(field(), i) + ".location"; }, objects[i].location);
    }
    void Templates(const Path& field, const GS::Array<FurnitureTemplate>& templates) {
        for (UIndex i = 0; i < templates.GetSize() && !failed; ++i) {
            const auto at = [&] { return Index(field(), i); };
            Polygon([&] { return at() + ".bounds"; }, templates[i].bounds);
            for (UIndex k = 0; k < templates[i].shape2d.GetSize() && !failed; ++k)
                Points([&] { return Index(at() + ".shape2d", k) + ".points"; },
                       templates[i].shape2d[k].points);
        }
    }

private:
    void Fail(const std::string& field, double value, const char* rule, double bound) {
        failed = true;
        char text[96];
        std::snprintf(text, sizeof text, rule, bound);
        error = GS::UniString((field + ": ").c_str(), CC_UTF8) + GS::UniString::Printf("%g mm ", value) +
                GS::UniString(text, CC_UTF8);
    }

    bool failed = false;
    GS::UniString error;
};

bool Result(const Check& check, GS::UniString& error) {
    if (check.Failed())
        error = check.Error();
    return !check.Failed();
}

Path Name(const char* name) {
    return [name] { return std::string(name); };
}

} // namespace

bool CheckBuilding(const TavroBuildingData& building, GS::UniString& error) {
    Check check;
    for (UIndex i = 0; i < building.stories.GetSize() && !check.Failed(); ++i) {
        const TavroStory& story = building.stories[i];
        const Path at = [i] { return Index("stories", i); };
        check.Length([&] { return at() + ".height"; }, story.height);
        check.Coordinate([&] { return at() + ".heightOffset"; }, story.heightOffset);
        check.Polygon([&] { return at() + ".polygon"; }, story.polygon);
        check.Polygon([&] { return at() + ".centerPolygon"; }, story.centerPolygon);
        for (UIndex k = 0; k < story.meshes.GetSize(); ++k)
            check.Mesh([&] { return Index(at() + ".meshes", k); }, story.meshes[k]);
        check.Guides([&] { return at() + ".wallGuides"; }, story.wallGuides);
        check.Segments([&] { return at() + ".boundsWallGuideSegments"; }, story.boundsWallGuideSegments);
        check.Transform([&] { return at() + ".globalTransform"; }, story.globalTransform);
    }
    for (UIndex i = 0; i < building.units.GetSize() && !check.Failed(); ++i) {
        const TavroUnit& unit = building.units[i];
        const Path at = [i] { return Index("units", i); };
        check.Polygon([&] { return at() + ".polygon"; }, unit.polygon);
        check.Mesh([&] { return at() + ".mesh"; }, unit.mesh);
        check.Guides([&] { return at() + ".wallGuides"; }, unit.wallGuides);
        check.Segments([&] { return at() + ".boundsWallGuideSegments"; }, unit.boundsWallGuideSegments);
        check.Transform([&] { return at() + ".globalTransform"; }, unit.globalTransform);
    }
    check.Transitions(Name("transitions"), building.transitions);
    check.Objects(Name("furniture"), building.furnitureObjects);
    check.Templates(Name("furnitureTemplates"), building.furnitureTemplates);
    return Result(check, error);
}

bool CheckSpaces(const TavroSpaceData& spaces, GS::UniString& error) {
    Check check;
    for (UIndex i = 0; i < spaces.spaces.GetSize() && !check.Failed(); ++i) {
        const Path at = [i] { return Index("spaces", i); };
        check.Point([&] { return at() + ".labelPosition"; }, spaces.spaces[i].labelPosition);
        check.Polygon([&] { return at() + ".polygon"; }, spaces.spaces[i].polygon);
    }
    return Result(check, error);
}

bool CheckPlan(const PlanTemplate& plan, GS::UniString& error) {
    Check check;
    check.Polygon(Name("planTemplate.bounds"), plan.bounds);
    for (UIndex i = 0; i < plan.subContainers.GetSize() && !check.Failed(); ++i) {
        const PlanContainer& container = plan.subContainers[i];
        const Path at = [i] { return Index("planTemplate.subContainers", i); };
        check.Polygon([&] { return at() + ".bounds"; }, container.bounds);
        check.Segments([&] { return at() + ".boundsWallGuideSegments"; }, container.boundsWallGuideSegments);
        check.Transform([&] { return at() + ".transform"; }, container.transform);
        check.Point([&] { return at() + ".referencePoint"; }, container.referencePoint);
    }
    check.Transitions(Name("planTemplate.transitions"), plan.transitions);
    check.Guides(Name("planTemplate.wallGuides"), plan.wallGuides);
    for (UIndex i = 0; i < plan.walls.GetSize() && !check.Failed(); ++i) {
        const Path at = [i] { return Index("planTemplate.walls", i); };
        for (UIndex k = 0; k < plan.walls[i].polygon.polygons.GetSize(); ++k)
            check.Polygon([&] { return Index(at() + ".polygon.polygons", k); },
                          plan.walls[i].polygon.polygons[k]);
        check.Mesh([&] { return at() + ".mesh"; }, plan.walls[i].mesh);
    }
    for (UIndex i = 0; i < plan.dividers.GetSize() && !check.Failed(); ++i)
        check.Polyline([&] { return Index("planTemplate.dividers", i) + ".segment"; },
                       plan.dividers[i].segment);
    check.Objects(Name("planTemplate.planObjects"), plan.planObjects);
    check.Templates(Name("planTemplate.planObjectTemplates"), plan.planObjectTemplates);
    return Result(check, error);
}

bool CheckCoordinate(const char* field, double valueMm, GS::UniString& error) {
    Check check;
    check.Coordinate(Name(field), valueMm);
    return Result(check, error);
}

} // namespace AcceptedRanges
