#include "BuilderTest.hpp"

#include "Builders/WallBuilder.hpp"

#include <cmath>

namespace {

using namespace BuilderTests;
using Tavro::Builders::WallBuilder;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using WallBuilderTest = BuilderTest;

// The defaults describe a valid unit wall 4 m long, so a test changes just the values it is about.
// Lengths are in mm. A layer of 0 means none given, and wallType is 0 for module, 1 for story, 2
// for unit and 3 for facade walls.
struct WallArgs {
    TavroPoint3D begin{1000, 2000, 0};
    TavroPoint3D end{5000, 2000, 0};
    double thicknessMm = 200;
    double heightMm = 2500;
    API_AttributeIndex layer = 0;
    bool setExterior = false;
    Int32 wallType = 2;
    short floor = 0;
};

GSErrCode Create(const WallArgs& a, API_Guid& guid) {
    // Archicad accepts new elements only inside an undoable command. The lambda returns the
    // builder's code, so the caller sees it as the result of the command.
    return ACAPI_CallUndoableCommand("Walls", [&] {
        return WallBuilder::CreateWall(a.begin, a.end, a.thicknessMm, a.floor, 0.0, guid, a.heightMm, a.layer,
                                       a.setExterior, a.wallType);
    });
}

// CreateWall has no parameter for mappings; it takes them from these shared settings, so they must
// be set before the wall is made.
void SetMappings(const char* json) {
    JSCommands::BIMImportSettings::SetBIMImportSettings(
        GS::Ref<JS::Base>(new JS::Value(GS::UniString(json))));
}

API_AttributeIndex MaterialNamed(const char* name) {
    API_Attribute attribute {};
    attribute.header.typeID = API_BuildingMaterialID;
    std::snprintf(attribute.header.name, sizeof attribute.header.name, "%s", name);
    return ACAPI_Attribute_Get(&attribute) == NoError ? attribute.header.index : 0;
}

TEST_F(WallBuilderTest, AStraightCentredWallOfTheSegmentInMetres) {
    API_Guid guid {};
    ASSERT_EQ(Create(WallArgs(), guid), NoError);
    const API_WallType wall = Element(guid).wall;
    EXPECT_DOUBLE_EQ(wall.begC.x, 1.0);
    EXPECT_DOUBLE_EQ(wall.begC.y, 2.0);
    EXPECT_DOUBLE_EQ(wall.endC.x, 5.0);
    EXPECT_DOUBLE_EQ(wall.endC.y, 2.0);
    EXPECT_DOUBLE_EQ(wall.thickness, 0.2);
    EXPECT_DOUBLE_EQ(wall.height, 2.5);
    EXPECT_EQ(wall.bottomOffset, 0.0);
    EXPECT_EQ(wall.offset, 0.0);
    EXPECT_EQ(wall.type, APIWtyp_Normal);
    EXPECT_EQ(wall.zoneRel, APIZRel_Boundary);
    EXPECT_EQ(wall.referenceLineLocation, APIWallRefLine_Center);
    EXPECT_EQ(wall.modelElemStructureType, API_BasicStructure);
    EXPECT_EQ(wall.buildingMaterial, MaterialNamed("Tavro Material"));
    EXPECT_NE(wall.buildingMaterial, 0);
    EXPECT_EQ(wall.composite, 0);
    EXPECT_EQ(wall.profileAttr, 0);
}

TEST_F(WallBuilderTest, HeightDefaultAndLayerRule) {
    struct Case {
        double heightMm;
        API_AttributeIndex layer;
        double height;
        API_AttributeIndex expectedLayer;
    };
    const Case cases[] = {{0, 0, 3.0, 1}, {-10, 2, 3.0, 2}, {2700, 3, 2.7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightMm);
        WallArgs args;
        args.heightMm = c.heightMm;
        args.layer = c.layer;
        API_Guid guid {};
        ASSERT_EQ(Create(args, guid), NoError);
        EXPECT_DOUBLE_EQ(Element(guid).wall.height, c.height);
        EXPECT_EQ(Element(guid).header.layer, c.expectedLayer);
    }
}

TEST_F(WallBuilderTest, MaterialFromTheMappingOfTheWallKindExceptForModuleWalls) {
    // The 300 mm mappings name attributes the project does not have (a mapping of another project).
    SetMappings(R"({"walls":{"unit":{"200":{"type":"composite","index":1},
                                     "300":{"type":"buildingMaterial","index":2147483647}},
                             "story":{"200":{"type":"buildingMaterial","index":2}},
                             "facade":{"300":{"type":"composite","index":99999}}}})");
    struct Case {
        const char* name;
        Int32 wallType;
        double thicknessMm;
        API_ModelElemStructureType structure;
        API_AttributeIndex composite;
        const char* material; // by name; null for none
    };
    const Case cases[] = {
        {"module wall never mapped", 0, 200, API_BasicStructure, 0, "Tavro Material"},
        {"unit wall to a composite", 2, 200, API_CompositeStructure, 1, nullptr},
        {"story wall to a building material", 1, 200, API_BasicStructure, 0, "Brick"},
        {"no mapping of that width", 1, 250, API_BasicStructure, 0, "Tavro Material"},
        {"facade has no mapping", 3, 200, API_BasicStructure, 0, "Tavro Material"},
        {"another kind is a unit wall", 7, 200, API_CompositeStructure, 1, nullptr},
        {"a composite that is not there", 3, 300, API_BasicStructure, 0, "Tavro Material"},
        {"a building material that is not there", 2, 300, API_BasicStructure, 0, "Tavro Material"},
        {"the same composite that is not there, warned once", 3, 300, API_BasicStructure, 0, "Tavro Material"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallArgs args;
        args.wallType = c.wallType;
        args.thicknessMm = c.thicknessMm;
        API_Guid guid {};
        ASSERT_EQ(Create(args, guid), NoError);
        const API_WallType wall = Element(guid).wall;
        EXPECT_EQ(wall.modelElemStructureType, c.structure);
        EXPECT_EQ(wall.composite, c.composite);
        EXPECT_EQ(wall.buildingMaterial, c.material != nullptr ? MaterialNamed(c.material) : 0);
    }
    EXPECT_THAT(
        LinesWith("[WARNING]"),
        ElementsAre("[WARNING] MappedAttributes: BIM mapping 'facade:300' names no composite at index "
                    "99999 - using the Tavro material",
                    "[WARNING] MappedAttributes: BIM mapping 'unit:300' names no building material at "
                    "index 2147483647 - using the Tavro material"));
}

