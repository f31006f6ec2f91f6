#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"

#include "ACAPinc.h"

#include <cstring>
#include <functional>

namespace {

using ::testing::HasSubstr;
using Attributes = TavroTest::HostTest;

// The body's code decides the outcome: NoError keeps its changes, and an error comes back to the
// caller with the changes rolled back.
GSErrCode InCommand(const std::function<GSErrCode()>& body) {
    return ACAPI_CallUndoableCommand(GS::UniString("Test Step"), body);
}

API_Attribute Named(API_AttrTypeID type, const char* name) {
    API_Attribute attribute {};
    attribute.header.typeID = type;
    std::strncpy(attribute.header.name, name, sizeof attribute.header.name - 1);
    return attribute;
}

API_Attribute ByIndex(API_AttrTypeID type, API_AttributeIndex index) {
    API_Attribute attribute {};
    attribute.header.typeID = type;
    attribute.header.index = index;
    return attribute;
}

// The caller owns the handle and frees it, here through ACAPI_DisposeAttrDefsHdlsExt. The records
// are copied as raw bytes, so T must be trivially copyable.
template <typename T> T** Handle(const std::vector<T>& items) {
    GSHandle h = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    // data() may be null for an empty vector, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (!items.empty())
        std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(h);
}

TEST_F(Attributes, TheNewProjectHasTheUsualAttributes) {
    UInt32 count = 0;
    ASSERT_EQ(ACAPI_Attribute_GetNum(API_FilltypeID, count), NoError);
    bool solid = false;
    for (API_AttributeIndex i = 1; i <= static_cast<API_AttributeIndex>(count); ++i) {
        API_Attribute fill = ByIndex(API_FilltypeID, i);
        ASSERT_EQ(ACAPI_Attribute_Get(&fill), NoError);
        solid = solid || fill.filltype.subType == APIFill_Solid;
    }
    EXPECT_TRUE(solid);

    API_Attribute white = Named(API_MaterialID, "White");
    ASSERT_EQ(ACAPI_Attribute_Get(&white), NoError);
    EXPECT_NE(white.material.texture.texName[0], 0);
    GS::UniString wide;
    API_Attribute gray = Named(API_MaterialID, "");
    gray.header.uniStringNamePtr = &wide;
    wide = "Gray";
    ASSERT_EQ(ACAPI_Attribute_Get(&gray), NoError);
    EXPECT_EQ(gray.material.texture.texName[0], 0);
    EXPECT_STREQ(gray.header.name, "Gray");
    EXPECT_EQ(gray.header.uniStringNamePtr, &wide);

    for (API_AttrTypeID type : {API_LayerID, API_BuildingMaterialID, API_CompWallID, API_ZoneCatID}) {
        ASSERT_EQ(ACAPI_Attribute_GetNum(type, count), NoError);
        EXPECT_GE(count, 1u) << type;
    }
    API_Attribute missing = Named(API_MaterialID, "Grey");
    EXPECT_EQ(ACAPI_Attribute_Get(&missing), APIERR_BADNAME);
    API_Attribute beyond = ByIndex(API_CompWallID, 99);
    EXPECT_EQ(ACAPI_Attribute_Get(&beyond), APIERR_BADINDEX);
}

TEST_F(Attributes, CompositeSkinsAreSixteenByteRecordsInAHandleOfTheirOwn) {
    std::size_t blocks = HostDriver::LiveMemoryBlocks();
    API_Attribute composite = Named(API_CompWallID, "Cavity Wall");
    ASSERT_EQ(ACAPI_Attribute_Get(&composite), NoError);
    EXPECT_EQ(composite.compWall.useFlags, APICWall_ForWall);

    API_AttributeDefExt defs {};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, composite.header.index, &defs), NoError);
    ASSERT_NE(defs.cwall_compItems, nullptr);
    Int32 size = BMGetHandleSize(reinterpret_cast<GSHandle>(defs.cwall_compItems));
    ASSERT_EQ(size, 3 * 16);
    double total = 0.0;
    for (Int32 offset = 0; offset < size; offset += 16) {
        double thickness;
        std::memcpy(&thickness, reinterpret_cast<const char*>(*defs.cwall_compItems) + offset + 8, 8);
        total += thickness;
    }
    EXPECT_DOUBLE_EQ(total, 0.25);
    EXPECT_DOUBLE_EQ(composite.compWall.totalThick, 0.25);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks + 1);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_EQ(defs.cwall_compItems, nullptr);
    EXPECT_EQ(ACAPI_DisposeAttrDefsHdlsExt(&defs), NoError); // safe on a cleared one
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks);

    HostDriver::FailNthAllocation(1);
    EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, composite.header.index, &defs), APIERR_MEMFULL);
    EXPECT_EQ(defs.cwall_compItems, nullptr);
}

