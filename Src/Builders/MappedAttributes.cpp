#include "Builders/MappedAttributes.hpp"

#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"

#include <limits>
#include <set>
#include <string>

namespace Tavro::Builders {

namespace {

const GS::UniString kTag("MappedAttributes");

// The mappings warned about in this import: one WARNING for each, not one for each element.
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}

void WarnUnusable(const GS::UniString& mapping, const char* what, UInt32 index, const char* instead) {
    const std::string key =
        std::string(mapping.ToCStr(0, MaxUSize, CC_UTF8).Get()) + "#" + std::to_string(index);
    if (!Warned().insert(key).second)
        return;
    Logger::Warning(kTag,
                    GS::UniString::Printf("BIM mapping '%T' names no %s at index %u - using %s",
                                          mapping.ToPrintf(), what, static_cast<unsigned>(index), instead));
}

bool FitsIndex(UInt32 index) {
    return index >= 1 && index <= static_cast<UInt32>(std::numeric_limits<Int32>::max());
}

} // namespace

void MappedAttributes::BeginImport() {
    Warned().clear();
}

bool MappedAttributes::IsUsable(const GS::UniString& mapping, UInt32 index, bool isComposite) {
    auto attribute = ClearedRecord<API_Attribute>();
    attribute.header.typeID = isComposite ? API_CompWallID : API_BuildingMaterialID;
    attribute.header.index = static_cast<API_AttributeIndex>(index);
    if (FitsIndex(index) && ACAPI_Attribute_Get(&attribute) == NoError)
        return true;
    WarnUnusable(mapping, isComposite ? "composite" : "building material", index, "the Tavro material");
    return false;
}

bool MappedAttributes::IsUsableDoorPart(const GS::UniString& mapping, UInt32 libraryPartIndex) {
    auto part = ClearedRecord<API_LibPart>();
    part.index = static_cast<Int32>(libraryPartIndex);
    const bool read = FitsIndex(libraryPartIndex) && ACAPI_LibraryPart_Get(&part) == NoError;
    delete part.location; // a location the host fills is the caller's
    if (read && part.typeID == APILib_DoorID && part.isPlaceable && !part.missingDef)
        return true;
    WarnUnusable(mapping, "placeable door part", libraryPartIndex, "the door part chain");
    return false;
}

} // namespace Tavro::Builders
