#include "Commands/PlanImportCommands.hpp"
#include "Main/ProjectCaches.hpp"

#include "CommandTest.hpp"
#include "Utf8.hpp"
#include "WallProjects.hpp"

#include <chrono>
#include <future>

#include <regex>

namespace {

// Each test starts with the builders' caches empty: they hold attribute indices of earlier models.
class PlanImportTest : public TavroTest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ResetProjectCaches();
    }
};
using JSCommands::PlanImportCommands;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Builds the exact error reply of an import. The text goes in unescaped, so it must hold no double
// quotes or backslashes.
std::string Envelope(const std::string& error) {
    return R"({"success":false,"error":")" + error + "\"}";
}
// The reply when the room was found but the plan had nothing to build, as with Plan("").
const std::string kNothingCreated = Envelope("Error importing plan: -2130313112");
const std::string kNoReference =
    "Missing 'reference' field and no cached reference point available. Please call getZoneAtPoint() first "
    "to establish a reference point, or include 'reference' in your JSON.";

// One wall inside the 4 x 5 m room, 100 mm thick, from (1000, 1000) to (3000, 1000) mm.
const std::string kOneWall =
    R"("wallGuides":{"edgeGraph":{"edges":[[0,1]],"vertices":[[1000,1000,0],[3000,1000,0]]},)"
    R"("guides":{"0":{"source":"unit-plan","geometry":{"type":"simple","width":100}}}})";

// A unit plan with these members after its type and id.
std::string Plan(const std::string& members) {
    // The comma depends on the members, so Plan("") is still well-formed JSON: a plan with type
    // and id that builds nothing.
    return R"({"type":"plan_template","planType":"unit","id":"P")" + (members.empty() ? "" : "," + members) +
           "}";
}
// An empty reference leaves the field out altogether, which sends the import to the cached point.
// The default point, 1500 and 2000 mm, lies inside the 4 x 5 m room.
std::string Argument(const std::string& plan, const std::string& reference = R"({"x":1500,"y":2000})") {
    return "{" + (reference.empty() ? "" : R"("reference":)" + reference + ",") + R"("planTemplate":)" +
           plan + "}";
}

GS::Ref<JS::Base> Text(const std::string& utf8) {
    // Length and code page are given explicitly so that text beyond ASCII, such as a Cyrillic
    // display name, arrives unchanged.
    return GS::Ref<JS::Base>(
        new JS::Value(GS::UniString(utf8.c_str(), static_cast<USize>(utf8.size()), CC_UTF8)));
}
std::string Import(const GS::Ref<JS::Base>& argument) {
    // A reply that is not a text value becomes "(no text)", so the test fails on a readable
    // comparison instead of a null pointer.
    auto text = GS::DynamicCast<JS::Value>(PlanImportCommands::ImportPlanFromJSON(argument));
    return text == nullptr ? "(no text)" : TavroTest::Utf8(text->GetString());
}

// A door in the middle of the room's north wall (W3, y = 5 m).
const std::string kNorthDoor =
    R"("transitions":[{"id":"D1","type":"door","location":[2000,5000,0],"direction":[0,1,0],"definitionId":"door900"}])";

