#include "BuilderTest.hpp"

#include "Main/HostEntries.hpp"
#include "ProjectDriver.hpp"

namespace {

using namespace BuilderTests;
using Tavro::Builders::LayerManager;
using Tavro::Builders::MaterialManager;
using ::testing::Contains;
using ::testing::ElementsAre;
using AttributeManagers = BuilderTest;

std::string Name(const API_Attribute& attribute) {
    return attribute.header.name;
}

// The host accepts changes to the project's attributes only inside an undoable command, and a
// getter may create or modify one. The getter's code becomes the command's result, and the index
// comes back through the captured reference.
template <typename Get> GSErrCode InCommandGet(Get get, API_AttributeIndex& index) {
    return ACAPI_CallUndoableCommand("Attributes", [&] { return get(index); });
}

GSErrCode WallLayer(Int32 type, API_AttributeIndex& index) {
    return InCommandGet([type](API_AttributeIndex& i) { return LayerManager::GetLayerForWallType(type, i); },
                        index);
}

GSErrCode Material(API_AttributeIndex& index) {
    return InCommandGet([](API_AttributeIndex& i) { return MaterialManager::GetTavroMaterial(i); }, index);
}

// Every fill of the open project drawn as a hatch, so that none is solid.
void NoSolidFill() {
    // Attribute indexes start at 1, so the loop runs up to and including the count. A failed
    // ASSERT in this helper ends the helper only; the calling test goes on.
    UInt32 count = 0;
    ASSERT_EQ(ACAPI_Attribute_GetNum(API_FilltypeID, count), NoError);
    for (UInt32 i = 1; i <= count; ++i) {
        API_Attribute fill = BuilderTest::Attribute(API_FilltypeID, static_cast<API_AttributeIndex>(i));
        fill.filltype.subType = APIFill_Vector;
        ASSERT_EQ(BuilderTest::InCommand([&] { return ACAPI_Attribute_Modify(&fill, nullptr); }), NoError);
    }
}

TEST_F(AttributeManagers, LayersOfTheWallKindsAreCreatedOnceInGroup100) {
    // Wall types count from 1, so type 1 has names[0] and type 3, the facade, has names[2].
    const char* const names[] = {"Tavro Story Walls", "Tavro Unit Walls", "Tavro Facade Walls"};
    for (Int32 type = 1; type <= 3; ++type) {
        API_AttributeIndex index = 0;
        ASSERT_EQ(WallLayer(type, index), NoError);
        const API_Attribute layer = Attribute(API_LayerID, index);
        EXPECT_EQ(Name(layer), names[type - 1]);
        EXPECT_EQ(layer.layer.conClassId, 100);
        // The second request has to give the same index without another creation, which the
        // creation count at the end confirms.
        API_AttributeIndex again = 0;
        ASSERT_EQ(WallLayer(type, again), NoError);
        EXPECT_EQ(again, index);
    }
    API_AttributeIndex furniture = 0;
    ASSERT_EQ(
        InCommandGet([](API_AttributeIndex& i) { return LayerManager::GetFurnitureLayer(i); }, furniture),
        NoError);
    EXPECT_EQ(Name(Attribute(API_LayerID, furniture)), "Tavro Furniture");
    // Three wall layers and the furniture layer, although each wall layer was requested twice.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Create"), 4);
}

TEST_F(AttributeManagers, AnExistingLayerIsReusedAndJoinsGroup100) {
    API_Attribute unit {};
    unit.header.typeID = API_LayerID;
    unit.layer.conClassId = 5;
    const API_AttributeIndex existing = AddAttribute(unit, "Tavro Unit Walls");
    API_AttributeIndex index = 0;
    ASSERT_EQ(WallLayer(2, index), NoError);
    EXPECT_EQ(index, existing);
    EXPECT_EQ(Attribute(API_LayerID, existing).layer.conClassId, 100);
    EXPECT_THAT(ReportTexts(),
                Contains("[INFO] LayerManager: Found existing layer 'Tavro Unit Walls' at index " +
                         std::to_string(existing)));
    const int asked = HostDriver::CallCount("ACAPI_Attribute_Get");
    ASSERT_EQ(WallLayer(2, index), NoError);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Get"), asked); // cached
}

TEST_F(AttributeManagers, WallTypesWithoutALayer) {
    // Starts at 7 so that the 0 expected below must have been written by the call.
    API_AttributeIndex index = 7;
    // Type 0 is a valid request for no layer: it succeeds with index 0 and without reading an
    // attribute, so no command is needed around it. Type 4, the first one past the known kinds, is
    // an error.
    EXPECT_EQ(LayerManager::GetLayerForWallType(0, index), NoError);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Get"), 0);
    EXPECT_EQ(LayerManager::GetLayerForWallType(4, index), APIERR_GENERAL);
    EXPECT_THAT(LinesWith("[ERROR]"), ElementsAre("[ERROR] LayerManager: Unknown wall type"));
}

TEST_F(AttributeManagers, ACreationRaceIsSettledByLookingTheNameUpAgain) {
    // The lookup misses a layer and a material that another call made meanwhile.
    API_Attribute layer {};
    layer.header.typeID = API_LayerID;
    const API_AttributeIndex existingLayer = AddAttribute(layer, "Tavro Story Walls");
    HostDriver::FailNthCall("ACAPI_Attribute_Get", 1, APIERR_BADINDEX);
    API_AttributeIndex index = 0;
    ASSERT_EQ(WallLayer(1, index), NoError);
    EXPECT_EQ(index, existingLayer);
    EXPECT_THAT(
        ReportTexts(),
        Contains("[INFO] LayerManager: Layer already exists (created by another call), retrieving index"));

    API_Attribute material {};
    material.header.typeID = API_BuildingMaterialID;
    material.buildingMaterial.cutFill = 4;
    const API_AttributeIndex existingMaterial = AddAttribute(material, "Tavro Material");
    HostDriver::FailNthCall("ACAPI_Attribute_Get", 1, APIERR_BADINDEX);
    ASSERT_EQ(Material(index), NoError);
    EXPECT_EQ(index, existingMaterial);
    EXPECT_THAT(
        ReportTexts(),
        Contains(
            "[INFO] MaterialManager: Material already exists (created by another call), retrieving index"));
}

TEST_F(AttributeManagers, LayerRefusalsAreLoggedAndNotKept) {
    struct Case {
        const char* name;
        bool existing; // the project has "Tavro Unit Walls" in intersection group 5
        std::function<void()> arrange;
        GSErrCode code;
        std::vector<std::string> lines; // the warnings and errors, in order
    };
    const Case cases[] = {
        {"the group of an existing layer refused",
         true,
         [] { HostDriver::FailNthCall("ACAPI_Attribute_Modify", 1, APIERR_BADPARS); },
         NoError,
         {"[WARNING] LayerManager: Failed to update intersection group for layer 'Tavro Unit Walls': error "
          "-2130313112"}},
        {"the group of a new layer refused",
         false,
         [] { HostDriver::FailNthCall("ACAPI_Attribute_Modify", 1, APIERR_BADPARS); },
         NoError,
         {"[WARNING] LayerManager: Failed to set intersection group for new layer 'Tavro Unit Walls': error "
          "-2130313112"}},
        {"the lookup refused, the creation made",
         false,
         [] { HostDriver::FailNthCall("ACAPI_Attribute_Get", 1, APIERR_GENERAL); },
         NoError,
         {"[WARNING] LayerManager: Layer existence check failed with error -2130313215, will attempt "
          "creation"}},
        {"the creation refused",
         false,
         [] { HostDriver::FailNthCall("ACAPI_Attribute_Create", 1, APIERR_BADPARS); },
         APIERR_BADPARS,
         {"[ERROR] LayerManager: Failed to create layer 'Tavro Unit Walls': error code -2130313112"}},
        {"the name used, the second lookup refused",
         true,
         [] {
             HostDriver::FailNthCall("ACAPI_Attribute_Get", 1, APIERR_BADINDEX);
             HostDriver::FailNthCall("ACAPI_Attribute_Get", 2, APIERR_GENERAL);
         },
         APIERR_GENERAL,
         {"[WARNING] LayerManager: Layer existence check failed with error -2130313215, will attempt "
          "creation",
          "[ERROR] LayerManager: Layer exists but could not retrieve index"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        ResetCaches();
        if (c.existing) {
            API_Attribute unit {};
            unit.header.typeID = API_LayerID;
            unit.layer.conClassId = 5;
            AddAttribute(unit, "Tavro Unit Walls");
        }
        c.arrange();
        API_AttributeIndex index = 0;
        EXPECT_EQ(WallLayer(2, index), c.code);
        std::vector<std::string> lines = LinesWith("[WARNING] LayerManager:");
        for (const std::string& line : LinesWith("[ERROR] LayerManager:"))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        // What was had is kept; a refusal is asked again at the next request.
        const int asked = HostDriver::CallCount("ACAPI_Attribute_Get");
        API_AttributeIndex again = 0;
        EXPECT_EQ(WallLayer(2, again), NoError);
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Get") == asked, c.code == NoError);
        if (c.code == NoError) {
            EXPECT_EQ(again, index);
        }
    }
}

TEST_F(AttributeManagers, ThePlainSurfaceIsAPlainOneByNameOrElseTheFirstPlainByIndex) {
    struct Case {
        const char* name;
        const char* surfaces;
        const char* chosen;
        std::string line;
    };
    // In the first case Chalk at index 1 is plain but has no preferred name, so Generic at index 2
    // wins. A preferred name is accepted with texture status 1, while the search by index skips
    // such a surface, as it does Stone. The null entry still takes up index 1, which puts Chalk at
    // index 4 in the third case. With two unsuitable surfaces, the new one gets index 3.
    const Case cases[] = {
        {"by name, in the order of the names",
         R"([{"name":"Chalk"},{"name":"Generic"},{"name":"Grey","texture":"g.jpg"},{"name":"Plain"}])",
         "Generic", "[INFO] MaterialManager: Found plain surface material by name: Generic (index 2)"},
        {"by name, whatever its texture status", R"([{"name":"Chalk"},{"name":"Plain","textureStatus":1}])",
         "Plain", "[INFO] MaterialManager: Found plain surface material by name: Plain (index 2)"},
        {"by index, past a deleted, a textured one and one of another texture status",
         R"([null,{"name":"White","texture":"w.jpg"},{"name":"Stone","textureStatus":1},{"name":"Chalk"}])",
         "Chalk", "[INFO] MaterialManager: Found plain surface material: Chalk (index 4)"},
        {"none plain", R"([{"name":"Gray","texture":"g.jpg"},{"name":"Stone","textureStatus":1}])",
         "Tavro Surface", "[INFO] MaterialManager: Created Tavro Surface at index 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        std::string error;
        ASSERT_TRUE(HostDriver::OpenProjectText(std::string(R"({"attributes":{"surfaces":)") + c.surfaces +
                                                    R"(,"buildingMaterials":[],"composites":[]}})",
                                                "/", &error))
            << error;
        API_AttributeIndex index = 0;
        ASSERT_EQ(InCommand([&] { return MaterialManager::GetPlainSurface(index); }), NoError);
        EXPECT_EQ(Name(Attribute(API_MaterialID, index)), c.chosen);
        EXPECT_THAT(ReportTexts(), Contains(c.line));
    }
}

TEST_F(AttributeManagers, TheMaterialIsCutWithASolidFillAndAPlainSurface) {
    API_AttributeIndex index = 0;
    ASSERT_EQ(Material(index), NoError);
    // The material holds only the indexes of its fill and surface, so their names are checked by
    // reading those attributes as well.
    const API_BuildingMaterialType material = Attribute(API_BuildingMaterialID, index).buildingMaterial;
    EXPECT_EQ(Name(Attribute(API_BuildingMaterialID, index)), "Tavro Material");
    EXPECT_EQ(Name(Attribute(API_FilltypeID, material.cutFill)), "Solid Fill");
    EXPECT_EQ(Name(Attribute(API_MaterialID, material.cutSurface)), "Gray"); // "White" has a texture
    EXPECT_EQ(material.connPriority, 100);
    EXPECT_EQ(material.cutFillPen, 91);
    EXPECT_EQ(material.cutFillBackgroundPen, 0);
    EXPECT_TRUE(material.showUncutLines);

    // With the cache empty, the material has to be found by its name. The creation count of 1
    // shows that no second one was made, and also that no surface had to be created for the first.
    MaterialManager::InvalidateCache();
    API_AttributeIndex again = 0;
    ASSERT_EQ(Material(again), NoError);
    EXPECT_EQ(again, index);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Create"), 1);
}

TEST_F(AttributeManagers, WithoutAPlainSurfaceTheAddOnMakesOne) {
    UInt32 count = 0;
    ASSERT_EQ(ACAPI_Attribute_GetNum(API_MaterialID, count), NoError);
    for (UInt32 i = 1; i <= count; ++i) {
        API_Attribute surface = Attribute(API_MaterialID, static_cast<API_AttributeIndex>(i));
        // One character is enough: a surface with a texture name no longer counts as plain. Doing
        // this to all of them leaves the manager nothing to choose.
        surface.material.texture.texName[0] = u'T';
        ASSERT_EQ(InCommand([&] { return ACAPI_Attribute_Modify(&surface, nullptr); }), NoError);
    }
    API_AttributeIndex index = 0;
    ASSERT_EQ(Material(index), NoError);
    // Followed from the building material to its cut surface, so the test also proves that the new
    // surface is the one in use.
    const API_Attribute surface =
        Attribute(API_MaterialID, Attribute(API_BuildingMaterialID, index).buildingMaterial.cutSurface);
    EXPECT_EQ(Name(surface), "Tavro Surface");
    EXPECT_DOUBLE_EQ(surface.material.surfaceRGB.f_red, 0.7);
    EXPECT_DOUBLE_EQ(surface.material.surfaceRGB.f_green, 0.7);
    EXPECT_DOUBLE_EQ(surface.material.surfaceRGB.f_blue, 0.7);
    EXPECT_EQ(surface.material.texture.texName[0], 0);
}

TEST_F(AttributeManagers, WithoutASolidFillNoMaterialIsMade) {
    NoSolidFill();
    API_AttributeIndex index = 0;
    EXPECT_EQ(Material(index), APIERR_GENERAL);
    // The fill is needed before anything is made, so a failed request leaves neither a material
    // nor a surface behind.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Create"), 0);
    EXPECT_EQ(LinesWith("[ERROR] MaterialManager:"),
              (std::vector<std::string>{
                  "[ERROR] MaterialManager: No valid fill pattern found in project",
                  "[ERROR] MaterialManager: Failed to get reference attributes for material creation (code: "
                  "-2130313215)"}));
    // A failure is not kept: the next request looks again.
    const int asked = HostDriver::CallCount("ACAPI_Attribute_Get");
    EXPECT_EQ(Material(index), APIERR_GENERAL);
    EXPECT_GT(HostDriver::CallCount("ACAPI_Attribute_Get"), asked);
}

// Every cache of the builders belongs to one project: after the project event the next request
// reads the new project.
TEST_F(AttributeManagers, AProjectChangeEmptiesEveryBuilderCache) {
    using Tavro::Builders::PropertySetter;
    using Tavro::Builders::ZoneBuilder;
    API_Attribute category {};
    category.header.typeID = API_ZoneCatID;
    const API_AttributeIndex studio = AddAttribute(category, "Studio");
    EXPECT_EQ(ZoneBuilder::GetZoneCategoryIndex("Studio"), studio);
    EXPECT_EQ(ZoneBuilder::GetZoneCategoryIndex("Loft"), 0);
    API_AttributeIndex layer = 0, material = 0;
    ASSERT_EQ(WallLayer(3, layer), NoError);
    ASSERT_EQ(Material(material), NoError);
    const API_Guid wall = HostDriver::AddElement(API_WallID);
    ASSERT_EQ(InCommand([&] { return PropertySetter::SetPositionToExterior(wall); }), NoError);

    for (API_NotifyEventID event : {APINotify_New, APINotify_Open, APINotify_Quit}) {
        SCOPED_TRACE(event);
        HostDriver::ResetModel();
        const API_AttributeIndex loft = AddAttribute(category, "Loft");
        ASSERT_EQ(ProjectEventHandler(event, 0), NoError);

        EXPECT_EQ(ZoneBuilder::GetZoneCategoryIndex("Studio"), 0);
        EXPECT_EQ(ZoneBuilder::GetZoneCategoryIndex("Loft"), loft);
        const int created = HostDriver::CallCount("ACAPI_Attribute_Create");
        ASSERT_EQ(WallLayer(3, layer), NoError);
        ASSERT_EQ(Material(material), NoError);
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Create") - created, 2); // the layer and the material
        const int asked = HostDriver::CallCount("ACAPI_Element_GetPropertyDefinitions");
        const API_Guid newWall = HostDriver::AddElement(API_WallID);
        ASSERT_EQ(InCommand([&] { return PropertySetter::SetPositionToExterior(newWall); }), NoError);
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetPropertyDefinitions"), asked + 1);

        // back to the first project's state for the next event
        HostDriver::ResetModel();
        ResetCaches();
        AddAttribute(category, "Studio");
        EXPECT_EQ(ZoneBuilder::GetZoneCategoryIndex("Studio"), studio);
        EXPECT_EQ(ZoneBuilder::GetZoneCategoryIndex("Loft"), 0);
    }
}

} // namespace
