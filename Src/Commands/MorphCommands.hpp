#pragma once

#include "Commands/MeshData.hpp"

#include "ACAPinc.h"
#include "JavascriptEngine.hpp"

// The building masses (the selected morphs) for the page, and the face routines both mesh
// exports share.
namespace JSCommands {

class MorphCommands {
public:
    // getBuildingMassAsJson: {version: 1, type: "array<mesh>", value: [mesh, ...]} or
    // {success: 0, error: text}.
    static GS::Ref<JS::Base> GetBuildingMassAsJson(GS::Ref<JS::Base> argument);

    // The morph as one triangle mesh; false (with the error text) when it cannot be read or a
    // face cannot be triangulated.
    static bool ExtractMorphMesh(const API_Guid& morph, MeshData& mesh, GS::UniString& error);

    // The unit normal of the face by Newell's method; false when there is none (fewer than three
    // corners, a corner that is no vertex of the mesh, or no area).
    static bool ComputeNewellNormal(const GS::Array<int>& face, const MeshData& mesh, double& nx, double& ny,
                                    double& nz);
    // Appends the face's triangles, each wound like the face; false (logged under `tag` and
    // written to the report window) when the face cannot be triangulated.
    static bool TriangulateFace(const GS::Array<int>& face, MeshData& mesh, UInt32 faceNumber,
                                const GS::UniString& tag);
    // The same for a face with holes, each hole a ring of vertex indices.
    static bool TriangulateFace(const GS::Array<int>& face, const GS::Array<GS::Array<int>>& holes,
                                MeshData& mesh, UInt32 faceNumber, const GS::UniString& tag);
    // Turns the mesh outward: first each connected body is wound one way through its shared
    // edges, then every triangle of a body whose signed volume is negative (beyond rounding, so a
    // flat body stays as it is) is turned.
    static void OrientTrianglesOutward(MeshData& mesh);
};

} // namespace JSCommands