// A square container of the space type, 1 m from (1000, 2000) mm, moved by the transform.
std::string Container(const std::string& id, const std::string& spaceTypeId,
                      const std::string& transform = "[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]") {
    // The default transform is the identity. The first four numbers of the matrix act on x, which
    // the overflow test uses to push the bounds out of range. Both ids are inserted unescaped.
    return R"({"type":"container","containedPlanType":"space","id":")" + id + R"(","spaceTypeId":")" +
           spaceTypeId +
           R"(","bounds":{"type":"polygon","polylines":[{"type":"polyline","points":)"
           R"([[1000,2000,0],[2000,2000,0],[2000,3000,0],[1000,3000,0]]}]},)"
           R"("transform":)" +
           transform + R"(,"referencePoint":[1500,2500,0]})";
}

std::vector<std::string> ZoneNames() {
    std::vector<std::string> names;
    GS::Array<API_Guid> zones;
    ACAPI_Element_GetElemList(API_ElemType{API_ZoneID, 0}, &zones);
    for (const API_Guid& guid : zones) {
        API_Element zone {};
        zone.header.guid = guid;
        ACAPI_Element_Get(&zone);
        names.push_back(TavroTest::Utf8(GS::UniString(zone.zone.roomName)));
    }
    return names;
}

TEST_F(PlanImportTest, RefusesMalformedArgumentsWithExactTexts) {
    TavroTest::OpenWalls(TavroTest::RectangleRoom());
    struct Case {
        GS::Ref<JS::Base> argument;
        bool cached;
        std::string logged;
        std::string reply;
    };
    const std::string plan = Plan(kOneWall);
    const std::string badFormat =
        "Invalid JSON object format. Expected: {reference: {x, y}, planTemplate: object}";
    const Case cases[] = {
        {GS::Ref<JS::Base>(), false, "Expected string parameter", "Expected string parameter"},
        {GS::Ref<JS::Base>(new JS::Value(5)), false, "Expected string parameter",
         "Expected string parameter"},
        {Text(""), false, "Empty parameter string", "Empty parameter string"},
        {Text(" " + Argument(plan)), false,
         "Invalid parameter format. Expected JSON object with reference and planTemplate.",
         "Invalid parameter format. Use: ACAPI.importPlan(JSON.stringify({reference: {x, y}, planTemplate: "
         "object}))"},
        {Text("{} {}"), false, "Failed to parse parameter as JSON object", badFormat},
        {Text("{[1]}"), false, "Failed to parse parameter as JSON object", badFormat},
        // Numbers beyond the double range never reach the import.
        {Text(Argument(plan, R"({"x":1e400,"y":0})")), false, "Failed to parse parameter as JSON object",
         badFormat},
        // Numbers no building has: a reference 1e305 mm away, a wall 2 km thick, a wall end 1e9 mm away.
        {Text(Argument(plan, R"({"x":1e305,"y":0})")), false, "reference.x: 1e+305 mm is outside \xB1" "1e+08 mm",
         "reference.x: 1e+305 mm is outside \u00b11e+08 mm"},
        {Text(Argument(Plan(std::regex_replace(kOneWall, std::regex("\"width\":100"), "\"width\":2e6")))), false,
         "Error parsing planTemplate: planTemplate.wallGuides.guides[0].geometry.width: 2e+06 mm is outside "
         "\xB1" "1e+06 mm",
         "Parse error: planTemplate.wallGuides.guides[0].geometry.width: 2e+06 mm is outside \u00b11e+06 mm"},
        {Text(Argument(Plan(std::regex_replace(kOneWall, std::regex("3000,1000"), "3000,1e9")))), false,
         "Error parsing planTemplate: planTemplate.wallGuides.vertices[1].y: 1e+09 mm is outside \xB1" "1e+08 mm",
         "Parse error: planTemplate.wallGuides.vertices[1].y: 1e+09 mm is outside \u00b11e+08 mm"},
        {Text(Argument(plan, R"({"y":2000})")), true, "'reference.x' must be a number",
         "'reference.x' must be a number (in millimeters)"},
        {Text(Argument(plan, R"({"x":1200})")), true, "'reference.y' must be a number",
         "'reference.y' must be a number (in millimeters)"},
        {Text(Argument(plan, R"({"x":"1200","y":0})")), true, "'reference.x' must be a number",
         "'reference.x' must be a number (in millimeters)"},
        {Text(Argument(plan, R"("here")")), false,
         "No reference field provided and no cached reference available", kNoReference},
        {Text(Argument(plan, "[1500,2000]")), false,
         "No reference field provided and no cached reference available", kNoReference},
        {Text(R"({"reference":{"x":1,"y":2}})"), false, "Missing 'planTemplate' field in parameter object",
         "Missing 'planTemplate' field"},
        {Text(R"({"reference":{"x":1,"y":2},"planTemplate":[]})"), false,
         "'planTemplate' field must be an object",
         "'planTemplate' must be an object (the plan template data)"},
    };
    for (const Case& c : cases) {
        PlanImportCommands::InvalidateCaches();
        if (c.cached)
            PlanImportCommands::SetCachedReferencePoint(1500, 2000);
        HostDriver::ResetHost();
        ResetProjectCaches();
        TavroTest::OpenWalls(TavroTest::RectangleRoom());
        EXPECT_EQ(Import(c.argument), Envelope(c.reply)) << c.logged;
        EXPECT_TRUE(Logged("[ERROR] PlanImportCommands: " + c.logged)) << c.logged;
        EXPECT_THAT(HostDriver::UndoSteps(), IsEmpty()) << c.logged;
        EXPECT_EQ(HostDriver::ElementCount(), 4u) << c.logged;
    }
    // Another kind of page object is the wrapper's to answer.
    EXPECT_THROW(PlanImportCommands::ImportPlanFromJSON(GS::Ref<JS::Base>(new JS::Array())),
                 GS::ClassCastException);
}

TEST_F(PlanImportTest, ReferenceComesFromTheArgumentElseFromTheCache) {
    TavroTest::OpenWalls(TavroTest::RectangleRoom());
    const std::string withoutReference = Argument(Plan(kOneWall), "");
    EXPECT_EQ(Import(Text(withoutReference)), Envelope(kNoReference));

    PlanImportCommands::SetCachedReferencePoint(1000, 1500);
    PlanImportCommands::SetCachedReferencePoint(2000, 2500);
    EXPECT_TRUE(Logged("[INFO] PlanImportCommands: Saving initial reference point: (1000.00, 1500.00) mm"));
    EXPECT_TRUE(
        Logged("[INFO] PlanImportCommands: Overwriting cached reference point: OLD=(1000.00, 1500.00) mm, "
               "NEW=(2000.00, 2500.00) mm"));

    // The explicit point, in whole millimetres, lies south of the room: no room there, the cache unused.
    EXPECT_EQ(Import(Text(Argument(Plan(kOneWall), R"({"x":1200,"y":-350})"))),
              Envelope("Error importing plan: -2130313102"));
    EXPECT_TRUE(
        Logged("[ERROR] PlanImportCommands: Cannot create zone at this location. The reference point must "
               "be inside a fully enclosed space with walls. Please click a point inside a closed room or "
               "create a zone manually in Archicad first."));
    EXPECT_THAT(HostDriver::ElementCount(), 4u);

    // The cache still holds the second point, inside the room.
    EXPECT_THAT(Import(Text(withoutReference)), HasSubstr(R"({"success":true)"));
    EXPECT_TRUE(Logged("[INFO] PlanImportCommands: Using cached reference from previous getZoneAtPoint: "
                       "(2000.00, 2500.00) mm"));

    PlanImportCommands::InvalidateCaches();
    EXPECT_EQ(Import(Text(withoutReference)), Envelope(kNoReference));
}

TEST_F(PlanImportTest, AZoneAtThePointGivesTheWallsAndNoTemporaryZone) {
    TavroTest::ProjectExtras extras;
    // The outline is in metres and the reference in millimetres: 1500 and 2000 mm is the point
    // (1.5, 2), well inside this zone.
    extras.elements = {
        R"({"type":"zone","id":"Z","name":"Room","outline":[[0.1,0.1],[3.9,0.1],[3.9,4.9],[0.1,4.9]]})"};
    TavroTest::OpenWalls(TavroTest::RectangleRoom(), extras);
    EXPECT_THAT(Import(Text(Argument(Plan(kOneWall + "," + kNorthDoor)))), HasSubstr("Doors: 1"));
    ASSERT_EQ(HostDriver::UndoSteps().size(), 1u);
    const HostDriver::UndoStep step = HostDriver::UndoSteps()[0];
    EXPECT_EQ(step.name, "Import Tavro Plan");
    EXPECT_THAT(step.deleted, IsEmpty());
    // With a zone already there, the import has no reason to make one and clean it up. No delete
    // call also means that the project's own zone was left alone.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Delete"), 0);
    EXPECT_THAT(ZoneNames(), ElementsAre("Room"));
}

// Without a zone the room is found by a temporary zone, or by the wall graph when the host makes
// none; the temporary zone is gone again within the one undo step, also when nothing was built.
TEST_F(PlanImportTest, WithoutAZoneTheRoomIsFoundInTheSameUndoStep) {
    struct Case {
        const char* name;
        std::string rooms;
        std::string plan;
        std::string reply;
    };
    // Makes the host refuse a zone at (1.5, 2) m, the default reference point. Read as a signed
    // 32-bit number, 0x81060069 is -2130313111, the code that other tests expect in the reply.
    const std::string noZone = R"([{"at":[1.5,2],"method":"both","fail":"0x81060069"}])";
    const Case cases[] = {
        {"temporary zone", "", Plan(kOneWall + "," + kNorthDoor), "Doors: 1"},
        {"temporary zone, nothing built", "", Plan(""), kNothingCreated},
        {"wall graph", noZone, Plan(kOneWall + "," + kNorthDoor), "Doors: 1"},
        {"wall graph, nothing built", noZone, Plan(""), kNothingCreated},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        ResetProjectCaches();
        // With rollback on, the host would undo a failed import and hide a leftover zone. Keeping
        // the step shows that the import removes its temporary zone itself, also when nothing was
        // built.
        HostDriver::SetRollbackOnFailure(false);
        TavroTest::ProjectExtras extras;
        extras.rooms = c.rooms;
        TavroTest::OpenWalls(TavroTest::RectangleRoom(), extras);
        EXPECT_THAT(Import(Text(Argument(c.plan))), HasSubstr(c.reply)) << c.name;
        ASSERT_EQ(HostDriver::UndoSteps().size(), 1u) << c.name;
        EXPECT_EQ(HostDriver::UndoSteps()[0].name, "Import Tavro Plan") << c.name;
        EXPECT_THAT(ZoneNames(), IsEmpty()) << c.name;
        // Where the host makes the temporary zone there is one delete; where it refuses, there is
        // nothing to delete.
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Delete"), c.rooms.empty() ? 1 : 0) << c.name;
        // The story settings are read only on the way to the wall graph, so this call count tells
        // which of the two ways found the room.
        EXPECT_EQ(HostDriver::CallCount("ACAPI_ProjectSetting_GetStorySettings") > 0, !c.rooms.empty())
            << c.name;
    }
    // Puts the setting back to true for the tests that run after this one.
    HostDriver::SetRollbackOnFailure(true);
}

// The wall graph is built on the active story, or on the ground floor when the stories cannot be read.
TEST_F(PlanImportTest, TheWallGraphFallsBackToTheGroundFloor) {
    TavroTest::ProjectExtras extras;
    extras.rooms = R"([{"at":[1.5,2],"method":"both","fail":"0x81060069"}])";
    extras.activeStory = 1; // the room's walls are on the ground floor
    TavroTest::OpenWalls(TavroTest::RectangleRoom(), extras);
    // The graph on story 1 finds no walls, and the reply carries the code of the refused zone, not
    // one of the graph's own.
    EXPECT_EQ(Import(Text(Argument(Plan(kOneWall)))), Envelope("Error importing plan: -2130313111"));
    // Nothing in the project has changed, but once the stories cannot be read the graph uses the
    // ground floor, where the walls are, and the import succeeds.
    HostDriver::FailNthCall("ACAPI_ProjectSetting_GetStorySettings", 1, APIERR_GENERAL);
    EXPECT_THAT(Import(Text(Argument(Plan(kOneWall + "," + kNorthDoor)))), HasSubstr("Doors: 1"));
}

// A temporary zone is deleted on a second try; when that fails too the import answers an error,
// so the host undoes the step, and a host that keeps the step still tells the page of the failure.
TEST_F(PlanImportTest, ATemporaryZoneThatCannotBeDeletedFailsTheImport) {
    struct Case {
        const char* name;
        int failedDeletes;
        bool rollback;
        std::string reply;
        std::size_t elements;
    };
    // The element counts start from four walls. A successful import adds one wall and makes 5, an
    // undone one returns to 4, and a kept failure has the new wall and the stuck zone, 6. The code
    // in the replies is that of the injected APIERR_GENERAL.
    const Case cases[] = {
        {"second try deletes it", 1, true, R"({"success":true)", 5},
        {"both tries fail: undone", 2, true, Envelope("Error importing plan: -2130313215"), 4},
        {"both tries fail, the host keeps the step", 2, false, Envelope("Error importing plan: -2130313215"),
         6},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        ResetProjectCaches();
        HostDriver::SetRollbackOnFailure(c.rollback);
        TavroTest::OpenWalls(TavroTest::RectangleRoom());
        // Fails the first calls in a row: with 1 the second try goes through, with 2 both tries
        // fail.
        for (int n = 1; n <= c.failedDeletes; ++n)
            HostDriver::FailNthCall("ACAPI_Element_Delete", n, APIERR_GENERAL);
        EXPECT_THAT(Import(Text(Argument(Plan(kOneWall)))), HasSubstr(c.reply)) << c.name;
        EXPECT_EQ(HostDriver::ElementCount(), c.elements) << c.name;
        // Two calls in each case mean that the delete is retried once and then given up.
        EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_Delete"), 2) << c.name;
        EXPECT_TRUE(
            Logged("[WARNING] PlanImportCommands: Failed to delete temporary zone (error: -2130313215)"))
            << c.name;
        // Comparing with a condition also demands that this error line is absent when the second
        // try worked. The warning above appears in each case, since the first try fails in each.
        EXPECT_EQ(Logged("[ERROR] PlanImportCommands: The temporary zone could not be deleted (error: "
                         "-2130313215); the import is undone"),
                  c.failedDeletes == 2)
            << c.name;
    }
    HostDriver::SetRollbackOnFailure(true);
}

TEST_F(PlanImportTest, ASearchOrRoomThatFailsBuildsNothing) {
    TavroTest::OpenWalls(TavroTest::RectangleRoom());
    HostDriver::FailNthCall("ACAPI_Element_SearchElementByCoord", 1, APIERR_GENERAL);
    EXPECT_EQ(Import(Text(Argument(Plan(kOneWall)))),
              Envelope("Failed to search for zone (error: -2130313215)"));
    EXPECT_THAT(HostDriver::UndoSteps(), IsEmpty());

    // Outside every room the temporary zone's own code reaches the page, with the line that explains it.
    EXPECT_EQ(Import(Text(Argument(Plan(kOneWall), R"({"x":10000,"y":2000})"))),
              Envelope("Error importing plan: -2130313102"));
    EXPECT_EQ(HostDriver::ElementCount(), 4u);
    EXPECT_THAT(LinesWith("[ERROR] PlanImportCommands: Cannot create zone at this location."),
                Not(IsEmpty()));

    // A code outside the host's polygon range is named as it is.
    HostDriver::ResetHost();
    ResetProjectCaches();
    TavroTest::ProjectExtras extras;
    extras.rooms = R"([{"at":[10,2],"method":"both","fail":"0x80000001"}])";
    TavroTest::OpenWalls(TavroTest::RectangleRoom(), extras);
    EXPECT_EQ(Import(Text(Argument(Plan(kOneWall), R"({"x":10000,"y":2000})"))),
              Envelope("Error importing plan: -2147483647"));
    EXPECT_TRUE(Logged("[ERROR] PlanImportCommands: Failed to create temporary zone (error: -2147483647)"));
    EXPECT_THAT(LinesWith("Cannot create zone at this location"), IsEmpty());
    EXPECT_EQ(HostDriver::ElementCount(), 4u);
}

TEST_F(PlanImportTest, TheWallGraphListsEachWallOfTheRoomOnce) {
    // A second room north of the first cuts its north wall W3 at (2, 5) into two edges of the face.
    std::vector<TavroTest::TestWall> walls = TavroTest::RectangleRoom();
    // The new walls run from the corner (4, 5) around to (2, 5), the middle of W3. W3 then borders
    // the first room with two edges, and listing walls edge by edge would name it twice.
    walls.push_back({4, 5, 6, 5});
    walls.push_back({6, 5, 6, 8});
    walls.push_back({6, 8, 2, 8});
    walls.push_back({2, 8, 2, 5});
    TavroTest::OpenWalls(walls);
    GS::Array<API_Guid> found;
    ASSERT_TRUE(PlanImportCommands::TryWallGraphFallback(API_Coord{1.5, 2.0}, 0, found));
    std::vector<std::string> names;
    for (const API_Guid& wall : found)
        names.push_back(HostDriver::ElementName(wall));
    // Sorted because the order in which the graph returns the walls is not part of the check. A
    // duplicate would still show.
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("W1", "W2", "W3", "W4"));
    EXPECT_TRUE(Logged("[INFO] PlanImportCommands: WallGraph fallback: Found 4 boundary walls"));

    found.Clear();
    // The point lies east of both rooms. A failed search returns false and leaves the array empty,
    // so the caller gets no walls from a partial result.
    EXPECT_FALSE(PlanImportCommands::TryWallGraphFallback(API_Coord{10.0, 2.0}, 0, found));
    EXPECT_TRUE(found.IsEmpty());
}

