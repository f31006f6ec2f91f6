#pragma once

#include "RecordCheck.hpp"
#include "ACAPinc.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Model {

// One attribute as the host keeps it: its record (the header's index and type set, its name
// fields clear), its name, and a composite's skins.
struct StoredAttribute {
    API_Attribute record = ZeroedRecord<API_Attribute>();
    GS::UniString name;
    std::vector<API_CWallComponent> skins;

    API_AttrTypeID Type() const { return record.header.typeID; }
    bool operator==(const StoredAttribute& other) const;
};

// The attributes of one type: index = place from 1; a deleted attribute leaves its place empty.
struct AttributeTable {
    std::vector<std::optional<StoredAttribute>> places;

    UInt32 Count() const { return static_cast<UInt32>(places.size()); }
    bool operator==(const AttributeTable& other) const = default;
};

// The attribute tables of a project: layers, fills, surfaces, building materials, composites and
// zone categories. Names are unique per type (compared exactly).
struct Attributes {
    std::map<API_AttrTypeID, AttributeTable> tables;

    // The usual attributes of a new project.
    static Attributes Seeded();
    // The types the tables hold, in the order of the project file.
    static const std::vector<API_AttrTypeID>& Types();
    static bool Holds(API_AttrTypeID type);

    const AttributeTable* Table(API_AttrTypeID type) const;
    AttributeTable* Table(API_AttrTypeID type);
    // The attribute of the index; null when there is none or it was deleted.
    const StoredAttribute* Find(API_AttrTypeID type, API_AttributeIndex index) const;
    StoredAttribute* Find(API_AttrTypeID type, API_AttributeIndex index);
    // The index of the attribute of that name; 0 when there is none.
    API_AttributeIndex IndexOf(API_AttrTypeID type, const GS::UniString& name) const;
    // Appends the attribute to its table and answers its index (set in its record).
    API_AttributeIndex Add(StoredAttribute attribute);
    bool operator==(const Attributes& other) const = default;
};

// The name of a type in the project file and as the key of host-call faults ("layer", "fill",
// "surface", "buildingMaterial", "composite", "zoneCategory"); empty for another type.
std::string AttributeTypeName(API_AttrTypeID type);

// Whether the host takes the attribute as it is: its fields and the attributes it refers to.
// Answers 0 or the refusal's code with the reason in `why`.
GSErrCode CheckAttribute(const Attributes& attributes, const StoredAttribute& attribute, std::string* why);
// The sum of a composite's skins; it also sets the record's skin count.
void CompleteComposite(StoredAttribute& attribute);

} // namespace Model
