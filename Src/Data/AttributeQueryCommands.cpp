#include "Data/AttributeQueryCommands.hpp"

#include "Bridge/JSCommandWrapper.hpp"
#include "Core/HostRecords.hpp"
#include "Core/Logger.hpp"
#include "Data/JsonText.hpp"

#include "ACAPinc.h"
#include "Location.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

namespace JSCommands {

namespace {

const GS::UniString kTag("AttributeQueryCommands");

GS::UniString Integer(Int64 value) {
    return GS::UniString::Printf("%lld", static_cast<long long>(value));
}

void AppendName(GS::UniString& text, const char* member, const GS::UniString& name) {
    text += "\"";
    text += member;
    text += "\":\"";
    text += JSCommandWrapper::EscapeJsonString(name);
    text += "\"";
}

void AppendMember(GS::UniString& text, const char* member, const GS::UniString& value) {
    text += ",\"";
    text += member;
    text += "\":";
    text += value;
}

// The attribute of the type and index with its name; false when it cannot be read.
bool ReadAttribute(API_AttrTypeID type, UInt32 index, API_Attribute& attribute, GS::UniString& name) {
    attribute = API_Attribute();
    attribute.header.typeID = type;
    attribute.header.index = static_cast<API_AttributeIndex>(index);
    attribute.header.uniStringNamePtr = &name;
    const GSErrCode err = ACAPI_Attribute_Get(&attribute);
    attribute.header.uniStringNamePtr = nullptr;
    return err == NoError;
}

// The count of the type's table; 0 when it cannot be read.
UInt32 AttributeCount(API_AttrTypeID type) {
    UInt32 count = 0;
    if (ACAPI_Attribute_GetNum(type, count) != NoError)
        return 0;
    return count;
}

// The sum of the composite's skins in metres; 0 when they cannot be read.
double CompositeThickness(API_AttributeIndex index) {
    auto defs = ClearedRecord<API_AttributeDefExt>();
    const GSErrCode err = ACAPI_Attribute_GetDefExt(API_CompWallID, index, &defs);
    double total = 0.0;
    if (err == NoError && defs.cwall_compItems != nullptr) {
        const Int32 skins = BMGetHandleSize(reinterpret_cast<GSHandle>(defs.cwall_compItems)) /
                            static_cast<Int32>(sizeof(API_CWallComponent));
        for (Int32 i = 0; i < skins; ++i)
            total += (*defs.cwall_compItems)[i].fillThick;
    }
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    return total;
}

// One element per readable attribute of the type: its name and index, then what `fields` adds.
// Returns the host's count, the places of deleted attributes included.
UInt32 AppendAttributes(GS::UniString& text, API_AttrTypeID type,
                        const std::function<void(GS::UniString&, const API_Attribute&)>& fields) {
    const UInt32 count = AttributeCount(type);
    bool first = true;
    for (UInt32 i = 1; i <= count; ++i) {
        auto attribute = ClearedRecord<API_Attribute>();
        GS::UniString name;
        if (!ReadAttribute(type, i, attribute, name))
            continue;
        text += first ? "{" : ",{";
        first = false;
        AppendName(text, "name", name);
        AppendMember(text, "index", Integer(i));
        if (fields)
            fields(text, attribute);
        text += "}";
    }
    return count;
}

UInt32 AppendComposites(GS::UniString& text) {
    return AppendAttributes(text, API_CompWallID, [](GS::UniString& element, const API_Attribute& attribute) {
        const double thicknessMm = CompositeThickness(attribute.header.index) * 1000.0;
        const short flags = attribute.compWall.useFlags;
        AppendMember(element, "totalThickness", JsonText::FixedNumber(thicknessMm, 1));
        AppendMember(element, "forWall", Integer((flags & APICWall_ForWall) != 0 ? 1 : 0));
        AppendMember(element, "forSlab", Integer((flags & APICWall_ForSlab) != 0 ? 1 : 0));
        AppendMember(element, "forRoof", Integer((flags & APICWall_ForRoof) != 0 ? 1 : 0));
        AppendMember(element, "forShell", Integer((flags & APICWall_ForShell) != 0 ? 1 : 0));
    });
}

// A UTF-16 field's text up to its terminator or its end.
GS::UniString FieldText(const GS::UniChar* field, USize capacity) {
    USize length = 0;
    while (length < capacity && field[length] != 0)
        ++length;
    return GS::UniString(field, length);
}

// Reads the part of the index into a zeroed record; the location the host hands out is deleted.
bool ReadLibraryPart(Int32 index, API_LibPart& part) {
    std::memset(&part, 0, sizeof part);
    part.index = index;
    const GSErrCode err = ACAPI_LibraryPart_Get(&part);
    delete part.location;
    part.location = nullptr;
    return err == NoError;
}

// The family of the project's default door, or else of the first door part found.
bool FindReferenceParent(char (&parent)[API_UnIDLen]) {
    auto door = ClearedRecord<API_Element>();
    door.header.type = API_ElemType{API_DoorID, 0};
    auto part = ClearedRecord<API_LibPart>();
    if (ACAPI_Element_GetDefaults(&door, nullptr) == NoError && door.door.openingBase.libInd != 0 &&
        ReadLibraryPart(door.door.openingBase.libInd, part)) {
        std::memcpy(parent, part.parentUnID, API_UnIDLen);
        return true;
    }
    auto search = ClearedRecord<API_LibPart>();
    std::memset(&search, 0, sizeof search);
    search.typeID = APILib_DoorID;
    const GSErrCode err = ACAPI_LibraryPart_Search(&search, false, true);
    delete search.location;
    if (err == NoError && search.index != 0 && ReadLibraryPart(search.index, part)) {
        std::memcpy(parent, part.parentUnID, API_UnIDLen);
        return true;
    }
    return false;
}

// The width of a door of the part, in metres; 0 when the door defaults cannot be read.
double DoorWidth(Int32 libraryIndex) {
    auto door = ClearedRecord<API_Element>();
    door.header.type = API_ElemType{API_DoorID, 0};
    door.door.openingBase.libInd = libraryIndex;
    if (ACAPI_Element_GetDefaults(&door, nullptr) != NoError)
        return 0.0;
    return door.door.openingBase.width;
}

UInt32 AppendDoorParts(GS::UniString& text) {
    char reference[API_UnIDLen];
    if (!FindReferenceParent(reference))
        return 0;
    // An all-zero parent is no family: it would take in every part without one (chairs, lamps).
    const bool noFamily = std::all_of(reference, reference + API_UnIDLen, [](char c) { return c == 0; });
    Int32 count = 0;
    if (ACAPI_LibraryPart_GetNum(&count) != NoError)
        count = 0;
    UInt32 listed = 0;
    for (Int32 i = 1; i <= count; ++i) {
        auto part = ClearedRecord<API_LibPart>();
        if (!ReadLibraryPart(i, part) || !part.isPlaceable)
            continue;
        if (noFamily ? part.typeID != APILib_DoorID : std::memcmp(part.parentUnID, reference, API_UnIDLen) != 0)
            continue;
        const double widthMm = DoorWidth(i) * 1000.0;
        text += listed == 0 ? "{" : ",{";
        AppendName(text, "name", FieldText(part.docu_UName, API_UniLongNameLen));
        AppendMember(text, "libInd", Integer(i));
        AppendMember(text, "width", JsonText::FixedNumber(widthMm, 0));
        text += "}";
        ++listed;
    }
    return listed;
}

} // namespace

GS::Ref<JS::Base> AttributeQueryCommands::GetAvailableElementTypes(GS::Ref<JS::Base>) {
    GS::UniString text("{\"composites\":[");
    const UInt32 composites = AppendComposites(text);
    text += "],\"buildingMaterials\":[";
    const UInt32 materials = AppendAttributes(text, API_BuildingMaterialID, {});
    text += "],\"doorLibraryParts\":[";
    const UInt32 doors = AppendDoorParts(text);
    text += "]}";
    Logger::Info(
        kTag, GS::UniString::Printf("Returned available element types (%u composites, %u building materials, "
                                    "%u door library parts)",
                                    composites, materials, doors));
    return GS::Ref<JS::Base>(new JS::Value(text));
}

} // namespace JSCommands