TEST_F(PlanImportTest, PageTextsKeepTheirCharactersAndStayOutOfFormats) {
    TavroTest::OpenWalls(TavroTest::RectangleRoom());
    // The first container finds its space type and becomes a zone. The second names a type missing
    // from spaceTypes and is skipped with a warning. Its ids look like printf conversions and must
    // come out letter for letter, which they would not if page text were used as a format string.
    const std::string plan =
        Plan(R"("spaceTypes":[{"id":"k","color":"#ffcc00","displayName":"Кухня"}],"subContainers":[)" +
             Container("C1", "k") + "," + Container("%s%n", "%d%s") + "]");
    EXPECT_THAT(Import(Text(Argument(plan))), HasSubstr("Zones: 1"));
    EXPECT_THAT(ZoneNames(), ElementsAre("Кухня"));
    EXPECT_TRUE(
        Logged("[WARNING] BuildingOrchestrator: SpaceType not found for container %s%n (spaceTypeId: %d%s)"));
}

// The reply to a missing point is built once the cache is free again: error reporting, which
// hears of the error line, may need the cache meanwhile.
TEST_F(PlanImportTest, TheMissingReferenceReplyIsBuiltOutsideTheCacheLock) {
    TavroTest::OpenWalls(TavroTest::RectangleRoom());
    // It starts as true and would stay so if the listener never ran, which is why the test also
    // asserts that the store was started.
    bool storedWhileReplying = true;
    std::future<void> store; // kept beyond the listener, which must not wait for it to end
    HostDriver::OnReport([&](const HostDriver::ReportLine& line) {
        // Acts on the first error line only. Storing a point writes an information line of its
        // own, and the first condition lets that one pass.
        if (line.text.find("[ERROR]") == std::string::npos || store.valid())
            return;
        // The store runs on another thread and the wait is limited to five seconds. If the import
        // held the cache lock while reporting, the store could not finish, the wait would time out
        // and the flag would become false, without a deadlock.
        store = std::async(std::launch::async, [] { PlanImportCommands::SetCachedReferencePoint(1, 2); });
        storedWhileReplying = store.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    });
    EXPECT_EQ(Import(Text(Argument(Plan(kOneWall), ""))), Envelope(kNoReference));
    // The listener refers to local variables of this test, so it must be removed before they go
    // out of scope.
    HostDriver::OnReport(nullptr);
    ASSERT_TRUE(store.valid());
    store.wait();
    EXPECT_TRUE(storedWhileReplying);
}

