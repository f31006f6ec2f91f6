#include "FurnitureTest.hpp"

#include "Builders/Furniture2DScript.hpp"
#include "Builders/FurnitureBuilder.hpp"
#include "Builders/FurniturePartName.hpp"
#include "Core/LoggableText.hpp"
#include "Builders/LayerManager.hpp"
#include "Core/HostRecords.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace BuilderTests;
using Tavro::Builders::FurnitureBuilder;
using Tavro::Builders::FurnitureLibraryManager;
using FurnitureBuilderTest = FurnitureTest;

constexpr double kPi = 3.14159265358979323846;

struct Param {
    const char* name;
    API_AddParID type;
};

// A parameter handle of the records, each with the real value -1; extraBytes makes its size no
// multiple of a record.
API_AddParType** ParamHandle(const std::vector<Param>& params, Int32 extraBytes = 0) {
    const Int32 size = static_cast<Int32>(params.size() * sizeof(API_AddParType)) + extraBytes;
    auto** handle = reinterpret_cast<API_AddParType**>(BMAllocateHandle(size, ALLOCATE_CLEAR, 0));
    for (std::size_t i = 0; i < params.size(); ++i) {
        API_AddParType& record = (*handle)[i];
        // Copies at most the size of the field and pads the rest with zeros. A name as long as the
        // field therefore ends without a terminator, which the unterminated cases below depend on.
        std::strncpy(record.name, params[i].name, sizeof record.name);
        record.typeID = params[i].type;
        record.value.real = -1.0;
    }
    return handle;
}

TEST_F(FurnitureBuilderTest, SetParamByNameSetsTheFirstLengthOrRealParameterOfThatName) {
    struct Case {
        const char* what;
        std::vector<Param> params;
        Int32 extraBytes;
        GSErrCode code;
        int setIndex; // -1: none
    };
    const std::string full(API_NameLen, 'A'); // fills the name field, no terminator
    const std::vector<Case> cases = {
        {"length", {{"B", APIParT_Length}, {"A", APIParT_Length}}, 0, NoError, 1},
        {"real number", {{"A", APIParT_RealNum}}, 0, NoError, 0},
        {"other type passed over",
         {{"A", APIParT_Integer}, {"A", APIParT_Angle}, {"A", APIParT_RealNum}},
         0,
         NoError,
         2},
        {"only other types", {{"A", APIParT_Integer}, {"B", APIParT_Length}}, 0, APIERR_BADNAME, -1},
        {"name compared exactly", {{"a", APIParT_Length}, {"AA", APIParT_Length}}, 0, APIERR_BADNAME, -1},
        {"empty list", {}, 0, APIERR_BADNAME, -1},
        {"part of a record is no record", {{"B", APIParT_Length}}, 1599, APIERR_BADNAME, -1},
        {"unterminated name read within its field", {{full.c_str(), APIParT_Length}}, 0, APIERR_BADNAME, -1},
    };
    for (const Case& c : cases) {
        API_AddParType** handle = ParamHandle(c.params, c.extraBytes);
        EXPECT_EQ(FurnitureBuilder::SetParamByName(handle, "A", 0.6), c.code) << c.what;
        for (std::size_t i = 0; i < c.params.size(); ++i)
            EXPECT_EQ((*handle)[i].value.real, static_cast<int>(i) == c.setIndex ? 0.6 : -1.0)
                << c.what << " " << i;
        GSHandle h = reinterpret_cast<GSHandle>(handle);
        BMKillHandle(&h);
    }
    // The unterminated name, full length, matches.
    API_AddParType** handle = ParamHandle({{full.c_str(), APIParT_Length}});
    EXPECT_EQ(FurnitureBuilder::SetParamByName(handle, GS::UniString(full.c_str()), 2.0), NoError);
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    EXPECT_EQ(FurnitureBuilder::SetParamByName(nullptr, "A", 1.0), APIERR_BADPARS);
}

