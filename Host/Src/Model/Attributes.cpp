/*
 * Holds the attribute tables of a project: it seeds them, finds and adds entries, and checks a
 * record before it is stored. Each type has its own table, where an index is a place counted from
 * 1 and 0 means none. Attributes refer to each other by index, so seeding runs from fills and
 * surfaces to building materials and then to composites. CheckAttribute applies the same rule to
 * callers' records by looking up each reference that is not 0.
 */
#include "Attributes.hpp"

#include <cmath>
#include <cstring>

namespace Model {

namespace {

// The index is not set here, since Add gives it when the attribute gets its place.
StoredAttribute Make(API_AttrTypeID type, const char* name) {
    StoredAttribute attribute;
    attribute.record.header.typeID = type;
    attribute.name = GS::UniString(name, CC_UTF8);
    return attribute;
}

void SetText(GS::UniChar* field, std::size_t capacity, const char* text) {
    GS::UniString value(text, CC_UTF8);
    // The last unit of the field is not written, and no end mark is added, so the field must be
    // zero beforehand. With a capacity of 4, at most 3 units are copied.
    for (UIndex i = 0; i < value.GetLength() && i + 1 < capacity; ++i)
        field[i] = value[i];
}

API_RGBColor Colour(double r, double g, double b) {
    return API_RGBColor{r, g, b};
}

bool Unit(double v) {
    // Both ends count as valid; infinities and NaN do not.
    return std::isfinite(v) && v >= 0.0 && v <= 1.0;
}

bool UnitColour(const API_RGBColor& c) {
    return Unit(c.f_red) && Unit(c.f_green) && Unit(c.f_blue);
}

// Looks only within the capacity, so a full field without a zero is reported and not read past.
bool Terminated(const GS::UniChar* field, std::size_t capacity) {
    for (std::size_t i = 0; i < capacity; ++i)
        if (field[i] == 0)
            return true;
    return false;
}

// Passes the code through so that a check can set its reason and leave in one return. The caller
// may pass null when it does not want the reason.
GSErrCode Refused(std::string* why, GSErrCode code, const std::string& text) {
    if (why != nullptr)
        *why = text;
    return code;
}

void AddSeededLayers(Attributes& a) {
    for (const char* name : {"Base Layer", "Structure", "Interior"}) {
        StoredAttribute layer = Make(API_LayerID, name);
        layer.record.layer.conClassId = 1;
        a.Add(layer);
    }
}

void AddSeededFills(Attributes& a) {
    // The order fixes the indexes: in a fresh table "Empty Fill" gets 1 and "Solid Fill" gets 4.
    const std::pair<const char*, API_FillSubtype> fills[] = {
        {"Empty Fill", APIFill_Empty},
        {"Diagonal Hatch", APIFill_Vector},
        {"Brick Pattern", APIFill_Symbol},
        {"Solid Fill", APIFill_Solid},
    };
    for (const auto& [name, kind] : fills) {
        StoredAttribute fill = Make(API_FilltypeID, name);
        fill.record.filltype.subType = kind;
        fill.record.filltype.forDraft = fill.record.filltype.forCut = fill.record.filltype.forCover = true;
        // Only the vector and symbol kinds get a spacing, and only the vector kind gets an angle
        // other than zero.
        if (kind == APIFill_Vector || kind == APIFill_Symbol) {
            fill.record.filltype.hXSpac = fill.record.filltype.hYSpac = 0.1;
            fill.record.filltype.hAngle = kind == APIFill_Vector ? 0.785398 : 0.0;
        }
        a.Add(fill);
    }
}

void AddSeededSurfaces(Attributes& a) {
    struct Seed {
        const char* name;
        API_RGBColor colour;
        const char* texture;
        API_MaterTypeID kind;
    };
    const Seed surfaces[] = {
        {"White", Colour(1.0, 1.0, 1.0), "Plaster.jpg", APIMater_MatteID},
        {"Gray", Colour(0.5, 0.5, 0.5), "", APIMater_MatteID},
        {"Oak", Colour(0.6, 0.45, 0.3), "Oak.jpg", APIMater_GeneralID},
        {"Glass", Colour(0.8, 0.9, 0.95), "", APIMater_GlassID},
        {"Brick Red", Colour(0.65, 0.3, 0.2), "", APIMater_MatteID},
    };
    for (const Seed& seed : surfaces) {
        StoredAttribute surface = Make(API_MaterialID, seed.name);
        API_MaterialType& m = surface.record.material;
        m.mtype = seed.kind;
        m.shading = 1;
        m.ambientPc = m.diffusePc = 50;
        m.transpPc = seed.kind == APIMater_GlassID ? 70 : 0;
        m.surfaceRGB = seed.colour;
        SetText(m.texture.texName, API_UniLongNameLen, seed.texture);
        // The texture gets a size only when the seed names one.
        if (*seed.texture != '\0')
            m.texture.xSize = m.texture.ySize = 1.0;
        a.Add(surface);
    }
}

void AddSeededBuildingMaterials(Attributes& a) {
    struct Seed {
        const char* name;
        const char* fill;
        const char* surface;
        short priority;
        double conductivity;
        double density;
    };
    const Seed materials[] = {
        {"Concrete", "Diagonal Hatch", "Gray", 800, 2.3, 2400.0},
        {"Brick", "Brick Pattern", "Brick Red", 600, 0.8, 1800.0},
        {"Timber", "Diagonal Hatch", "Oak", 400, 0.13, 500.0},
        {"Insulation", "Empty Fill", "White", 100, 0.04, 30.0},
    };
    for (const Seed& seed : materials) {
        StoredAttribute material = Make(API_BuildingMaterialID, seed.name);
        API_BuildingMaterialType& b = material.record.buildingMaterial;
        b.connPriority = seed.priority;
        // The lookup works by name, so the fills and surfaces must be in their tables already.
        // "Concrete" gets fill 2 for "Diagonal Hatch" and surface 2 for "Gray". A misspelt name
        // would give 0, which means no reference, and would raise no error here.
        b.cutFill = a.IndexOf(API_FilltypeID, GS::UniString(seed.fill));
        b.cutFillPen = 1;
        b.cutSurface = a.IndexOf(API_MaterialID, GS::UniString(seed.surface));
        b.thermalConductivity = seed.conductivity;
        b.density = seed.density;
        b.showUncutLines = true;
        b.participatesInCollisionDetection = true;
        a.Add(material);
    }
}

void AddSeededComposites(Attributes& a) {
    struct Skin {
        const char* material;
        double thickness;
        short flags;
    };
    struct Seed {
        const char* name;
        short use;
        std::vector<Skin> skins;
    };
    const Seed composites[] = {
        {"Cavity Wall",
         APICWall_ForWall,
         {{"Brick", 0.1, APICWallComp_Finish},
          {"Insulation", 0.05, 0},
          {"Concrete", 0.1, APICWallComp_Core}}},
        {"Floor Slab",
         APICWall_ForSlab | APICWall_ForRoof,
         {{"Concrete", 0.2, APICWallComp_Core}, {"Timber", 0.03, APICWallComp_Finish}}},
    };
    for (const Seed& seed : composites) {
        StoredAttribute composite = Make(API_CompWallID, seed.name);
        composite.record.compWall.useFlags = seed.use;
        for (const Skin& skin : seed.skins) {
            API_CWallComponent c{};
            // Building materials must be seeded before this. The skins of "Cavity Wall" get the
            // indexes 2, 4 and 1, in the order in which they are listed.
            c.buildingMaterial = a.IndexOf(API_BuildingMaterialID, GS::UniString(skin.material));
            c.framePen = 1;
            c.flagBits = skin.flags;
            c.fillThick = skin.thickness;
            composite.skins.push_back(c);
        }
        // The totals must be set before Add, which stores a copy. "Cavity Wall" gets 0.1 + 0.05 +
        // 0.1 = 0.25 and 3 skins.
        CompleteComposite(composite);
        a.Add(composite);
    }
}

void AddSeededZoneCategories(Attributes& a) {
    struct Seed {
        const char* name;
        const char* code;
        API_RGBColor colour;
    };
    const Seed categories[] = {
        {"Other", "OTH", Colour(0.85, 0.85, 0.85)}, {"LIVING_ROOM", "LIV", Colour(1.0, 0.9, 0.6)},
        {"Bedroom", "BED", Colour(0.7, 0.85, 1.0)}, {"Kitchen", "KIT", Colour(1.0, 0.75, 0.6)},
        {"Bathroom", "BAT", Colour(0.6, 0.9, 0.9)}, {"Circulation", "CIR", Colour(0.9, 0.9, 0.7)},
    };
    for (const Seed& seed : categories) {
        StoredAttribute category = Make(API_ZoneCatID, seed.name);
        SetText(category.record.zoneCat.catCode, API_UniLongNameLen, seed.code);
        category.record.zoneCat.rgb = seed.colour;
        a.Add(category);
    }
}

GSErrCode CheckReference(const Attributes& attributes, API_AttrTypeID type, API_AttributeIndex index,
                         const char* what, std::string* why) {
    // Index 0 stands for no reference and passes. A deleted attribute fails like one that never
    // existed, since Find gives null for both.
    if (index != 0 && attributes.Find(type, index) == nullptr)
        return Refused(why, APIERR_BADINDEX,
                       std::string(what) + " " + std::to_string(index) + " does not exist");
    return NoError;
}

} // namespace

bool StoredAttribute::operator==(const StoredAttribute& other) const {
    // Records are compared byte for byte, so two that differ in any byte are unequal, whether or
    // not that byte matters for their type. The name is compared apart, as text.
    if (name != other.name || skins.size() != other.skins.size() ||
        std::memcmp(&record, &other.record, sizeof record) != 0)
        return false;
    // With no skins, data() may be null, which memcmp must not be given, so the empty case is
    // settled first.
    return skins.empty() ||
           std::memcmp(skins.data(), other.skins.data(), skins.size() * sizeof(API_CWallComponent)) == 0;
}

Attributes Attributes::Seeded() {
    Attributes a;
    // Naming the key creates an empty table for each type, so the const Table finds one even
    // before anything is added.
    for (API_AttrTypeID type : Types())
        a.tables[type];
    AddSeededLayers(a);
    AddSeededFills(a);
    AddSeededSurfaces(a);
    // Each of these two steps looks up indexes made by the steps before it, so they cannot move
    // ahead of them.
    AddSeededBuildingMaterials(a);
    AddSeededComposites(a);
    AddSeededZoneCategories(a);
    return a;
}

const std::vector<API_AttrTypeID>& Attributes::Types() {
    static const std::vector<API_AttrTypeID> types = {
        API_LayerID, API_FilltypeID, API_MaterialID, API_BuildingMaterialID, API_CompWallID, API_ZoneCatID};
    return types;
}

bool Attributes::Holds(API_AttrTypeID type) {
    // AttributeTypeName decides which types are held. A new type needs a case there and an entry
    // in Types, or Seeded makes no table for it.
    return !AttributeTypeName(type).empty();
}

const AttributeTable* Attributes::Table(API_AttrTypeID type) const {
    auto it = tables.find(type);
    return it == tables.end() ? nullptr : &it->second;
}

AttributeTable* Attributes::Table(API_AttrTypeID type) {
    // The bracket operator creates a missing table, so the type is checked first to keep
    // unsupported types out of the map.
    return Holds(type) ? &tables[type] : nullptr;
}

const StoredAttribute* Attributes::Find(API_AttrTypeID type, API_AttributeIndex index) const {
    const AttributeTable* table = Table(type);
    // The test for values below 1 comes before the cast, which would turn a negative index into a
    // large unsigned one.
    if (table == nullptr || index < 1 || static_cast<UInt32>(index) > table->Count())
        return nullptr;
    // Index 3 is place 2 of the vector. A place can be empty, and then the answer is null although
    // the index is in range.
    const auto& place = table->places[static_cast<std::size_t>(index - 1)];
    return place ? &*place : nullptr;
}

StoredAttribute* Attributes::Find(API_AttrTypeID type, API_AttributeIndex index) {
    // The cast to const picks the other overload; without it this one would call itself without
    // end. Dropping const again is sound because this object is not const.
    return const_cast<StoredAttribute*>(static_cast<const Attributes&>(*this).Find(type, index));
}

API_AttributeIndex Attributes::IndexOf(API_AttrTypeID type, const GS::UniString& name) const {
    const AttributeTable* table = Table(type);
    if (table == nullptr)
        return 0;
    // Empty places are skipped, so the name of a deleted attribute does not count as used. The
    // first match wins.
    for (std::size_t i = 0; i < table->places.size(); ++i)
        if (table->places[i] && table->places[i]->name == name)
            return static_cast<API_AttributeIndex>(i + 1);
    return 0;
}

API_AttributeIndex Attributes::Add(StoredAttribute attribute) {
    AttributeTable& table = tables[attribute.Type()];
    // New attributes go at the end and empty places are not filled again, so an old index does not
    // come to mean another attribute. With 3 places, the next index is 4, even if place 2 is
    // empty.
    auto index = static_cast<API_AttributeIndex>(table.places.size() + 1);
    attribute.record.header.index = index;
    table.places.emplace_back(std::move(attribute));
    return index;
}

std::string AttributeTypeName(API_AttrTypeID type) {
    switch (type) {
    case API_LayerID:
        return "layer";
    case API_FilltypeID:
        return "fill";
    case API_MaterialID:
        return "surface";
    case API_BuildingMaterialID:
        return "buildingMaterial";
    case API_CompWallID:
        return "composite";
    case API_ZoneCatID:
        return "zoneCategory";
    // The empty text is also the sign that a type is not held, and Holds relies on it.
    default:
        return std::string();
    }
}

void CompleteComposite(StoredAttribute& attribute) {
    // Both totals are derived from the skins alone, so this must run again whenever the skins
    // change.
    double total = 0.0;
    for (const API_CWallComponent& skin : attribute.skins)
        total += skin.fillThick;
    attribute.record.compWall.totalThick = total;
    attribute.record.compWall.nComps = static_cast<short>(attribute.skins.size());
}

// Checks the type first, then the name, then what the type itself needs, and stops at the first
// refusal. It changes nothing in the attribute or the tables. Whether the name is already used is
// left to the caller.
GSErrCode CheckAttribute(const Attributes& attributes, const StoredAttribute& attribute, std::string* why) {
    if (!Attributes::Holds(attribute.Type()))
        return Refused(why, APIERR_NOTSUPPORTED, "attributes of this type are not kept");
    if (attribute.name.IsEmpty())
        return Refused(why, APIERR_BADPARS, "an attribute needs a name");
    const API_Attribute& r = attribute.record;
    switch (attribute.Type()) {
    case API_FilltypeID:
        // This is a range test, so it holds only while the two constants are the lowest and
        // highest fill kinds.
        if (r.filltype.subType < APIFill_Vector || r.filltype.subType > APIFill_Image)
            return Refused(why, APIERR_BADPARS, "unknown fill kind " + std::to_string(r.filltype.subType));
        break;
    case API_MaterialID:
        if (!UnitColour(r.material.surfaceRGB))
            return Refused(why, APIERR_BADPARS, "a surface colour goes from 0 to 1");
        // The text is a fixed field filled by the caller, and later readers need its end mark.
        if (!Terminated(r.material.texture.texName, API_UniLongNameLen))
            return Refused(why, APIERR_BADPARS, "the texture name has no end");
        break;
    case API_BuildingMaterialID: {
        const API_BuildingMaterialType& b = r.buildingMaterial;
        for (double v :
             {b.thermalConductivity, b.density, b.heatCapacity, b.embodiedEnergy, b.embodiedCarbon})
            if (!std::isfinite(v))
                return Refused(why, APIERR_BADPARS, "a building material's values must be finite");
        // The reference is looked up in the tables as they stand, so the fill must be added before
        // the material that uses it.
        if (GSErrCode err = CheckReference(attributes, API_FilltypeID, b.cutFill, "the cut fill", why))
            return err;
        if (GSErrCode err = CheckReference(attributes, API_MaterialID, b.cutSurface, "the surface", why))
            return err;
        break;
    }
    case API_CompWallID:
        if (attribute.skins.empty())
            return Refused(why, APIERR_BADPARS, "a composite needs one skin at least");
        for (const API_CWallComponent& skin : attribute.skins) {
            // A thickness of zero is refused as well as a negative one, and an infinite one would
            // spoil the total.
            if (!std::isfinite(skin.fillThick) || !(skin.fillThick > 0.0))
                return Refused(why, APIERR_BADPARS, "a skin's thickness must be positive");
            // One bad skin refuses the whole composite, and the reason names the index that was
            // not found.
            if (GSErrCode err = CheckReference(attributes, API_BuildingMaterialID, skin.buildingMaterial,
                                               "the skin's building material", why))
                return err;
        }
        break;
    case API_ZoneCatID:
        if (!UnitColour(r.zoneCat.rgb))
            return Refused(why, APIERR_BADPARS, "a zone category's colour goes from 0 to 1");
        if (!Terminated(r.zoneCat.catCode, API_UniLongNameLen))
            return Refused(why, APIERR_BADPARS, "the category code has no end");
        break;
    // Layers get here, having no rules beyond the type and the name.
    default:
        break;
    }
    return NoError;
}

} // namespace Model