TEST_F(Attributes, CreateAndModifyFollowTheHostsRules) {
    struct Case {
        const char* name;
        std::function<GSErrCode()> call;
        GSErrCode code;
        const char* why;
    };
    auto create = [](API_Attribute attribute, API_AttributeDefExt* defs = nullptr) {
        return [attribute, defs]() mutable { return ACAPI_Attribute_Create(&attribute, defs); };
    };
    API_Attribute unended = Named(API_LayerID, "");
    std::memset(unended.header.name, 'x', sizeof unended.header.name);
    API_Attribute material = Named(API_BuildingMaterialID, "Stone");
    material.buildingMaterial.cutFill = 77;
    API_Attribute bright = Named(API_MaterialID, "Bright");
    bright.material.surfaceRGB = {1.5, 0.0, 0.0};
    API_Attribute renamed = ByIndex(API_LayerID, 2);
    std::strcpy(renamed.header.name, "Base Layer");
    API_Attribute unknown = ByIndex(API_LayerID, 40);
    std::strcpy(unknown.header.name, "Nowhere");
    const Case cases[] = {
        {"a new layer", create(Named(API_LayerID, "Tavro Unit Walls")), NoError, ""},
        {"a name already used", create(Named(API_LayerID, "Structure")), APIERR_ATTREXIST,
         "a layer named \"Structure\" exists"},
        {"the same name of another type", create(Named(API_ZoneCatID, "Structure")), NoError, ""},
        {"no name", create(Named(API_LayerID, "")), APIERR_BADPARS, "needs a name"},
        {"a name without its end", create(unended), APIERR_BADPARS, "no end within its field"},
        {"a cut fill that does not exist", create(material), APIERR_BADINDEX,
         "the cut fill 77 does not exist"},
        {"a colour above 1", create(bright), APIERR_BADPARS, "goes from 0 to 1"},
        {"a composite without skins", create(Named(API_CompWallID, "Thin")), APIERR_BADPARS,
         "one skin at least"},
        {"a line type", create(Named(API_LinetypeID, "Dashed")), APIERR_NOTSUPPORTED, "not kept"},
        {"modify to another's name",
         [renamed]() mutable { return ACAPI_Attribute_Modify(&renamed, nullptr); }, APIERR_ATTREXIST,
         "a layer named \"Base Layer\" exists"},
        {"modify an index that does not exist",
         [unknown]() mutable { return ACAPI_Attribute_Modify(&unknown, nullptr); }, APIERR_BADINDEX,
         "no layer of index 40"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        EXPECT_EQ(InCommand(c.call), c.code) << c.name;
        if (c.code != NoError) {
            EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr(c.why)) << c.name;
        }
        EXPECT_TRUE(HostDriver::Violations().empty()) << c.name;
    }
}

TEST_F(Attributes, ChangesNeedNoCommandAndRollBackWithAFailedOne) {
    API_Attribute layer = Named(API_LayerID, "Tavro Story Walls");
    UInt32 before = 0;
    ACAPI_Attribute_GetNum(API_LayerID, before);
    EXPECT_EQ(InCommand([&] {
                  ACAPI_Attribute_Create(&layer, nullptr);
                  return APIERR_CANCEL;
              }),
              APIERR_CANCEL);
    UInt32 after = 0;
    ACAPI_Attribute_GetNum(API_LayerID, after);
    EXPECT_EQ(after, before);

    // Non-undoable modifiers: allowed outside a command.
    API_Attribute base = ByIndex(API_LayerID, 1);
    ASSERT_EQ(ACAPI_Attribute_Get(&base), NoError);
    base.layer.conClassId = 100;
    ASSERT_EQ(ACAPI_Attribute_Create(&layer, nullptr), NoError);
    ASSERT_EQ(ACAPI_Attribute_Modify(&base, nullptr), NoError);
    EXPECT_TRUE(HostDriver::Violations().empty());
    EXPECT_EQ(layer.header.index, static_cast<API_AttributeIndex>(before + 1));
    API_Attribute read = Named(API_LayerID, "Tavro Story Walls");
    ASSERT_EQ(ACAPI_Attribute_Get(&read), NoError);
    EXPECT_EQ(read.header.index, layer.header.index);
    API_Attribute modified = ByIndex(API_LayerID, 1);
    ASSERT_EQ(ACAPI_Attribute_Get(&modified), NoError);
    EXPECT_EQ(modified.layer.conClassId, 100);
    EXPECT_STREQ(modified.header.name, "Base Layer");
}