// Locations are in millimetres. The default direction points along +x, which is angle 0.
FurnitureObject Object(const char* templateId, TavroPoint3D location = {}, TavroPoint3D direction = {1, 0, 0},
                       bool flipped = false) {
    FurnitureObject object;
    object.planObjectTemplateId = templateId;
    object.location = location;
    object.direction = direction;
    object.isFlipped = flipped;
    return object;
}

// Fills guid with a non-null value before the call, so a test that finds APINULLGuid after a
// failure knows the builder itself cleared it.
GSErrCode Create(const FurnitureObject& object, const GS::Array<FurnitureTemplate>& templates, API_Guid& guid,
                 short floor = 0) {
    guid = API_Guid{1, 2, 3, {4}};
    return BuilderTest::InCommand(
        [&] { return FurnitureBuilder::CreateFurniture(object, templates, floor, guid); });
}

struct Placed {
    API_Element element {};
    double a = 0, b = 0;
    std::string elementId;
};

// Copies what the tests compare out of the memo and then disposes of it, so the caller has no memo
// to free. A parameter missing from the list leaves a or b at 0, and a missing ID text leaves
// elementId empty.
Placed Read(const API_Guid& guid) {
    Placed placed;
    placed.element = BuilderTest::Element(guid);
    API_ElementMemo memo = {};
    EXPECT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars | APIMemoMask_ElemInfoString), NoError);
    const USize count = HandleItemCount(memo.params);
    for (USize i = 0; i < count; ++i) {
        if (std::string((*memo.params)[i].name) == "A")
            placed.a = (*memo.params)[i].value.real;
        if (std::string((*memo.params)[i].name) == "B")
            placed.b = (*memo.params)[i].value.real;
    }
    if (memo.elemInfoString != nullptr)
        placed.elementId = memo.elemInfoString->ToCStr(0, MaxUSize, CC_UTF8).Get();
    ACAPI_DisposeElemMemoHdls(&memo);
    return placed;
}

TEST_F(FurnitureBuilderTest, ObjectOfTheTemplatesPartIsPlacedInMetresOnTheFurnitureLayer) {
    const auto templates = GS::Array<FurnitureTemplate>({Template("t1", "Desk")});
    API_Guid guid {};
    ASSERT_EQ(Create(Object("t1", {2500, -1000, 300}), templates, guid), NoError);
    ASSERT_NE(guid, APINULLGuid);

    const Placed placed = Read(guid);
    const API_ObjectType& object = placed.element.object;
    EXPECT_EQ(object.libInd, FurnitureLibraryManager::GetLibraryIndexForTemplate(templates[0]));
    EXPECT_EQ(object.libInd, HostDriver::FindCataloguePart("Tavro - Desk")->index);
    EXPECT_DOUBLE_EQ(object.pos.x, 2.5);
    EXPECT_DOUBLE_EQ(object.pos.y, -1.0);
    EXPECT_EQ(object.level, 0.0);
    EXPECT_EQ(object.head.floorInd, 0);
    API_AttributeIndex layer = APIInvalidAttributeIndex;
    ASSERT_EQ(Tavro::Builders::LayerManager::GetFurnitureLayer(layer), NoError);
    EXPECT_EQ(object.head.layer, layer);
    EXPECT_DOUBLE_EQ(placed.a, 0.6);
    EXPECT_DOUBLE_EQ(placed.b, 0.4);
    EXPECT_EQ(placed.elementId, "Desk");
    EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryPart_Create"), 1);
}

