/*
 * Translates between element types and their names with one table searched in both directions, so
 * a name that is read is also the name written. Having a name does not mean that the model keeps
 * the type: "column" is found here, but IsKnownType refuses it.
 */
#include "ElementTypeNames.hpp"

#include <utility>

namespace Model {

namespace {

const std::pair<const char*, API_ElemTypeID> kTypes[] = {
    {"wall", API_WallID},     {"column", API_ColumnID}, {"beam", API_BeamID},
    {"window", API_WindowID}, {"door", API_DoorID},     {"object", API_ObjectID},
    {"slab", API_SlabID},     {"roof", API_RoofID},     {"mesh", API_MeshID},
    {"zone", API_ZoneID},     {"line", API_LineID},     {"polyline", API_PolyLineID},
    {"morph", API_MorphID},   {"label", API_LabelID},   {"hotlink", API_HotlinkID},
};

} // namespace

bool TypeByName(const std::string& name, API_ElemTypeID* type) {
    for (const auto& [text, id] : kTypes)
        if (name == text) {
            *type = id;
            return true;
        }
    // An unknown name leaves *type untouched.
    return false;
}

std::string TypeName(API_ElemTypeID type) {
    for (const auto& [text, id] : kTypes)
        if (id == type)
            return text;
    return "type " + std::to_string(static_cast<int>(type));
}

} // namespace Model
