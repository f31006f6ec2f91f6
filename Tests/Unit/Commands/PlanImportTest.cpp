#include "Commands/PlanImportCommands.hpp"

#include "CommandTest.hpp"
#include "Utf8.hpp"
#include "WallProjects.hpp"

#include <atomic>
#include <chrono>
#include <future>

namespace {

using PlanImportTest = TavroTest::CommandTest;
using JSCommands::PlanImportCommands;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Envelope(const std::string& error) {
    return R"({"success":false,"error":")" + error + "\"}";
}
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
    return R"({"type":"plan_template","planType":"unit","id":"P")" + (members.empty() ? "" : "," + members) +
           "}";
}
std::string Argument(const std::string& plan, const std::string& reference = R"({"x":1500,"y":2000})") {
    return "{" + (reference.empty() ? "" : R"("reference":)" + reference + ",") + R"("planTemplate":)" +
           plan + "}";
}

GS::Ref<JS::Base> Text(const std::string& utf8) {
    return GS::Ref<JS::Base>(
        new JS::Value(GS::UniString(utf8.c_str(), static_cast<USize>(utf8.size()), CC_UTF8)));
}
std::string Import(const GS::Ref<JS::Base>& argument) {
    auto text = GS::DynamicCast<JS::Value>(PlanImportCommands::ImportPlanFromJSON(argument));
    return text == nullptr ? "(no text)" : TavroTest::Utf8(text->GetString());
}

std::vector<std::string> ZoneNames() {
    std::vector<std::string> names;
    GS::Array<API_Guid> zones;
    ACAPI_Element_GetElemList(API_ElemType{API_ZoneID, 0}, &zones);
    for (const API_Guid& guid : zones) {
        API_Element zone;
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
              Envelope("Error importing plan: -2130313111"));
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

} // namespace
