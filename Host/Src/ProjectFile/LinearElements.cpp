// Walls, lines and polylines in the project file.

#include "ElementCodecs.hpp"

#include "Model/ElementDefaults.hpp"
#include "Model/ElementRules.hpp"

namespace ProjectFile {

namespace {

// {"type":"wall","begin":[0,0],"end":[4,0],"thickness":0.2,"height":3,"material":"Brick"}
void ReadWall(ObjectReader& members, ReadContext& context, Model::StoredElement& element) {
    API_WallType& wall = element.record.wall;
    // Fills the wall's structure type, building material and composite together, from the same
    // members that WriteStructure writes.
    ReadStructure(members, context.project, wall.modelElemStructureType, wall.buildingMaterial,
                  wall.composite);
    wall.begC = members.Required("begin").Point();
    wall.endC = members.Required("end").Point();
    // One number sets both thickness fields; WriteWall writes back only wall.thickness.
    wall.thickness = wall.thickness1 = members.Required("thickness").Number();
    // When left out, the height already in the record stays. WriteWall writes it regardless, so a
    // dump does not lean on that default.
    if (auto height = members.Optional("height"))
        wall.height = height->Number();
}

void WriteWall(Writer& writer, const Model::Project& project, const Model::StoredElement& element) {
    const API_WallType& wall = element.record.wall;
    Key(writer, "begin");
    Point(writer, wall.begC);
    Key(writer, "end");
    Point(writer, wall.endC);
    Key(writer, "thickness");
    Number(writer, wall.thickness);
    Key(writer, "height");
    Number(writer, wall.height);
    // The last argument comes from the project's default record for this element type, not from
    // this wall.
    WriteStructure(writer, project, wall.modelElemStructureType, wall.buildingMaterial, wall.composite,
                   Model::DefaultRecord(project, element.Head().type).wall.buildingMaterial);
}

// {"type":"line","begin":[0,0],"end":[1,0]}
void ReadLine(ObjectReader& members, ReadContext&, Model::StoredElement& element) {
    // Both ends are required, and the record has no other member read here.
    element.record.line.begC = members.Required("begin").Point();
    element.record.line.endC = members.Required("end").Point();
}

void WriteLine(Writer& writer, const Model::Project&, const Model::StoredElement& element) {
    Key(writer, "begin");
    Point(writer, element.record.line.begC);
    Key(writer, "end");
    Point(writer, element.record.line.endC);
}

// {"type":"polyline","points":[[0,0],[1,0],[1,1]]}
void ReadPolyline(ObjectReader& members, ReadContext&, Model::StoredElement& element) {
    // The points become the one contour in the list handed to SetPolygon.
    Model::SetPolygon(element, {members.Required("points").Points(false)}, false);
}

void WritePolyline(Writer& writer, const Model::Project&, const Model::StoredElement& element) {
    auto contours = element.memo.Contours();
    Key(writer, "points");
    // Only the first contour is written, matching the single one ReadPolyline sets. The test for
    // none keeps front() off an empty list and gives "points" an empty array instead.
    Points(writer, contours.empty() ? std::vector<API_Coord>() : contours.front());
}

// The chain stops at the first registration that returns false, leaving the later types without a
// codec.
const bool registered = RegisterElementCodec({API_WallID, ReadWall, WriteWall}) &&
                        RegisterElementCodec({API_LineID, ReadLine, WriteLine}) &&
                        RegisterElementCodec({API_PolyLineID, ReadPolyline, WritePolyline});

} // namespace

} // namespace ProjectFile
