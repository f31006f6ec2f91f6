#pragma once

#include "Commands/MeshData.hpp"

#include "ACAPinc.h"

// Reading a morph's mesh body into a triangle mesh in millimetres: the part both mesh exports
// share.
namespace JSCommands::MorphMeshReader {

struct Result {
    bool read = false;   // the morph, its memo and its body could be read (else `error` says why)
    int faces = 0;       // polygons that are faces (an outer contour of three corners at least)
    int failedFaces = 0; // faces that could not be triangulated
    int nonFiniteFaces = 0; // faces left out for a vertex that is not a finite number
};

// Reads the morph into `mesh`: each face triangulated with its holes (`tag` for the face
// routines' lines), vertices that are not finite left out with the faces that use them. The
// mesh is not oriented.
Result Read(const API_Guid& morph, MeshData& mesh, GS::UniString& error, const GS::UniString& tag);

} // namespace JSCommands::MorphMeshReader