TEST_F(FurnitureBuilderTest, AngleFollowsTheDirectionTurnedHalfWayWhenFlipped) {
    struct Case {
        TavroPoint3D direction;
        bool flipped;
        double angle;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, false, 0.0},     {{0, 1, 0}, false, kPi / 2},  {{0, 1, 0}, true, -kPi / 2},
        {{-1, 0, 0}, true, 0.0},     {{-1, 0, 0}, false, kPi},     {{1, -1, 0}, false, -kPi / 4},
        {{0, -1, 0}, true, kPi / 2}, {{-1, -1, 0}, true, kPi / 4},
    };
    const auto templates = GS::Array<FurnitureTemplate>({Template("t1", "Desk")});
    for (const Case& c : cases) {
        API_Guid guid {};
        ASSERT_EQ(Create(Object("t1", {}, c.direction, c.flipped), templates, guid), NoError);
        const API_ObjectType object = Element(guid).object;
        EXPECT_NEAR(object.angle, c.angle, 1e-12)
            << c.direction.x << "," << c.direction.y << " " << c.flipped;
        EXPECT_EQ(object.reflected, c.flipped);
    }
    EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryPart_Create"), 1) << "one part for all objects";
}

TEST_F(FurnitureBuilderTest, TemplateIsTheFirstOfItsIdAndNeedsA2DShape) {
    FurnitureTemplate empty = Template("t2", "Bare");
    empty.shape2d.Clear();
    const auto templates =
        GS::Array<FurnitureTemplate>({Template("t1", "Desk"), Template("t1", "Second"), empty});
    API_Guid guid {};
    ASSERT_EQ(Create(Object("t1"), templates, guid), NoError);
    EXPECT_EQ(Read(guid).elementId, "Desk");

    EXPECT_EQ(Create(Object("T1"), templates, guid), APIERR_BADPARS);
    EXPECT_EQ(guid, APINULLGuid);
    EXPECT_TRUE(Logged("[WARNING] FurnitureBuilder: Template not found: T1"));
    EXPECT_EQ(Create(Object("t2"), templates, guid), APIERR_BADPARS);
    EXPECT_EQ(guid, APINULLGuid);
    EXPECT_TRUE(Logged("[WARNING] FurnitureBuilder: Template 'Bare' has no shape2d geometry"));
    EXPECT_EQ(HostDriver::ElementCount(), 1u);
}

TEST_F(FurnitureBuilderTest, FailedTemplatePartFallsBackToTheAddOnsPartThenGivesUp) {
    const auto templates = GS::Array<FurnitureTemplate>({Template("t1", "Desk")});
    HostDriver::FailNthCall("ACAPI_LibraryPart_Save", 1, APIERR_GENERAL);
    API_Guid guid {};
    ASSERT_EQ(Create(Object("t1"), templates, guid), NoError);
    EXPECT_EQ(Element(guid).object.libInd, HostDriver::FindCataloguePart("Tavro Furniture")->index);
    EXPECT_TRUE(
        Logged("[WARNING] FurnitureBuilder: Per-template library part failed for 'Desk', using fallback"));
    const Placed placed = Read(guid);
    EXPECT_DOUBLE_EQ(placed.a, 0.6) << "the fallback part is sized as the template";

    ResetCaches();
    PlaceAddOn(false);
    HostDriver::FailNthCall("ACAPI_LibraryPart_Save", 1, APIERR_GENERAL);
    const std::size_t elements = HostDriver::ElementCount();
    EXPECT_EQ(Create(Object("t1"), templates, guid), APIERR_GENERAL);
    EXPECT_EQ(guid, APINULLGuid);
    EXPECT_TRUE(Logged("[WARNING] FurnitureBuilder: Failed to load any furniture library part"));
    EXPECT_EQ(HostDriver::ElementCount(), elements);
}

TEST_F(FurnitureBuilderTest, FailedLayerLookupKeepsTheDefaultLayer) {
    API_Element defaults {};
    defaults.header.type.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    ASSERT_NE(defaults.header.layer, APIInvalidAttributeIndex);

    HostDriver::FailNthCall("ACAPI_Attribute_Create", 1, APIERR_GENERAL);
    API_Guid guid {};
    ASSERT_EQ(Create(Object("t1"), GS::Array<FurnitureTemplate>({Template("t1", "Desk")}), guid), NoError);
    EXPECT_EQ(Element(guid).object.head.layer, defaults.header.layer);
}

