// The "attributes" section: the attribute tables by type. A table the file leaves out keeps the
// new project's; a null item is a deleted attribute, which keeps its place. The dump writes the
// tables that differ from a new project's.

#include "ElementCodecs.hpp"

#include "Model/Attributes.hpp"
#include "NamedValues.hpp"

#include <cmath>

namespace ProjectFile {

namespace {

using Model::StoredAttribute;

// Ties one attribute type to its key in the section and to its two converters. ReadTable sets the
// type and name before it calls read, and WriteTable has opened the object and written the name
// before it calls write, so the converters handle only the type's own members.
struct TableCodec {
    API_AttrTypeID type;
    const char* member;
    void (*read)(ObjectReader& members, const Model::Attributes& attributes, StoredAttribute& attribute);
    void (*write)(Writer& writer, const Model::Attributes& attributes, const StoredAttribute& attribute);
};

// Used in both directions: ReadNamed looks a value up by its name and NameOf a name by its value,
// so names and values must both stay unique within the list.
const Named<API_FillSubtype> kFillKinds[] = {
    {"vector", APIFill_Vector},
    {"symbol", APIFill_Symbol},
    {"solid", APIFill_Solid},
    {"empty", APIFill_Empty},
    {"linearGradient", APIFill_LinearGradient},
    {"radialGradient", APIFill_RadialGradient},
    {"image", APIFill_Image},
};

const Named<API_MaterTypeID> kSurfaceKinds[] = {
    {"general", APIMater_GeneralID}, {"simple", APIMater_SimpleID},   {"matte", APIMater_MatteID},
    {"metal", APIMater_MetalID},     {"plastic", APIMater_PlasticID}, {"glass", APIMater_GlassID},
    {"glowing", APIMater_GlowingID}, {"constant", APIMater_ConstID},
};

// These are bit flags, so one composite can carry several; ReadComposite ORs them together and
// WriteComposite tests them one by one.
const Named<short> kUses[] = {{"wall", APICWall_ForWall},
                              {"slab", APICWall_ForSlab},
                              {"roof", APICWall_ForRoof},
                              {"shell", APICWall_ForShell}};

// Turns a name into its value in the given list; what only serves the message, as in: unknown fill
// kind "wood". There is no return after Fail, so this function relies on Fail not returning.
template <typename Enum, std::size_t N>
Enum ReadNamed(const Node& node, const Named<Enum> (&names)[N], const char* what) {
    std::string text = node.Text();
    if (std::optional<Enum> value = ValueNamed(text, names))
        return *value;
    node.Fail("unknown " + std::string(what) + " \"" + text + "\"");
}

double ReadFinite(const Node& node) {
    double value = node.Number();
    if (!std::isfinite(value))
        node.Fail("must be finite");
    return value;
}

API_RGBColor ReadColour(const Node& node) {
    auto items = node.Array();
    if (items.Size() != 3)
        node.Fail("a colour is three numbers from 0 to 1");
    double c[3];
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        c[i] = node.Item(i).Number();
        // The negated test also catches NaN, for which both comparisons are false. The bounds are
        // inclusive: [1.0, 0.0, 0.5] passes, while [255, 0, 0] fails at its first item.
        if (!(c[i] >= 0.0 && c[i] <= 1.0))
            node.Item(i).Fail("a colour is three numbers from 0 to 1");
    }
    return API_RGBColor{c[0], c[1], c[2]};
}

void WriteColour(Writer& writer, const API_RGBColor& c) {
    writer.StartArray();
    Number(writer, c.f_red);
    Number(writer, c.f_green);
    Number(writer, c.f_blue);
    writer.EndArray();
}

void ReadLayer(ObjectReader& members, const Model::Attributes&, StoredAttribute& attribute) {
    API_LayerType& layer = attribute.record.layer;
    // Group 1 is the starting value, kept when the file gives no intersectionGroup; the hidden and
    // locked keys likewise change the record only when present.
    layer.conClassId = 1;
    if (auto group = members.Optional("intersectionGroup"))
        layer.conClassId = group->Integer();
    if (auto hidden = members.Optional("hidden"))
        layer.hidden = hidden->Bool();
    if (auto locked = members.Optional("locked"))
        layer.locked = locked->Bool();
}

void WriteLayer(Writer& writer, const Model::Attributes&, const StoredAttribute& attribute) {
    const API_LayerType& layer = attribute.record.layer;
    Key(writer, "intersectionGroup");
    writer.Int(layer.conClassId);
    Key(writer, "hidden");
    writer.Bool(layer.hidden);
    Key(writer, "locked");
    writer.Bool(layer.locked);
}

void ReadFill(ObjectReader& members, const Model::Attributes&, StoredAttribute& attribute) {
    API_FilltypeType& fill = attribute.record.filltype;
    fill.subType = ReadNamed(members.Required("kind"), kFillKinds, "fill kind");
    // The file has no keys for these three flags, so a fill that is read gets all of them,
    // whatever its kind.
    fill.forDraft = fill.forCut = fill.forCover = true;
}

void WriteFill(Writer& writer, const Model::Attributes&, const StoredAttribute& attribute) {
    Key(writer, "kind");
    Text(writer, NameOf(attribute.record.filltype.subType, kFillKinds));
}

void ReadSurface(ObjectReader& members, const Model::Attributes&, StoredAttribute& attribute) {
    API_MaterialType& surface = attribute.record.material;
    // White must be set before the optional color key is looked at, so that it serves as the
    // fallback and doesn't overwrite a colour from the file.
    surface.surfaceRGB = API_RGBColor{1.0, 1.0, 1.0};
    if (auto kind = members.Optional("kind"))
        surface.mtype = ReadNamed(*kind, kSurfaceKinds, "surface kind");
    if (auto shading = members.Optional("shading"))
        surface.shading = shading->Integer();
    if (auto colour = members.Optional("color"))
        surface.surfaceRGB = ReadColour(*colour);
    if (auto transparency = members.Optional("transparency"))
        surface.transpPc = transparency->Short();
    if (auto texture = members.Optional("texture")) {
        GS::UniString name = texture->UniText();
        // The extra 1 leaves room for the terminating zero in the fixed-size buffer, so the
        // longest name accepted has API_UniLongNameLen - 1 characters. A longer one is refused
        // before SetRecordText gets it.
        if (name.GetLength() + 1 > API_UniLongNameLen)
            texture->Fail("a texture name holds " + std::to_string(API_UniLongNameLen - 1) +
                          " characters at most");
        Model::SetRecordText(surface.texture.texName, API_UniLongNameLen, name);
    }
    if (auto status = members.Optional("textureStatus"))
        surface.texture.status = status->Integer();
}

void WriteSurface(Writer& writer, const Model::Attributes&, const StoredAttribute& attribute) {
    const API_MaterialType& surface = attribute.record.material;
    Key(writer, "kind");
    Text(writer, NameOf(surface.mtype, kSurfaceKinds));
    Key(writer, "shading");
    writer.Int(surface.shading);
    Key(writer, "color");
    WriteColour(writer, surface.surfaceRGB);
    Key(writer, "transparency");
    writer.Int(surface.transpPc);
    Key(writer, "texture");
    Text(writer, Model::RecordText(surface.texture.texName, API_UniLongNameLen));
    Key(writer, "textureStatus");
    writer.Int(surface.texture.status);
}

// The references are resolved by name at once, so the fills and surfaces must already be in
// attributes. The order of kTables sees to this.
void ReadBuildingMaterial(ObjectReader& members, const Model::Attributes& attributes,
                          StoredAttribute& attribute) {
    API_BuildingMaterialType& b = attribute.record.buildingMaterial;
    // Only the cut fill pen gets a starting value here; the background pen and the other optional
    // members keep what the new attribute already holds when their keys are absent.
    b.cutFillPen = 1;
    if (auto fill = members.Optional("cutFill"))
        b.cutFill = ReadAttributeReference(*fill, attributes, API_FilltypeID);
    if (auto surface = members.Optional("surface"))
        b.cutSurface = ReadAttributeReference(*surface, attributes, API_MaterialID);
    if (auto priority = members.Optional("priority"))
        b.connPriority = priority->Short();
    if (auto pen = members.Optional("cutFillPen"))
        b.cutFillPen = pen->Short();
    if (auto pen = members.Optional("cutFillBackgroundPen"))
        b.cutFillBackgroundPen = pen->Short();
    // Pairs each key with the address of its field, so the loop writes straight into the record
    // and these numbers all pass through the same finite check.
    const std::pair<const char*, double*> values[] = {
        {"conductivity", &b.thermalConductivity}, {"density", &b.density},
        {"heatCapacity", &b.heatCapacity},        {"embodiedEnergy", &b.embodiedEnergy},
        {"embodiedCarbon", &b.embodiedCarbon},
    };
    for (const auto& [name, field] : values)
        if (auto value = members.Optional(name))
            *field = ReadFinite(*value);
    if (auto flag = members.Optional("showUncutLines"))
        b.showUncutLines = flag->Bool();
    if (auto flag = members.Optional("collisionDetection"))
        b.participatesInCollisionDetection = flag->Bool();
}

void WriteBuildingMaterial(Writer& writer, const Model::Attributes& attributes,
                           const StoredAttribute& attribute) {
    const API_BuildingMaterialType& b = attribute.record.buildingMaterial;
    Key(writer, "cutFill");
    WriteAttributeReference(writer, attributes, API_FilltypeID, b.cutFill);
    Key(writer, "surface");
    WriteAttributeReference(writer, attributes, API_MaterialID, b.cutSurface);
    Key(writer, "priority");
    writer.Int(b.connPriority);
    Key(writer, "cutFillPen");
    writer.Int(b.cutFillPen);
    Key(writer, "cutFillBackgroundPen");
    writer.Int(b.cutFillBackgroundPen);
    const std::pair<const char*, double> values[] = {
        {"conductivity", b.thermalConductivity}, {"density", b.density},
        {"heatCapacity", b.heatCapacity},        {"embodiedEnergy", b.embodiedEnergy},
        {"embodiedCarbon", b.embodiedCarbon},
    };
    for (const auto& [name, value] : values) {
        Key(writer, name);
        Number(writer, value);
    }
    Key(writer, "showUncutLines");
    writer.Bool(b.showUncutLines);
    Key(writer, "collisionDetection");
    writer.Bool(b.participatesInCollisionDetection);
}

void ReadComposite(ObjectReader& members, const Model::Attributes& attributes, StoredAttribute& attribute) {
    // An absent or empty list adds no flags. Since the flags are ORed in, ["wall", "slab"] sets
    // both bits and a repeated use changes nothing.
    if (auto use = members.Optional("use"))
        for (rapidjson::SizeType i = 0; i < use->Array().Size(); ++i)
            attribute.record.compWall.useFlags |= ReadNamed(use->Item(i), kUses, "use");
    Node skins = members.Required("skins");
    for (rapidjson::SizeType i = 0; i < skins.Array().Size(); ++i) {
        ObjectReader skin(skins.Item(i));
        // Zeroed anew for each skin, so flags from one skin can't carry over into the next.
        API_CWallComponent c{};
        c.buildingMaterial =
            ReadAttributeReference(skin.Required("material"), attributes, API_BuildingMaterialID);
        c.fillThick = skin.Required("thickness").Number();
        c.framePen = 1;
        // The key must be present and true to set the bit; "core": false has the same effect as
        // leaving it out. A skin can be both core and finish, as the bits are set independently.
        if (auto core = skin.Optional("core"); core && core->Bool())
            c.flagBits |= APICWallComp_Core;
        if (auto finish = skin.Optional("finish"); finish && finish->Bool())
            c.flagBits |= APICWallComp_Finish;
        skin.Finish();
        attribute.skins.push_back(c);
    }
    Model::CompleteComposite(attribute);
}

void WriteComposite(Writer& writer, const Model::Attributes& attributes, const StoredAttribute& attribute) {
    Key(writer, "use");
    writer.StartArray();
    // Follows the order of kUses, not that of the input file, so ["roof", "wall"] is dumped as
    // ["wall", "roof"]. Bits with no entry in kUses are not written.
    for (const auto& use : kUses)
        if ((attribute.record.compWall.useFlags & use.value) != 0)
            Text(writer, std::string(use.name));
    writer.EndArray();
    Key(writer, "skins");
    writer.StartArray();
    for (const API_CWallComponent& skin : attribute.skins) {
        writer.StartObject();
        Key(writer, "material");
        WriteAttributeReference(writer, attributes, API_BuildingMaterialID, skin.buildingMaterial);
        Key(writer, "thickness");
        Number(writer, skin.fillThick);
        Key(writer, "core");
        writer.Bool((skin.flagBits & APICWallComp_Core) != 0);
        Key(writer, "finish");
        writer.Bool((skin.flagBits & APICWallComp_Finish) != 0);
        writer.EndObject();
    }
    writer.EndArray();
}

void ReadZoneCategory(ObjectReader& members, const Model::Attributes&, StoredAttribute& attribute) {
    API_ZoneCatType& category = attribute.record.zoneCat;
    // As for surfaces, white holds unless a color key replaces it.
    category.rgb = API_RGBColor{1.0, 1.0, 1.0};
    if (auto code = members.Optional("code")) {
        GS::UniString text = code->UniText();
        if (text.GetLength() + 1 > API_UniLongNameLen)
            code->Fail("a code holds " + std::to_string(API_UniLongNameLen - 1) + " characters at most");
        Model::SetRecordText(category.catCode, API_UniLongNameLen, text);
    }
    if (auto colour = members.Optional("color"))
        category.rgb = ReadColour(*colour);
}

void WriteZoneCategory(Writer& writer, const Model::Attributes&, const StoredAttribute& attribute) {
    Key(writer, "code");
    Text(writer, Model::RecordText(attribute.record.zoneCat.catCode, API_UniLongNameLen));
    Key(writer, "color");
    WriteColour(writer, attribute.record.zoneCat.rgb);
}

// In the order of Model::Attributes::Types(): a table refers only to those before it.
const TableCodec kTables[] = {
    {API_LayerID, "layers", ReadLayer, WriteLayer},
    {API_FilltypeID, "fills", ReadFill, WriteFill},
    {API_MaterialID, "surfaces", ReadSurface, WriteSurface},
    {API_BuildingMaterialID, "buildingMaterials", ReadBuildingMaterial, WriteBuildingMaterial},
    {API_CompWallID, "composites", ReadComposite, WriteComposite},
    {API_ZoneCatID, "zoneCategories", ReadZoneCategory, WriteZoneCategory},
};

// Builds one table item by item. The order of steps matters: the name is checked against the items
// read so far, codec.read resolves references to other tables, and only an attribute that passes
// CheckAttribute is added.
void ReadTable(const TableCodec& codec, const Node& list, Model::Attributes& attributes) {
    Model::AttributeTable table;
    // Empties the table first, so the file's list replaces the new project's items instead of
    // extending them, and the duplicate check sees only names from the file.
    attributes.tables[codec.type] = table;
    for (rapidjson::SizeType i = 0; i < list.Array().Size(); ++i) {
        Node item = list.Item(i);
        Model::AttributeTable& places = attributes.tables[codec.type];
        if (item.value.IsNull()) {
            // Appends an empty place instead of skipping the item: in [A, null, B] dropping the
            // null would move B from third place to second.
            places.places.emplace_back(std::nullopt);
            continue;
        }
        ObjectReader members(item);
        StoredAttribute attribute;
        attribute.record.header.typeID = codec.type;
        Node name = members.Required("name");
        attribute.name = name.UniText();
        // Names must be unique within a table because references go by name. The first use passes,
        // as IndexOf gives 0; the second finds the first and fails.
        if (attributes.IndexOf(codec.type, attribute.name) != 0)
            name.Fail("\"" + name.Text() + "\" is used twice");
        codec.read(members, attributes, attribute);
        members.Finish();
        std::string why;
        if (Model::CheckAttribute(attributes, attribute, &why) != NoError)
            item.Fail("the host refuses the " + Model::AttributeTypeName(codec.type) + ": " + why);
        attributes.Add(attribute);
    }
}

void WriteTable(Writer& writer, const TableCodec& codec, const Model::Attributes& attributes) {
    writer.StartArray();
    // If there is no table of this type, the result is an empty array.
    if (const Model::AttributeTable* table = attributes.Table(codec.type))
        for (const auto& place : table->places) {
            if (!place) {
                writer.Null();
                continue;
            }
            writer.StartObject();
            Key(writer, "name");
            Text(writer, place->name);
            codec.write(writer, attributes, *place);
            writer.EndObject();
        }
    writer.EndArray();
}

// Renders a table to JSON so that WriteAttributes can compare two tables by their text, covering
// exactly what a file would hold; differences in fields that aren't written go unseen.
std::string TableText(const TableCodec& codec, const Model::Attributes& attributes) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    WriteTable(writer, codec, attributes);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void ReadAttributes(const Node& value, ReadContext& context) {
    ObjectReader members(value);
    Model::Attributes& attributes = context.project.undoable.attributes;
    std::vector<const TableCodec*> kept;
    for (const TableCodec& codec : kTables) {
        if (auto list = members.Optional(codec.member))
            ReadTable(codec, *list, attributes);
        else
            kept.push_back(&codec);
    }
    members.Finish();
    // A table the file keeps may refer to one it replaces.
    for (const TableCodec* codec : kept)
        for (const auto& place : attributes.tables[codec->type].places) {
            // A file that gives only "fills", for example, leaves the new project's building
            // materials with indices into a fill table that has changed; if one no longer passes,
            // the message asks for "buildingMaterials" too. Deleted places are skipped.
            std::string why;
            if (place && Model::CheckAttribute(attributes, *place, &why) != NoError)
                members.Fail("the new project's " + Model::AttributeTypeName(codec->type) + " \"" +
                             Model::Utf8Text(place->name) + "\" no longer fits (" + why + "): give \"" +
                             codec->member + "\" too");
        }
}

void WriteAttributes(Writer& writer, const Model::Project& project) {
    // Built once, at the first call, and reused as the baseline by later ones.
    static const Model::Attributes seeded = Model::Attributes::Seeded();
    const Model::Attributes& attributes = project.undoable.attributes;
    std::vector<const TableCodec*> changed;
    // Each side resolves references in its own attributes. As these are written by name, renaming
    // a fill also changes the text of the building materials that use it, so both tables are
    // dumped.
    for (const TableCodec& codec : kTables)
        if (TableText(codec, attributes) != TableText(codec, seeded))
            changed.push_back(&codec);
    // With no difference the key itself is left out, so a project with unchanged tables has no
    // attributes section.
    if (changed.empty())
        return;
    Key(writer, "attributes");
    writer.StartObject();
    for (const TableCodec* codec : changed) {
        Key(writer, codec->member);
        WriteTable(writer, *codec, attributes);
    }
    writer.EndObject();
}

const bool registered = RegisterSection({"attributes", Rank::Attributes, ReadAttributes, WriteAttributes});

} // namespace

} // namespace ProjectFile