TEST_F(WallBuilderTest, AFacadeWallIsExteriorAndStaysWhenItsPositionCannotBeSet) {
    WallArgs facade;
    facade.wallType = 3;
    facade.setExterior = true;
    API_Guid marked {};
    ASSERT_EQ(Create(facade, marked), NoError);

    HostDriver::FailNthCall("ACAPI_Element_SetProperty", 1, APIERR_BADPARS);
    API_Guid unmarked {};
    EXPECT_EQ(Create(facade, unmarked), NoError);
    EXPECT_NE(unmarked, APINULLGuid);
    EXPECT_NE(unmarked, marked);
    EXPECT_EQ(HostDriver::ElementCount(), 2u);
    EXPECT_THAT(ReportTexts(),
                Contains("[WARNING] WallBuilder: Failed to set Position property: -2130313112"));

    API_Property property {};
    API_Guid position {};
    for (const API_PropertyDefinition& definition : HostDriver::BuiltInPropertyDefinitions())
        if (definition.name == "Position")
            position = definition.guid;
    for (const auto& [guid, shown] : {std::pair{marked, "Exterior"}, std::pair{unmarked, "Undefined"}}) {
        GS::UniString text;
        ASSERT_EQ(ACAPI_Element_GetPropertyValue(guid, position, property), NoError);
        ASSERT_EQ(ACAPI_Property_GetPropertyValueString(property, &text), NoError);
        EXPECT_EQ(text, shown);
    }
}

TEST_F(WallBuilderTest, RefusalsLeaveTheGuidAndNameTheirCause) {
    struct Case {
        const char* name;
        std::function<void(WallArgs&)> arrange;
        GSErrCode code;
        const char* line;
    };
    const char* const notFinite = "[ERROR] WallBuilder: Wall not created: its points, thickness, height and "
                                  "base offset must be finite numbers";
    const Case cases[] = {
        {"NaN height", [](WallArgs& a) { a.heightMm = kNaN; }, APIERR_BADPARS, notFinite},
        {"NaN thickness", [](WallArgs& a) { a.thicknessMm = kNaN; }, APIERR_BADPARS, notFinite},
        {"infinite begin", [](WallArgs& a) { a.begin.x = kInf; }, APIERR_BADPARS, notFinite},
        {"NaN end", [](WallArgs& a) { a.end.y = kNaN; }, APIERR_BADPARS, notFinite},
        {"no material",
         [](WallArgs&) { HostDriver::FailNthCall("ACAPI_Attribute_Create", 1, APIERR_GENERAL); },
         APIERR_GENERAL,
         "[ERROR] WallBuilder: Failed to get Tavro material for wall creation (code: -2130313215)"},
        {"no defaults",
         [](WallArgs&) { HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_BADPARS); },
         APIERR_BADPARS, "[ERROR] WallBuilder: Failed to get wall defaults: -2130313112"},
        {"host refuses", [](WallArgs& a) { a.end = a.begin; }, APIERR_BADPARS,
         "[ERROR] WallBuilder: Failed to create wall: -2130313112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        ResetCaches();
        WallArgs args;
        c.arrange(args);
        API_Guid guid = APIGuidFromString("{11111111-2222-3333-4444-555555555555}");
        EXPECT_EQ(Create(args, guid), c.code);
        EXPECT_EQ(guid, APIGuidFromString("{11111111-2222-3333-4444-555555555555}"));
        EXPECT_EQ(HostDriver::ElementCount(), 0u);
        EXPECT_THAT(ReportTexts(), Contains(c.line));
        if (c.line == notFinite) {
            EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Create"), 0);
        }
        ExpectCleanCase();
    }
}

