#include "BuilderTest.hpp"

#include "Builders/SlabBuilder.hpp"

namespace {

using namespace BuilderTests;
using Tavro::Builders::SlabBuilder;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using SlabBuilderTest = BuilderTest;

// The thickness is in millimetres, and guid is the output: the new slab's identifier, or null when
// the builder refuses.
GSErrCode Create(const TavroPolygon& outline, API_Guid& guid, double thicknessMm = 500.0, short floor = 0,
                 double elevation = 0.0) {
    return ACAPI_CallUndoableCommand(
        "Slabs", [&] { return SlabBuilder::CreateSlab(outline, thicknessMm, floor, elevation, guid); });
}

// The slab's contours as the host keeps them (from coordinate 1), in metres.
std::vector<std::vector<std::pair<double, double>>> Contours(const API_Guid& guid) {
    API_ElementMemo memo {};
    EXPECT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_Polygon), NoError);
    std::vector<std::vector<std::pair<double, double>>> contours;
    const Int32 ends = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / 4;
    for (Int32 k = 1; k < ends; ++k) {
        auto& contour = contours.emplace_back();
        for (Int32 i = (*memo.pends)[k - 1] + 1; i <= (*memo.pends)[k]; ++i)
            contour.emplace_back((*memo.coords)[i].x, (*memo.coords)[i].y);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return contours;
}

