#include "BuilderTest.hpp"

namespace {

using namespace BuilderTests;
using Tavro::Builders::ZoneBuilder;
using ::testing::Contains;
using ::testing::IsEmpty;
using ZoneBuilderTest = BuilderTest;

API_AttributeIndex AddCategory(const char* name) {
    API_Attribute category {};
    category.header.typeID = API_ZoneCatID;
    return BuilderTest::AddAttribute(category, name);
}

// The host API lets elements be created only inside an undoable command, so the tests wrap their
// creations in this one. The body's error code is what the tests compare.
GSErrCode InZones(const std::function<GSErrCode()>& body) {
    return ACAPI_CallUndoableCommand("Zones", body);
}

std::vector<API_Guid> Labels() {
    GS::Array<API_Guid> labels;
    ACAPI_Element_GetElemList(API_ElemType{API_LabelID, 0}, &labels);
    return std::vector<API_Guid>(labels.begin(), labels.end());
}

GS::UniString LabelText(const API_Guid& label) {
    API_ElementMemo memo {};
    EXPECT_EQ(ACAPI_Element_GetMemo(label, &memo, APIMemoMask_TextContent), NoError);
    GS::UniString text = memo.textContent != nullptr ? *memo.textContent : GS::UniString("(no text)");
    ACAPI_DisposeElemMemoHdls(&memo);
    return text;
}

GS::UniString ZoneName(const API_Guid& zone) {
    return GS::UniString(BuilderTest::Element(zone).zone.roomName);
}

// The zone's first outline coordinate (metres).
API_Coord FirstCoord(const API_Guid& zone) {
    API_ElementMemo memo {};
    EXPECT_EQ(ACAPI_Element_GetMemo(zone, &memo, APIMemoMask_Polygon), NoError);
    const API_Coord first = (*memo.coords)[1];
    ACAPI_DisposeElemMemoHdls(&memo);
    return first;
}

// The name is tried as given, then in capitals, then with underscores for spaces, and the search
// stops at the first hit: "hall" finds HALL on the second try and "dining room" finds dining_room
// on the third. Spellings that come out the same are asked once, so "garage" takes 2 calls and
// "GARAGE" 1, where "Store Room" takes 4. An index of 0 means that none was found.
TEST_F(ZoneBuilderTest, ACategoryIsTriedInFourSpellingsAndEveryAnswerIsKept) {
    const API_AttributeIndex hall = AddCategory("HALL");
    const API_AttributeIndex dining = AddCategory("dining_room");
    struct Case {
        const char* name;
        API_AttributeIndex index;
        int asked;
    };
    const Case cases[] = {
        {"Kitchen", 4, 1}, {"hall", hall, 2}, {"dining room", dining, 3}, {"living room", 2, 4},
        {"garage", 0, 2},  {"GARAGE", 0, 1},  {"Store Room", 0, 4},
    };
    // The second round must give the same indices with no call to the host at all, and that
    // includes the names that were not found. Without keeping those, each zone of an unknown
    // category would repeat its failed lookups.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round == 0 ? " (asked)" : " (kept)"));
            // The call counter keeps running across cases, so only the difference around the one
            // lookup means anything.
            const int before = HostDriver::CallCount("ACAPI_Attribute_Get");
            EXPECT_EQ(ZoneBuilder::GetZoneCategoryIndex(GS::UniString(c.name)), c.index);
            EXPECT_EQ(HostDriver::CallCount("ACAPI_Attribute_Get") - before, round == 0 ? c.asked : 0);
        }
    }
}

