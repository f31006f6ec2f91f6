#pragma once

#include "Model/Project.hpp"

#include <vector>

// The 3D bodies of the elements: derived from the records of walls, slabs, zones, objects and
// meshes without bodies of their own, explicit for morphs and meshes that carry them.
namespace Model3D {

// A body in its own coordinates (its surface colour, when it has one, with it) and the
// transformation to the model's.
struct Body {
    Modeler::MeshBody mesh;
    API_Tranmat tranmat{};
};

// How many bodies the element has in 3D (0 for elements the 3D model does not show); cheap.
std::size_t BodyCount(const Model::StoredElement& element);
// The element's bodies, as many as BodyCount.
std::vector<Body> BodiesOf(const Model::Project& project, const Model::StoredElement& element);

// A prism over plan contours (the first the outline, the others holes) from z0 to z1 (z0 < z1):
// a bottom and a top polygon with the holes, and a side for each contour edge, all facing out.
Modeler::MeshBody Prism(const std::vector<std::vector<API_Coord>>& contours, double z0, double z1);

} // namespace Model3D