TEST_F(PlanImportTest, CoordinatesThatOverflowFailBeforeAnythingIsMade) {
    // The matrix entries are finite and pass the JSON parser; only multiplying them by the bounds
    // goes past the largest double, about 1.8e308. Here 1e308 times 1000 gives infinity. In the
    // next matrix 1e306 times 1000 and -1e306 times 2000 overflow to opposite signs, and their sum
    // is not a number.
    const std::string huge = "[1e308,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]";
    const std::string notANumber = "[1e306,-1e306,0,0,0,1,0,0,0,0,1,0,0,0,0,1]"; // inf - inf
    const std::pair<std::string, std::string> cases[] = {
        {Container("C1", "k", huge), "subContainers[0].bounds"},
        {Container("C1", "k", notANumber), "subContainers[0].bounds"},
    };
    for (const auto& [container, where] : cases) {
        HostDriver::ResetHost();
        ResetProjectCaches();
        TavroTest::OpenWalls(TavroTest::RectangleRoom());
        // The plan also holds a wall that could be built. With no undo step and still four
        // elements, the check must have covered the whole plan before the first element was made.
        const std::string plan = Plan(
            kOneWall + R"(,"spaceTypes":[{"id":"k","color":"#ffcc00","displayName":"K"}],"subContainers":[)" +
            container + "]");
        EXPECT_EQ(Import(Text(Argument(plan))),
                  Envelope("Plan coordinates must be finite numbers (in millimeters): " + where));
        EXPECT_THAT(HostDriver::UndoSteps(), IsEmpty()) << where;
        EXPECT_EQ(HostDriver::ElementCount(), 4u) << where;
    }
}

} // namespace