TEST_F(Attributes, ACompositeIsCreatedWithItsSkinsAndTheHostSumsThem) {
    API_CWallComponent skin{};
    skin.buildingMaterial = 1;
    skin.fillThick = 0.12;
    API_AttributeDefExt defs {};
    defs.cwall_compItems = Handle(std::vector<API_CWallComponent>{skin, skin});
    API_Attribute composite = Named(API_CompWallID, "Double Concrete");
    composite.compWall.useFlags = APICWall_ForWall | APICWall_ForShell;
    ASSERT_EQ(InCommand([&] { return ACAPI_Attribute_Create(&composite, &defs); }), NoError);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    EXPECT_DOUBLE_EQ(composite.compWall.totalThick, 0.24);
    EXPECT_EQ(composite.compWall.nComps, 2);

    skin.buildingMaterial = 40;
    defs.cwall_compItems = Handle(std::vector<API_CWallComponent>{skin});
    API_Attribute bad = Named(API_CompWallID, "Nothing");
    EXPECT_EQ(InCommand([&] { return ACAPI_Attribute_Create(&bad, &defs); }), APIERR_BADINDEX);
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
}

TEST_F(Attributes, FaultsByKeyHitOnlyThatAttribute) {
    // The key for ACAPI_Attribute_Get is the attribute's name, and it also applies when the same
    // attribute is requested by index. For ACAPI_Attribute_GetNum the key is the kind, here
    // "composite".
    HostDriver::FailCallsFor("ACAPI_Attribute_Get", "Gray", APIERR_GENERAL);
    HostDriver::FailCallsFor("ACAPI_Attribute_GetNum", "composite", APIERR_GENERAL);
    API_Attribute gray = Named(API_MaterialID, "Gray");
    EXPECT_EQ(ACAPI_Attribute_Get(&gray), APIERR_GENERAL);
    API_Attribute second = ByIndex(API_MaterialID, 2); // Gray by its index
    EXPECT_EQ(ACAPI_Attribute_Get(&second), APIERR_GENERAL);
    API_Attribute white = Named(API_MaterialID, "White");
    EXPECT_EQ(ACAPI_Attribute_Get(&white), NoError);
    UInt32 count = 7;
    EXPECT_EQ(ACAPI_Attribute_GetNum(API_CompWallID, count), APIERR_GENERAL);
    EXPECT_EQ(count, 7u); // a failed count is not written
    EXPECT_EQ(ACAPI_Attribute_GetNum(API_BuildingMaterialID, count), NoError);
}

TEST_F(Attributes, ADeletedAttributeKeepsItsPlace) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(
        R"({"attributes":{"composites":[{"name":"A","skins":[{"material":"Brick","thickness":0.1}]},null,
            {"name":"C","use":["slab"],"skins":[{"material":"Brick","thickness":0.2}]}]}})",
        "", &error))
        << error;
    UInt32 count = 0;
    ASSERT_EQ(ACAPI_Attribute_GetNum(API_CompWallID, count), NoError);
    EXPECT_EQ(count, 3u);
    API_Attribute deleted = ByIndex(API_CompWallID, 2);
    EXPECT_EQ(ACAPI_Attribute_Get(&deleted), APIERR_DELETED);
    API_AttributeDefExt defs {};
    EXPECT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, 2, &defs), APIERR_DELETED);
    API_Attribute third = ByIndex(API_CompWallID, 3);
    ASSERT_EQ(ACAPI_Attribute_Get(&third), NoError);
    EXPECT_STREQ(third.header.name, "C");
    EXPECT_EQ(third.compWall.useFlags, APICWall_ForSlab);
}

TEST_F(Attributes, ElementsMustNameAttributesThatExist) {
    API_Element wall {};
    wall.header.type.typeID = API_WallID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&wall, nullptr), NoError);
    wall.wall.endC = {4, 0};
    wall.wall.modelElemStructureType = API_CompositeStructure;
    wall.wall.composite = 9;
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&wall, nullptr); }), APIERR_BADINDEX);
    EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr("the composite 9 does not exist"));
    wall.wall.composite = 1;
    wall.header.layer = 30;
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&wall, nullptr); }), APIERR_BADINDEX);
    EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr("the layer 30 does not exist"));
    wall.header.layer = 2;
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&wall, nullptr); }), NoError);
}

} // namespace
