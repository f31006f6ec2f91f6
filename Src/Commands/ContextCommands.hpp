#pragma once

#include "Commands/MeshData.hpp"

#include "ACAPinc.h"
#include "JavascriptEngine.hpp"

// The 3D context of the selected elements for the page: meshes in groups, with a hash.
namespace JSCommands {

class ContextCommands {
public:
    // getContext: a JSON text, the context document or an error in the reply's shape.
    static GS::Ref<JS::Base> GetContext(GS::Ref<JS::Base> argument);

    // Appends one mesh per 3D body of the element; false (with the error text) when none came.
    static bool ExtractModelMeshes(const API_Guid& element, GS::Array<MeshData>& meshes,
                                   GS::UniString& error);
    // Appends the morph's mesh when it has a face; faces that cannot be triangulated are left out.
    static bool ExtractMorphMesh(const API_Guid& morph, GS::Array<MeshData>& meshes, GS::UniString& error);
    // "#rrggbb" of the element's first body's material; "#AAAAAA" without one.
    static GS::UniString GetElementColorHex(const API_Guid& element);

    static GS::UniString MeshToJSON(const MeshData& mesh);
    static GS::UniString BuildGroupJSON(const GS::UniString& name, const GS::UniString& color,
                                        const GS::UniString& items, bool withBlockDefinitions,
                                        bool withBlockInstances);
    // The CRC-32 of zlib and PKZIP.
    static UInt32 Crc32(const unsigned char* data, UInt32 length);
};

} // namespace JSCommands