// The defaults bring an element ID text of the host's: it is deleted before the template's name is
// set, and the add-on's text is freed once, by the add-on, whether the creation is made or refused.
TEST_F(FurnitureBuilderTest, ElementIdTextOfTheDefaultsIsReplacedAndEachTextFreedOnce) {
    const auto templates = GS::Array<FurnitureTemplate>({Template("t1", "Desk")});
    for (const bool refused : {false, true}) {
        if (refused)
            HostDriver::FailNthCall("ACAPI_Element_Create", 1, APIERR_BADPARS);
        API_Guid guid {};
        EXPECT_EQ(Create(Object("t1"), templates, guid), refused ? APIERR_BADPARS : NoError) << refused;
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u) << refused;
        EXPECT_EQ(HostDriver::BadFrees(), 0u) << refused;
        if (!refused) {
            EXPECT_EQ(Read(guid).elementId, "Desk");
        }
    }
}

TEST_F(FurnitureBuilderTest, RefusedCreationIsReportedAndReleasesTheMemo) {
    HostDriver::FailNthCall("ACAPI_Element_Create", 1, APIERR_BADPARS);
    API_Guid guid {};
    EXPECT_EQ(Create(Object("t1"), GS::Array<FurnitureTemplate>({Template("t1", "Desk")}), guid),
              APIERR_BADPARS);
    EXPECT_EQ(guid, APINULLGuid);
    EXPECT_TRUE(Logged("[WARNING] FurnitureBuilder: Failed to create furniture 'Desk': error 0x81060068"));

    HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_BADPARS);
    EXPECT_EQ(Create(Object("t1"), GS::Array<FurnitureTemplate>({Template("t1", "Desk")}), guid),
              APIERR_BADPARS);
    EXPECT_EQ(guid, APINULLGuid);
    EXPECT_EQ(HostDriver::ElementCount(), 0u);
}

} // namespace

namespace {

// A page name of any length and a shape of any number of points stay within the host's fields:
// the element ID and the comment take the name cut to a name field, the 2D script a bounded
// number of points, with a warning naming the template.
TEST_F(FurnitureBuilderTest, LongNamesAndDenseShapesAreBoundedByTheHostsFields) {
    FurnitureTemplate dense = Template("t1", "Desk");
    dense.name = GS::UniString(std::string(100000, 'n').c_str());
    dense.shape2d.Clear();
    std::vector<std::pair<double, double>> circle;
    for (int i = 0; i <= 100000; ++i)
        circle.emplace_back(1e5 * std::cos(2 * kPi * i / 100000), 1e5 * std::sin(2 * kPi * i / 100000));
    dense.shape2d.Push(Shape("polyline", circle));
    API_Guid guid;
    ASSERT_EQ(Create(Object("t1"), GS::Array<FurnitureTemplate>({dense}), guid), NoError);

    EXPECT_EQ(Read(guid).elementId, std::string(API_UniLongNameLen - 1, 'n'));
    const auto part = HostDriver::FindCataloguePart(
        ("Tavro - " + std::string(Tavro::Builders::FurniturePartNames::MaxLength - 8, 'n')).c_str());
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->SectionText(API_SectCTXT), "Tavro furniture: " + std::string(API_UniLongNameLen - 1, 'n'));
    const std::string script = part->SectionText(API_Sect2DSC);
    const auto lines = std::count(script.begin(), script.end(), '\n');
    // Every 25th point of the 100001, the last one among them: the outline stays closed.
    EXPECT_EQ(lines, 2 * 4000);
    EXPECT_NE(script.find(", 100.000000, -0.000000" + std::string(GS::EOL)), std::string::npos);
    EXPECT_TRUE(Logged("[WARNING] FurnitureLibraryManager: Template '" + std::string(MaxLoggedPageText, 'n') +
                       "...': its 2D shapes hold 100001 points, 4001 are drawn (at most 4096 per part)"));
}

} // namespace
