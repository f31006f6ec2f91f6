/*
 * Turns element records into 3D bodies. BodiesOf picks a builder by element type; the builders
 * extrude a plan contour with Prism, colour it and add a transformation that includes the story's
 * level. Walls and objects are built in a frame of their own and then turned and moved, while
 * slabs, zones and meshes keep their plan coordinates and are only lifted. Bodies stored in the
 * memo are taken over as they are.
 */
#include "Bodies.hpp"

#include "Model/MemoData.hpp"

#include <algorithm>
#include <cmath>

namespace Model3D {

namespace {

API_Tranmat Translation(double x, double y, double z) {
    // The matrix has three rows of four: 0, 5 and 10 are the diagonal, and 3, 7 and 11 end the
    // rows with the shift. The initialiser zeroes the rest.
    API_Tranmat t{};
    t.tmx[0] = t.tmx[5] = t.tmx[10] = 1.0;
    t.tmx[3] = x;
    t.tmx[7] = y;
    t.tmx[11] = z;
    return t;
}

// A translation turned about the vertical by the angle of cosine `c` and sine `s`.
API_Tranmat Placement(double x, double y, double z, double c, double s) {
    API_Tranmat t = Translation(x, y, z);
    t.tmx[0] = c;
    t.tmx[1] = -s;
    t.tmx[4] = s;
    t.tmx[5] = c;
    return t;
}

double StoryLevel(const Model::Project& project, short floorInd) {
    // An element on a story that does not exist is placed from level 0, as At would throw.
    return project.stories.Exists(floorInd) ? project.stories.At(floorInd).level : 0.0;
}

std::vector<API_Coord> Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Modeler::MeshBody Colored(Modeler::MeshBody body, double r, double g, double b) {
    body.SetSurfaceColor({r, g, b});
    return body;
}

Body WallBody(const Model::Project& project, const API_WallType& wall) {
    double dx = wall.endC.x - wall.begC.x;
    double dy = wall.endC.y - wall.begC.y;
    double length = std::hypot(dx, dy);
    // The footprint in the wall's own frame (x along the reference line), placed by the tranmat.
    double left = wall.offset + wall.thickness / 2.0;
    // A thickness of 0.3 with offset 0 spans y from -0.15 to 0.15; an offset moves both faces
    // alike.
    double right = wall.offset - wall.thickness / 2.0;
    Body body;
    body.mesh = Colored(Prism({Rectangle(0.0, right, length, left)}, 0.0, wall.height), 0.8, 0.8, 0.8);
    // Cosine and sine come straight from the direction: dx 3 and dy 4 give 0.6 and 0.8. A wall of
    // zero length has no direction and takes the x axis, which avoids a division by zero.
    double c = length > 0.0 ? dx / length : 1.0;
    double s = length > 0.0 ? dy / length : 0.0;
    body.tranmat = Placement(wall.begC.x, wall.begC.y,
                             StoryLevel(project, wall.head.floorInd) + wall.bottomOffset, c, s);
    return body;
}

Body AreaBody(const Model::Project& project, const Model::StoredElement& element, double z0, double z1,
              const Modeler::MeshBody::Color& color) {
    Body body;
    body.mesh = Prism(element.memo.Contours(), z0, z1);
    body.mesh.SetSurfaceColor(color);
    body.tranmat = Translation(0.0, 0.0, StoryLevel(project, element.Head().floorInd));
    return body;
}

Body ObjectBody(const Model::Project& project, const API_ObjectType& object) {
    // An object whose library index is unknown still gets a body, one unit high.
    double height =
        project.library.HasIndex(object.libInd) ? project.library.At(object.libInd).Height() : 1.0;
    Body body;
    body.mesh =
        Colored(Prism({Rectangle(0.0, 0.0, object.xRatio, object.yRatio)}, 0.0, height), 0.7, 0.5, 0.3);
    // The footprint starts at the local origin, so the object turns about that corner, which lands
    // on its position.
    body.tranmat =
        Placement(object.pos.x, object.pos.y, StoryLevel(project, object.head.floorInd) + object.level,
                  std::cos(object.angle), std::sin(object.angle));
    return body;
}

} // namespace

Modeler::MeshBody Prism(const std::vector<std::vector<API_Coord>>& contours, double z0, double z1) {
    Modeler::MeshBody body;
    std::vector<std::vector<UInt32>> bottom;
    std::vector<std::vector<UInt32>> top;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        std::vector<API_Coord> ring = contours[c];
        if (ring.size() < 3)
            continue;
        // The outline turns counter-clockwise seen from above, holes clockwise.
        bool outline = c == 0;
        // SignedArea is positive for a counter-clockwise ring. The ring is a copy, so reversing it
        // leaves the caller's contours untouched.
        if ((Model::SignedArea(ring) > 0.0) != outline)
            std::reverse(ring.begin(), ring.end());
        std::vector<UInt32> low;
        std::vector<UInt32> high;
        for (const API_Coord& p : ring) {
            low.push_back(body.AddVertex(p.x, p.y, z0));
            high.push_back(body.AddVertex(p.x, p.y, z1));
        }
        top.push_back(high);
        // The bottom runs through its corners backwards so that it faces down, while the top keeps
        // the ring's order and faces up.
        bottom.emplace_back(low.rbegin(), low.rend());
        for (std::size_t i = 0; i < ring.size(); ++i) {
            std::size_t j = (i + 1) % ring.size();
            // The solid lies to the left of the ring's direction for outline and holes alike, so
            // this corner order turns the side outward. An outline edge along +x, for example,
            // gets a side facing -y.
            body.AddPolygon({low[i], low[j], high[j], high[i]});
        }
    }
    // Without a usable contour the body stays empty instead of getting two polygons without edges.
    if (!top.empty()) {
        body.AddPolygon(bottom, 0);
        body.AddPolygon(top, 0);
    }
    return body;
}