TEST_F(SlabBuilderTest, TheDefaultsPolygonIsReleasedOnceAndTheOutlineTakesItsPlace) {
    // The defaults come with polygon handles of their own: released and nulled before the
    // outline fills the memo, so that disposing of the memo frees nothing twice.
    API_Guid guid {};
    ASSERT_EQ(Create(kSquare, guid), NoError);
    EXPECT_EQ(HostDriver::BadFrees(), 0u);
    EXPECT_EQ(Contours(guid), (std::vector<std::vector<std::pair<double, double>>>{
                                  {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}));
}

TEST_F(SlabBuilderTest, ASlabLiesOnItsStoryWithTheGivenThicknessAndMaterial) {
    API_Guid low {}, high {};
    ASSERT_EQ(Create(kSquare, low, 250.0, 0, 0.0), NoError);
    ASSERT_EQ(Create(kSquare, high, 250.0, 0, 3000.0), NoError);
    for (const API_Guid& guid : {low, high}) {
        const API_SlabType slab = Element(guid).slab;
        EXPECT_DOUBLE_EQ(slab.thickness, 0.25);
        EXPECT_EQ(slab.level, 0.0);
        EXPECT_EQ(slab.modelElemStructureType, API_BasicStructure);
        EXPECT_EQ(Attribute(API_BuildingMaterialID, slab.buildingMaterial).header.name,
                  std::string("Tavro Material"));
        EXPECT_EQ(slab.composite, 0);
    }

    // A mapping to a composite of this project is used; one that names none gives the add-on's material.
    struct Case {
        const char* settings;
        API_ModelElemStructureType structure;
        API_AttributeIndex composite;
        const char* material; // by name; null for none
    };
    const Case cases[] = {
        {R"({"slab":{"type":"composite","index":2}})", API_CompositeStructure, 2, nullptr},
        {R"({"slab":{"type":"composite","index":99999}})", API_BasicStructure, 0, "Tavro Material"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        JSCommands::BIMImportSettings::SetBIMImportSettings(
            GS::Ref<JS::Base>(new JS::Value(GS::UniString(c.settings))));
        API_Guid mapped {};
        ASSERT_EQ(Create(kSquare, mapped), NoError);
        const API_SlabType slab = Element(mapped).slab;
        EXPECT_EQ(slab.modelElemStructureType, c.structure);
        EXPECT_EQ(slab.composite, c.composite);
        if (c.material == nullptr) {
            EXPECT_EQ(slab.buildingMaterial, 0);
        } else {
            EXPECT_EQ(Attribute(API_BuildingMaterialID, slab.buildingMaterial).header.name,
                      std::string(c.material));
        }
    }
    EXPECT_THAT(LinesWith("[WARNING]"), ElementsAre("[WARNING] MappedAttributes: BIM mapping 'slab' names no "
                                                    "composite at index 99999 - using the Tavro material"));
}

TEST_F(SlabBuilderTest, HolesAreCountedInTheLog) {
    const auto hole = [](double x) {
        return std::vector<std::pair<double, double>>{{x, 1000}, {x + 500, 1000}, {x + 500, 2000}};
    };
    const std::vector<std::pair<double, double>> outer = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    struct Case {
        TavroPolygon outline;
        const char* line; // null: none
    };
    const Case cases[] = {
        {Polygon({outer}), nullptr},
        {Polygon({outer, hole(1000)}), "[INFO] SlabBuilder: Slab created with 2 sub-polygons (1 hole)"},
        {Polygon({outer, hole(1000), hole(2500)}),
         "[INFO] SlabBuilder: Slab created with 3 sub-polygons (2 holes)"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        ResetCaches();
        API_Guid guid {};
        ASSERT_EQ(Create(c.outline, guid), NoError);
        EXPECT_EQ(Contours(guid).size(), c.outline.polylines.GetSize());
        if (c.line != nullptr) {
            EXPECT_THAT(ReportTexts(), Contains(c.line));
        } else {
            EXPECT_THAT(LinesWith("sub-polygons"), IsEmpty());
        }
        ExpectCleanCase();
    }
}

TEST_F(SlabBuilderTest, RefusalsCreateNothingAndNameTheirCause) {
    struct Case {
        const char* name;
        TavroPolygon outline;
        double thicknessMm;
        std::function<void()> arrange;
        GSErrCode code;
        const char* line;
    };
    const Case cases[] = {
        {"NaN thickness", kSquare, kNaN, [] {}, APIERR_BADPARS,
         "[ERROR] SlabBuilder: Slab not created: its thickness must be a finite number"},
        {"NaN coordinate", Polygon({{{0, 0}, {kNaN, 0}, {0, 4000}}}), 500, [] {}, APIERR_BADPARS,
         "[ERROR] SlabBuilder: Polyline 0 point 1 is not a finite number"},
        {"no polylines", TavroPolygon(), 500, [] {}, APIERR_BADPARS,
         "[ERROR] SlabBuilder: Polygon has no polylines"},
        {"no defaults", kSquare, 500,
         [] { HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_BADPARS); }, APIERR_BADPARS,
         "[ERROR] SlabBuilder: Slab GetDefaults failed: -2130313112"},
        {"no material", kSquare, 500,
         [] { HostDriver::FailNthCall("ACAPI_Attribute_Create", 1, APIERR_GENERAL); }, APIERR_GENERAL,
         "[ERROR] SlabBuilder: Failed to get Tavro material for slab creation (code: -2130313215)"},
        // the defaults' three polygon handles, then the outline's coordinates
        {"no memory", kSquare, 500, [] { HostDriver::FailNthAllocation(4); }, APIERR_MEMFULL,
         "[ERROR] SlabBuilder: Failed to allocate memory for polygon coordinates"},
        {"host refuses", Polygon({{{0, 0}, {1000, 0}}}), 500, [] {}, APIERR_IRREGULARPOLY,
         "[ERROR] SlabBuilder: Slab creation failed: error code -2130313102 (0x81060072)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        ResetCaches();
        c.arrange();
        API_Guid guid {};
        EXPECT_EQ(Create(c.outline, guid, c.thicknessMm), c.code);
        EXPECT_EQ(guid, APINULLGuid);
        EXPECT_EQ(HostDriver::ElementCount(), 0u);
        EXPECT_THAT(ReportTexts(), Contains(c.line));
        ExpectCleanCase();
    }
}

} // namespace
