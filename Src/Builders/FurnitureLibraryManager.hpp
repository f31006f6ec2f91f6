#pragma once

#include "Data/PlanRecords.hpp"

#include "ACAPinc.h"
#include "Location.hpp"

namespace Tavro::Builders {

// Makes one library part per furniture template (a 2D symbol of its shapes, sized by A and B) in
// the folder "Tavro Furniture" of the embedded library, and provides the add-on's own fallback
// object "Tavro Furniture.gsm". Both answers are kept until the next project change. A library
// index of 0 means no part.
class FurnitureLibraryManager {
public:
    // The template's part, made on its first request; a failure (0) is kept as well.
    static Int32 GetLibraryIndexForTemplate(const FurnitureTemplate& furnitureTemplate);
    // "Tavro Furniture.gsm" copied into the embedded library, once; 0 when not available.
    static Int32 GetFallbackLibraryIndex();

    // The extent in x and y (millimetres) of the shapes' finite points; 100 in an empty direction.
    static void ComputeTemplateSize(const GS::Array<FurnitureShape>& shapes, double& width, double& depth);
    // The points of a Bezier shape: a quadratic (3 control points) or cubic (4) curve in 9
    // samples; a shape of points all within 0.1 of the first is that point; others as given.
    static void TessellateShape(const GS::Array<TavroPoint3D>& points, GS::Array<TavroPoint3D>& result);

    // Saves the template's part under its safe name (distinct per template id, see
    // FurniturePartNames); its library index, 0 with a warning on any failure.
    static Int32 CreateLibraryPartForTemplate(const FurnitureTemplate& furnitureTemplate);
    // Copies "gsm/Tavro Furniture.gsm" beside the add-on into the embedded library; its index or 0.
    static Int32 LoadFallbackFurniture();
    // The embedded library's copy and lookup, without log lines: the host's code; the index or 0.
    static GSErrCode CopyIntoEmbeddedLibrary(const IO::Location& file);
    static Int32 FindLibraryIndexByName(const GS::UniString& name);
    // Forgets both answers and the names given to template ids.
    static void InvalidateCache();
};

} // namespace Tavro::Builders