TEST_F(ZoneBuilderTest, AContainerZoneIsMovedByItsTransformAndLabelledWithItsSpaceType) {
    PlanContainer container;
    container.bounds = kSquare;
    container.referencePoint = TavroPoint3D{2000, 2000, 0};
    TavroTransform transform;
    transform.m[3] = 1000;
    transform.m[7] = 2000;
    SpaceType living;
    living.displayName = "Living";
    living.className = "living room";

    struct Case {
        const char* name;
        const SpaceType* spaceType;
        const char* zoneName;
        API_AttributeIndex category;
        const char* label;
    };
    const Case cases[] = {{"no space type", nullptr, "Zone", 1, "Zone"},
                          {"a space type", &living, "Living", 2, "Living"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetModel();
        ResetCaches();
        API_Guid zone {};
        ASSERT_EQ(InZones([&] {
                      return ZoneBuilder::CreateZoneFromContainer(container, c.spaceType, 0, transform, zone);
                  }),
                  NoError);
        const API_ZoneType record = Element(zone).zone;
        EXPECT_EQ(ZoneName(zone), c.zoneName);
        EXPECT_EQ(record.catInd, c.category);
        EXPECT_TRUE(record.manual);
        EXPECT_DOUBLE_EQ(record.pos.x, 3.0);
        EXPECT_DOUBLE_EQ(record.pos.y, 4.0);
        EXPECT_DOUBLE_EQ(record.refPos.x, 3.0);
        EXPECT_DOUBLE_EQ(record.refPos.y, 4.0);
        EXPECT_DOUBLE_EQ(FirstCoord(zone).x, 1.0);
        EXPECT_DOUBLE_EQ(FirstCoord(zone).y, 2.0);

        const std::vector<API_Guid> labels = Labels();
        ASSERT_EQ(labels.size(), 1u);
        const API_LabelType label = Element(labels[0]).label;
        EXPECT_EQ(LabelText(labels[0]), c.label);
        EXPECT_EQ(label.parent, zone);
        EXPECT_EQ(label.parentType.typeID, API_ZoneID);
        EXPECT_EQ(label.labelClass, APILblClass_Text);
        EXPECT_DOUBLE_EQ(label.midC.x, 3.0);
        EXPECT_DOUBLE_EQ(label.endC.y, 4.0);
        ExpectCleanCase();
    }
}

TEST_F(ZoneBuilderTest, APolygonZoneIsLabelledOnlyWithLabelDefaults) {
    API_Element defaults {};
    defaults.header.type.typeID = API_LabelID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    defaults.header.guid = APIGuidFromString("{0000000A-0000-0000-0000-000000000001}");
    const API_Guid untouched = APIGuidFromString("{0000000B-0000-0000-0000-000000000002}");

    API_Guid bare {}, labelled {};
    API_Guid noLabel = untouched, label = untouched;
    ASSERT_EQ(InZones([&] {
                  return ZoneBuilder::CreateZoneFromPolygon(kSquare, TavroPoint3D{500, 700, 0}, "Bath",
                                                            "Bathroom", 0, bare, nullptr, &noLabel);
              }),
              NoError);
    ASSERT_EQ(InZones([&] {
                  return ZoneBuilder::CreateZoneFromPolygon(kSquare, TavroPoint3D{500, 700, 0}, "Bath",
                                                            "Bathroom", 0, labelled, &defaults, &label);
              }),
              NoError);
    EXPECT_EQ(noLabel, untouched);
    ASSERT_EQ(Labels(), std::vector<API_Guid>{label});
    EXPECT_NE(label, defaults.header.guid);
    EXPECT_EQ(Element(label).label.parent, labelled);
    EXPECT_EQ(LabelText(label), "Bath");
    EXPECT_EQ(Element(bare).zone.catInd, 5);
    EXPECT_DOUBLE_EQ(Element(bare).zone.pos.x, 0.5);
    EXPECT_DOUBLE_EQ(Element(bare).zone.refPos.y, 0.7);
}

TEST_F(ZoneBuilderTest, AFailedLabelNeverFailsTheZone) {
    struct Case {
        const char* name;
        const char* call;
        const char* warning;
    };
    const Case cases[] = {
        {"label defaults refused", "ACAPI_Element_GetDefaults",
         "[WARNING] ZoneBuilder: Failed to get label defaults: -2130313112"},
        {"label refused", "ACAPI_Element_Create",
         "[WARNING] ZoneBuilder: Failed to create zone label: -2130313112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        ResetCaches();
        HostDriver::FailNthCall(c.call, 2, APIERR_BADPARS);
        PlanContainer container;
        container.bounds = kSquare;
        API_Guid zone {};
        EXPECT_EQ(InZones([&] {
                      return ZoneBuilder::CreateZoneFromContainer(container, nullptr, 0, TavroTransform(),
                                                                  zone);
                  }),
                  NoError);
        EXPECT_EQ(HostDriver::ElementCount(), 1u);
        EXPECT_THAT(Labels(), IsEmpty());
        EXPECT_THAT(ReportTexts(), Contains(c.warning));
        EXPECT_THAT(ReportTexts(),
                    Contains("[WARNING] ZoneBuilder: Zone created but label creation failed: -2130313112"));
        ExpectCleanCase();
    }
}

TEST_F(ZoneBuilderTest, AGrossFloorAreaZoneStandsOnTheFirstPointOfItsOutline) {
    const TavroPolygon outline =
        Polygon({{{1000, 2000}, {5000, 2000}, {5000, 6000}}, {{2000, 3000}, {3000, 3000}, {3000, 4000}}});
    API_Guid zone {};
    ASSERT_EQ(InZones([&] { return ZoneBuilder::CreateGFAZone(outline, "GFA", "Circulation", 0, zone); }),
              NoError);
    const API_ZoneType record = Element(zone).zone;
    EXPECT_EQ(ZoneName(zone), "GFA");
    EXPECT_EQ(record.catInd, 6);
    EXPECT_DOUBLE_EQ(record.pos.x, 1.0);
    EXPECT_DOUBLE_EQ(record.refPos.y, 2.0);
    EXPECT_THAT(Labels(), IsEmpty());
    EXPECT_THAT(ReportTexts(), Contains("[INFO] ZoneBuilder: GFA zone created with 2 sub-polygons (1 hole)"));
}

TEST_F(ZoneBuilderTest, HolesAreCountedInTheLog) {
    const std::vector<std::pair<double, double>> outer = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    const std::vector<std::pair<double, double>> hole = {{1000, 1000}, {1500, 1000}, {1500, 2000}};
    const std::vector<std::pair<double, double>> other = {{2500, 1000}, {3000, 1000}, {3000, 2000}};
    struct Case {
        TavroPolygon outline;
        const char* line; // null: none
    };
    const Case cases[] = {
        {Polygon({outer}), nullptr},
        {Polygon({outer, hole}), "[INFO] ZoneBuilder: Zone created with 2 sub-polygons (1 hole)"},
        {Polygon({outer, hole, other}), "[INFO] ZoneBuilder: Zone created with 3 sub-polygons (2 holes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outline.polylines.GetSize());
        for (bool fromContainer : {false, true}) {
            HostDriver::ResetHost();
            ResetCaches();
            PlanContainer container;
            container.bounds = c.outline;
            API_Guid zone {};
            ASSERT_EQ(InZones([&] {
                          return fromContainer
                                     ? ZoneBuilder::CreateZoneFromContainer(container, nullptr, 0,
                                                                            TavroTransform(), zone)
                                     : ZoneBuilder::CreateZoneFromPolygon(c.outline, TavroPoint3D(), "A", "",
                                                                          0, zone, nullptr, nullptr);
                      }),
                      NoError);
            if (c.line != nullptr) {
                EXPECT_THAT(ReportTexts(), Contains(c.line));
            } else {
                EXPECT_THAT(LinesWith("sub-polygons"), IsEmpty());
            }
            ExpectCleanCase();
        }
    }
}

TEST_F(ZoneBuilderTest, ALongNameIsCutBeforeACharacterThatDoesNotFit) {
    // 254 letters and a character of two UTF-16 units: the field keeps 255 units and its end.
    std::u16string name(254, u'a');
    name += u"\U0001F6CF";
    API_Guid zone {};
    ASSERT_EQ(InZones([&] {
                  return ZoneBuilder::CreateZoneFromPolygon(kSquare, TavroPoint3D(), GS::UniString(name), "",
                                                            0, zone, nullptr, nullptr);
              }),
              NoError);
    EXPECT_EQ(ZoneName(zone).Units(), std::u16string(254, u'a'));
}

TEST_F(ZoneBuilderTest, RefusalsNameTheirCause) {
    const TavroPolygon line = Polygon({{{0, 0}, {1000, 0}}});
    struct Case {
        const char* name;
        std::function<GSErrCode(API_Guid&)> create;
        GSErrCode code;
        const char* line;
    };
    const Case cases[] = {
        {"container without bounds",
         [](API_Guid& z) {
             return ZoneBuilder::CreateZoneFromContainer(PlanContainer(), nullptr, 0, TavroTransform(), z);
         },
         APIERR_BADPARS, "[ERROR] ZoneBuilder: No polygon data in container bounds"},
        {"polygon without polylines",
         [](API_Guid& z) {
             return ZoneBuilder::CreateZoneFromPolygon(TavroPolygon(), TavroPoint3D(), "A", "", 0, z, nullptr,
                                                       nullptr);
         },
         APIERR_BADPARS, "[ERROR] ZoneBuilder: No polygon data in polygon parameter"},
        {"GFA without polylines",
         [](API_Guid& z) { return ZoneBuilder::CreateGFAZone(TavroPolygon(), "A", "", 0, z); },
         APIERR_BADPARS, "[ERROR] ZoneBuilder: No polygon data in polygon parameter"},
        {"a polyline too short",
         [](API_Guid& z) {
             return ZoneBuilder::CreateZoneFromPolygon(Polygon({{{0, 0}}}), TavroPoint3D(), "A", "", 0, z,
                                                       nullptr, nullptr);
         },
         APIERR_BADPARS,
         "[ERROR] ZoneBuilder: Polyline 0 has insufficient points: 1 (minimum 2 required). This may indicate "
         "malformed source data or transformation issues. First point: (0.00, 0.00, 0.00), Last point: "
         "(0.00, 0.00, 0.00)"},
        {"NaN position",
         [](API_Guid& z) {
             return ZoneBuilder::CreateZoneFromPolygon(kSquare, TavroPoint3D{kNaN, 0, 0}, "A", "", 0, z,
                                                       nullptr, nullptr);
         },
         APIERR_BADPARS, "[ERROR] ZoneBuilder: Zone not created: its position is not a finite number"},
        {"NaN transform",
         [](API_Guid& z) {
             PlanContainer container;
             container.bounds = kSquare;
             TavroTransform transform;
             transform.m[0] = kNaN;
             return ZoneBuilder::CreateZoneFromContainer(container, nullptr, 0, transform, z);
         },
         APIERR_BADPARS, "[ERROR] ZoneBuilder: Zone not created: its position is not a finite number"},
        {"polygon refused",
         [line](API_Guid& z) {
             return ZoneBuilder::CreateZoneFromPolygon(line, TavroPoint3D{1500, 0, 0}, "A", "", 0, z, nullptr,
                                                       nullptr);
         },
         APIERR_IRREGULARPOLY,
         "[ERROR] ZoneBuilder: Zone creation failed: -2130313102 (0x81060072) at position (1.50, 0.00)"},
        {"GFA refused", [line](API_Guid& z) { return ZoneBuilder::CreateGFAZone(line, "A", "", 0, z); },
         APIERR_IRREGULARPOLY,
         "[ERROR] ZoneBuilder: Zone creation failed: -2130313102 (0x81060072) on floor 0"},
        {"defaults refused",
         [](API_Guid& z) {
             HostDriver::FailNthCall("ACAPI_Element_GetDefaults", 1, APIERR_BADPARS);
             return ZoneBuilder::CreateGFAZone(kSquare, "A", "", 0, z);
         },
         APIERR_BADPARS, "[ERROR] ZoneBuilder: Zone GetDefaults failed: -2130313112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDriver::ResetHost();
        ResetCaches();
        API_Guid zone {};
        EXPECT_EQ(InZones([&] { return c.create(zone); }), c.code);
        EXPECT_EQ(zone, APINULLGuid);
        EXPECT_EQ(HostDriver::ElementCount(), 0u);
        EXPECT_THAT(ReportTexts(), Contains(c.line));
        ExpectCleanCase();
    }
}

} // namespace