// A plan's guide graph: vertices every metre along x, edges and guides as given.
WallGuides Guides(const std::vector<std::vector<int>>& edges,
                  const std::vector<std::tuple<const char*, const char*, double>>& guides) {
    // There are four vertices, so valid indices are 0 to 3; cases use 9 and -1 to point outside.
    WallGuides result;
    for (int i = 0; i < 4; ++i)
        result.vertices.Push(TavroPoint3D{1000.0 * i, 0, 0});
    for (const auto& edge : edges) {
        GS::Array<int>& e = result.edges.PushNew();
        for (int index : edge)
            e.Push(index);
    }
    for (std::size_t i = 0; i < guides.size(); ++i) {
        const auto& [source, type, width] = guides[i];
        // A null source leaves this edge without a guide, while later guides keep the number of
        // their own edge.
        if (source == nullptr)
            continue;
        WallGuide guide;
        guide.source = source;
        guide.geometry.type = type;
        guide.geometry.width = width;
        result.guides.Put(GS::UniString::Printf("%u", static_cast<unsigned>(i)), guide);
    }
    return result;
}

TEST_F(WallBuilderTest, PlanWallsFromTheGuidesThatMakeWalls) {
    struct Case {
        const char* name;
        WallGuides guides;
        bool skipStoryPlan;
        GSErrCode code;
        std::size_t walls;
        Int32 failed;
    };
    const Case cases[] = {
        {"no edges", Guides({}, {}), false, NoError, 0, 0},
        {"two simple walls", Guides({{0, 1}, {1, 2}}, {{"unit", "simple", 100}, {"unit", "simple", 150}}),
         false, NoError, 2, 0},
        {"bad edges are skipped",
         Guides({{0}, {0, 9}, {-1, 1}, {2, 3}}, {{"unit", "simple", 100},
                                                 {"unit", "simple", 100},
                                                 {"unit", "simple", 100},
                                                 {"unit", "simple", 100}}),
         false, NoError, 1, 0},
        {"no guide, not simple: passed over; no width: a failed wall",
         Guides({{0, 1}, {1, 2}, {2, 3}}, {{nullptr, "", 0}, {"unit", "arc", 100}, {"unit", "simple", 0}}),
         false, NoError, 0, 1},
        {"story-plan kept", Guides({{0, 1}}, {{"story-plan", "simple", 100}}), false, NoError, 1, 0},
        {"story-plan skipped", Guides({{0, 1}}, {{"story-plan", "simple", 100}}), true, NoError, 0, 0},
        {"every creation refused",
         Guides({{0, 0}, {1, 1}}, {{"unit", "simple", 100}, {"unit", "simple", 100}}), false, APIERR_BADPARS,
         0, 2},
        {"one of two refused", Guides({{0, 0}, {1, 2}}, {{"unit", "simple", 100}, {"unit", "simple", 100}}),
         false, NoError, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        ResetCaches();
        GS::Array<API_Guid> created;
        created.Push(APINULLGuid); // appended to
        GSErrCode code = NoError;
        Int32 failed = -1;
        ACAPI_CallUndoableCommand("Plan walls", [&] {
            code = WallBuilder::CreateWallsFromPlan(c.guides, 0, created, c.skipStoryPlan, failed);
            return NoError;
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(Logged("[WARNING] WallBuilder: Edge 2: wall guide width 0 mm is not above 0 - wall not "
                         "created"),
                  c.guides.edges.GetSize() == 3);
        if (c.code != NoError) {
            EXPECT_THAT(ReportTexts(),
                        Contains("[ERROR] WallBuilder: Edge 1: Wall creation FAILED with error -2130313112"));
        }
        EXPECT_EQ(created.GetSize(), c.walls + 1);
        EXPECT_EQ(HostDriver::ElementCount(), c.walls);
        for (UIndex i = 1; i < created.GetSize(); ++i) {
            const API_Element wall = Element(created[i]);
            EXPECT_DOUBLE_EQ(wall.wall.height, 3.0);
            API_Attribute layer = Attribute(API_LayerID, wall.header.layer);
            EXPECT_STREQ(layer.header.name, "Tavro Unit Walls");
        }
        ExpectCleanCase();
    }
}

TEST_F(WallBuilderTest, APlanWallWithoutItsLayerStandsOnTheDefaultsLayer) {
    HostDriver::FailNthCall("ACAPI_Attribute_Create", 1, APIERR_GENERAL); // the unit-walls layer
    GS::Array<API_Guid> created;
    GSErrCode code = APIERR_GENERAL;
    Int32 failed = 0;
    ACAPI_CallUndoableCommand("Plan walls", [&] {
        code = WallBuilder::CreateWallsFromPlan(Guides({{0, 1}}, {{"unit", "simple", 100}}), 0, created,
                                                false, failed);
        return NoError;
    });
    EXPECT_EQ(code, NoError);
    ASSERT_EQ(created.GetSize(), 1u);
    EXPECT_EQ(Element(created[0]).header.layer, 1);
    EXPECT_THAT(ReportTexts(),
                Contains("[WARNING] WallBuilder: Failed to get Unit Walls layer, using default layer"));
}

} // namespace