// Must agree with BodiesOf for every type: the model's body numbers are counted with this
// function, and the offset found that way then indexes the list BodiesOf returns.
std::size_t BodyCount(const Model::StoredElement& element) {
    switch (element.Type()) {
    case API_WallID:
    case API_SlabID:
    case API_ZoneID:
    case API_ObjectID:
        return 1;
    case API_MeshID:
        return element.memo.meshBodies.empty() ? 1 : element.memo.meshBodies.size();
    case API_MorphID:
        return element.memo.morphBody.has_value() ? 1 : 0;
    default:
        return 0;
    }
}

std::vector<Body> BodiesOf(const Model::Project& project, const Model::StoredElement& element) {
    const API_Element& record = element.record;
    switch (element.Type()) {
    case API_WallID:
        return {WallBody(project, record.wall)};
    case API_SlabID:
        // The slab's level is its upper face: level 0 and thickness 0.3 extrude from -0.3 to 0.
        return {AreaBody(project, element, record.slab.level - record.slab.thickness, record.slab.level,
                         {0.6, 0.6, 0.6})};
    case API_ZoneID:
        return {AreaBody(project, element, record.zone.roomBaseLev,
                         record.zone.roomBaseLev + record.zone.roomHeight, {0.5, 0.7, 0.9})};
    case API_ObjectID:
        return {ObjectBody(project, record.object)};
    case API_MeshID: {
        // A mesh without stored bodies is shown as a plate 0.01 thick just under its level.
        if (element.memo.meshBodies.empty())
            return {AreaBody(project, element, record.mesh.level - 0.01, record.mesh.level, {0.4, 0.6, 0.3})};
        std::vector<Body> bodies;
        // Stored mesh bodies are lifted by the story's level alone; the mesh's own level is not
        // added.
        for (const Modeler::MeshBody& mesh : element.memo.meshBodies)
            bodies.push_back({mesh, Translation(0.0, 0.0, StoryLevel(project, element.Head().floorInd))});
        return bodies;
    }
    case API_MorphID:
        // The morph's own matrix is used unchanged, with no story level added.
        if (element.memo.morphBody.has_value())
            return {{*element.memo.morphBody, record.morph.tranmat}};
        return {};
    default:
        return {};
    }
}

} // namespace Model3D
