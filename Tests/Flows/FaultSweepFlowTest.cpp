#include "AddOnFlows.hpp"
#include "BuildingSummary.hpp"
#include "FaultSweep.hpp"
#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"
#include "WallProjects.hpp"

#include <filesystem>
#include <map>
#include <set>

namespace {

using namespace TavroTest;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// Every run of the sweep is clean; the report tells what the flow did.
SweepReport ExpectCleanSweep(const Flow& flow) {
    SweepReport report = RunFaultSweep(flow);
    EXPECT_THAT(report.problems, IsEmpty()) << flow.name;
    // One plain run, one for each host call and one for each allocation: 12 calls and 30
    // allocations must give 43 runs. A smaller number would mean that some faults were not tried.
    EXPECT_EQ(report.runs, 1 + static_cast<int>(report.calls.size()) + report.allocations) << flow.name;
    return report;
}

using FaultSweepFlowTest = HostTest;

// A setup of two steps.
template <typename First, typename Then> std::function<void()> after(First first, Then then) {
    // Both steps are captured by value, because the returned function is called long after the
    // arguments of `after` are gone, and more than once.
    return [first, then] {
        first();
        then();
    };
}

TEST_F(FaultSweepFlowTest, PaletteFlows) {
    // Makes an action that sends one message to one palette. Palette and id are copied into the
    // inner lambda, since these parameters end with the call.
    auto message = [](const GS::Guid& palette, API_PaletteMessageID id) {
        return [palette, id] { return PaletteMessage(palette, id); };
    };
    const Flow flows[] = {
        LoadedAddOnFlow("the menu shows the native palette", {}, ChooseMenuItem),
        LoadedAddOnFlow("the menu hides the native palette", ShowNativePalette, ChooseMenuItem),
        LoadedAddOnFlow("Upload opens the browser palette", ShowNativePalette,
                        [] { return ClickNativeButton(3); }),
        LoadedAddOnFlow("Download loads its page into the open browser palette", OpenBrowserPalette,
                        [] { return ClickNativeButton(2); }),
        LoadedAddOnFlow(
            "Generate Plan finds no room",
            [] {
                // The point is queued in the setup so that every run has one to take. No walls are
                // opened here, hence no room to find.
                ShowNativePalette();
                HostDriver::QueuePoint({1.5, 2.0, 0.0});
            },
            [] { return ClickNativeButton(1); }),
        LoadedAddOnFlow("the host closes the browser palette", OpenBrowserPalette,
                        message(BrowserPaletteGuid(), APIPalMsg_ClosePalette)),
        LoadedAddOnFlow("the host reopens the browser palette",
                        after(OpenBrowserPalette, message(BrowserPaletteGuid(), APIPalMsg_ClosePalette)),
                        message(BrowserPaletteGuid(), APIPalMsg_OpenPalette)),
        LoadedAddOnFlow("the host reopens the native palette",
                        after(ShowNativePalette, message(NativePaletteGuid(), APIPalMsg_ClosePalette)),
                        message(NativePaletteGuid(), APIPalMsg_OpenPalette)),
        LoadedAddOnFlow(
            "the host hides and shows the palettes", OpenBrowserPalette,
            [] {
                // Two messages to two palettes, four in all: both palettes are hidden before
                // either is shown again.
                for (API_PaletteMessageID id : {APIPalMsg_HidePalette_Begin, APIPalMsg_HidePalette_End})
                    for (const GS::Guid& palette : {NativePaletteGuid(), BrowserPaletteGuid()})
                        PaletteMessage(palette, id);
                // No single answer stands for the four messages, so the flow gives a fixed code
                // and the sweep looks at what happened on the way.
                return FlowAnswer::Code(NoError);
            }),
        LoadedAddOnFlow("a selection change reaches the page", OpenBrowserPalette,
                        [] { return FlowAnswer::Code(HostDriver::FireSelectionChange()); }),
        LoadedAddOnFlow("quitting ends both palettes", OpenBrowserPalette,
                        [] {
                            HostDriver::FireProjectEvent(APINotify_Quit);
                            return FlowAnswer::Code(NoError);
                        }),
        PageCommandFlow("closeBrowserPalette", ""),
    };
    // A flow that made no host call would leave the sweep nothing to fail and would pass without
    // proving much.
    for (const Flow& flow : flows)
        EXPECT_THAT(ExpectCleanSweep(flow).calls, Not(IsEmpty())) << flow.name;
}

TEST_F(FaultSweepFlowTest, BIMImportSettingsPageCommands) {
    const std::string text = FixtureText("bim_settings.json");
    // The page hands over the settings as text, so the JSON document is wrapped once more as a
    // JSON string. The replies below are wrapped the same way.
    const std::string settings = JsonString(text);
    SweepReport stored = ExpectCleanSweep(PageCommandFlow("setBIMImportSettings", settings));
    EXPECT_EQ(stored.reply, JsonString(R"({"success":true,"message":"BIM import settings saved"})"));
    EXPECT_THAT(stored.calls, Contains("ACAPI_WriteReport"));

    // The text breaks off after the colon. A refused command is swept too, because its error path
    // also calls the host.
    SweepReport refused =
        ExpectCleanSweep(PageCommandFlow("setBIMImportSettings", JsonString("{\"walls\":")));
    EXPECT_EQ(refused.reply, JsonString(R"({"success":false,"error":"JSON parse error: Invalid value."})"));
    EXPECT_THAT(refused.calls, Contains("ACAPI_WriteReport"));

    // Reading answers from the add-on's own store: no host call to fail.
    SweepReport read = ExpectCleanSweep(PageCommandFlow(
        "getBIMImportSettings", "", [settings] { CallPage("setBIMImportSettings", settings); }));
    // The reply is exactly the text that the setup stored, so settings come back unaltered.
    EXPECT_EQ(read.reply, settings);
    // Storing the settings in the setup does call the host, as seen above; the list is empty
    // because it covers the action only.
    EXPECT_THAT(read.calls, IsEmpty());
}

TEST_F(FaultSweepFlowTest, AvailableElementTypesPageCommand) {
    // Reads attributes and library parts only; every failure leaves an entry out.
    SweepReport report = ExpectCleanSweep(PageCommandFlow("getAvailableElementTypes", ""));
    // These two calls show that both sources were read, the attributes and the library parts.
    EXPECT_THAT(report.calls, Contains("ACAPI_Attribute_GetDefExt"));
    EXPECT_THAT(report.calls, Contains("ACAPI_LibraryPart_Get"));
}

// A box morph and a slab grouped with an object, both selected: every road of the two mesh
// exports reads the host.
void OpenExportProject() {
    TavroTest::OpenTextOrThrow(
        R"({"elements":[{"type":"morph","id":"M","body":{"box":[[0,0,0],[1,1,1]],"color":[1,0.5,0]}},
                    {"type":"slab","id":"S","outline":[[0,0],[2,0],[2,1]],"thickness":0.2},
                    {"type":"object","id":"O","position":[3,0],"part":"Door"}],
                    "groups":[["S","O"]],"selection":["M","S"]})");
}

TEST_F(FaultSweepFlowTest, ModelExportPageCommands) {
    SweepReport context = ExpectCleanSweep(PageCommandFlow("getContext", "", OpenExportProject));
    // The quotes are escaped because this command answers with JSON inside a string. The mass
    // export below answers with a bare object, so its quotes are plain.
    EXPECT_THAT(context.reply, testing::HasSubstr(R"(\"hash\":)"));
    EXPECT_THAT(context.calls, Contains("ACAPI_ModelAccess_GetComponent"));
    SweepReport masses = ExpectCleanSweep(PageCommandFlow("getBuildingMassAsJson", "", OpenExportProject));
    EXPECT_THAT(masses.reply, testing::HasSubstr(R"("type":"array<mesh>")"));
}

TEST_F(FaultSweepFlowTest, GridLinesCenterlinesAndStoryWalls) {
    // One project serves all three commands: two grid objects, one with coordinates and one
    // without, a line and a polyline on different stories, and two walls. Everything is selected,
    // since each command starts from the selection.
    auto open = [] {
        TavroTest::OpenTextOrThrow(R"({
          "geolocation": {"surveyPoint": [1, 1, 0]},
          "stories": {"list": [{"level": 0}, {"level": 3}]},
          "elements": [
            {"type": "object", "id": "G1", "position": [0, 0], "part": "Door", "variation": "GREL",
             "parameters": {"AC_Length": {"type": "length", "value": 8}}},
            {"type": "object", "id": "G2", "position": [0, 0], "part": "Door", "variation": "GREL",
             "parameters": {"AC_Length": 1}, "coordinates": [[0, 0], [0, 6], [8, 6]]},
            {"type": "line", "id": "L1", "begin": [0, 0], "end": [8, 0]},
            {"type": "polyline", "id": "P1", "story": 1, "points": [[0, 0], [8, 0], [8, 6]]},
            {"type": "wall", "id": "W1", "begin": [0, 0], "end": [8, 0], "thickness": 0.2},
            {"type": "wall", "id": "W2", "begin": [20, 0], "end": [28, 0], "thickness": 0.2}],
          "selection": ["G1", "G2", "L1", "P1", "W1", "W2"]})");
    };
    // The page counts in millimetres and the project in metres. The polygon therefore reaches from
    // -1 to 9 in x, which takes in wall W1 (0 to 8) and leaves out W2 (20 to 28).
    const std::string stories = JsonString(
        R"([{"id":"S1","exteriorPolygon":{"polylines":[{"points":[[-1000,-1000],[9000,-1000],[9000,7000],[-1000,7000]]}]}}])");
    for (const Flow& flow :
         {PageCommandFlow("getGridlines", "", open), PageCommandFlow("getCenterlines", "", open),
          PageCommandFlow("getStoryWalls", stories, open)})
        EXPECT_THAT(ExpectCleanSweep(flow).calls, Contains("ACAPI_Selection_Get")) << flow.name;
}

// The room at a clicked point, through the page and through Generate Plan: found by the
// temporary zone, by the wall graph when the host makes none, or not found.
TEST_F(FaultSweepFlowTest, RoomAtAPoint) {
    // Builds a setup that opens the walls of one room and queues the clicked point. `rooms` tells
    // the host how to answer at given points; when empty, nothing is prescribed.
    auto room = [](double x, double y, std::string rooms = {}) {
        return [x, y, rooms] {
            TavroTest::ProjectExtras extras;
            extras.rooms = rooms;
            OpenWalls(RectangleRoom(), extras);
            HostDriver::QueuePoint({x, y, 0.0});
        };
    };
    // Makes zone creation fail at exactly the point that is clicked below, which forces the search
    // through the wall graph.
    const std::string noZone = R"([{"at":[1.5,2],"method":"both","fail":"0x81060069"}])";
    SweepReport found = ExpectCleanSweep(PageCommandFlow("getZoneAtPoint", "", room(1.5, 2.0)));
    EXPECT_THAT(found.reply, ::testing::HasSubstr("reference"));
    // The temporary zone has to be created before it can be read, so this call marks the first
    // road.
    EXPECT_THAT(found.calls, Contains("ACAPI_Element_Create"));
    SweepReport walls = ExpectCleanSweep(PageCommandFlow("getZoneAtPoint", "", room(1.5, 2.0, noZone)));
    EXPECT_THAT(walls.reply, ::testing::HasSubstr("reference"));
    EXPECT_THAT(walls.calls, Contains("ACAPI_ProjectSetting_GetStorySettings"));
    // At x = 10 the search ends without a room, and the reply says so even when no fault is
    // injected.
    SweepReport none = ExpectCleanSweep(PageCommandFlow("getZoneAtPoint", "", room(10.0, 2.0)));
    EXPECT_THAT(none.reply, ::testing::HasSubstr("Failed to extract zone boundary"));

    const Flow plans[] = {
        LoadedAddOnFlow("Generate Plan finds the room", after(ShowNativePalette, room(1.5, 2.0)),
                        [] { return ClickNativeButton(1); }),
        LoadedAddOnFlow("Generate Plan finds the room by its walls",
                        after(ShowNativePalette, room(1.5, 2.0, noZone)),
                        [] { return ClickNativeButton(1); }),
    };
    // The undoable command shows that the flow went beyond the search for a room and on to
    // changing the project.
    for (const Flow& flow : plans)
        EXPECT_THAT(ExpectCleanSweep(flow).calls, Contains("ACAPI_CallUndoableCommand")) << flow.name;
}

// A unit plan into the room at a point: the room found through a zone there, a temporary zone or
// the wall graph. No run leaves an automatic zone (the temporary one) in the model.
TEST_F(FaultSweepFlowTest, ImportPlan) {
    const std::string square = R"({"type":"polygon","polylines":[{"type":"polyline","points":)"
                               R"([[1000,2000,0],[2000,2000,0],[2000,3000,0],[1000,3000,0]]}]})";
    const std::string table = R"({"type":"polygon","polylines":[{"type":"polyline","points":)"
                              R"([[-400,-400,0],[400,-400,0],[400,400,0],[-400,400,0]]}]})";
    const std::string wallAndDoor =
        R"("wallGuides":{"edgeGraph":{"edges":[[0,1]],"vertices":[[1000,1000,0],[3000,1000,0]]},)"
        R"("guides":{"0":{"source":"unit-plan","geometry":{"type":"simple","width":100}}}},)"
        R"("transitions":[{"id":"D1","type":"door","location":[2000,5000,0],"direction":[0,1,0],)"
        R"("definitionId":"door900"}])";
    const std::string full =
        wallAndDoor + R"(,"bounds":)" + square +
        R"(,"spaceTypes":[{"id":"k","color":"#ffcc00","displayName":"Kitchen"}],"subContainers":[)"
        R"({"type":"container","containedPlanType":"space","id":"C1","spaceTypeId":"k","bounds":)" +
        square +
        R"(,"referencePoint":[1500,2500,0]}],"planObjects":[{"id":"F1","type":"plan_object",)"
        R"("location":[1500,3500,0],"direction":[0,1,0],"planObjectTemplateId":"t"}],)"
        R"("planObjectTemplates":[{"id":"t","name":"Table","bounds":)" +
        table + R"(,"shape2d":[{"type":"polyline","points":[[-400,-400,0],[400,-400,0],[400,400,0]]}]}])";
    auto argument = [](const std::string& members) {
        return JsonString(R"({"reference":{"x":1500,"y":2000},"planTemplate":{"type":"plan_template",)"
                          R"("planType":"unit","id":"P",)" +
                          members + "}}");
    };
    auto room = [](std::vector<std::string> elements, std::string rooms) {
        return [elements, rooms] {
            TavroTest::ProjectExtras extras;
            extras.elements = elements;
            extras.rooms = rooms;
            OpenWalls(RectangleRoom(), extras);
        };
    };
    auto strays = std::make_shared<std::vector<std::string>>();
    auto checked = [strays](Flow flow) {
        flow.teardown = [strays, teardown = flow.teardown, name = flow.name] {
            GS::Array<API_Guid> zones;
            ACAPI_Element_GetElemList(API_ElemType{API_ZoneID, 0}, &zones);
            for (const API_Guid& guid : zones) {
                API_Element zone{};
                zone.header.guid = guid;
                if (ACAPI_Element_Get(&zone) == NoError && !zone.zone.manual)
                    strays->push_back(name);
            }
            if (teardown)
                teardown();
        };
        return flow;
    };
    const std::string zone =
        R"({"type":"zone","id":"Z","outline":[[0.1,0.1],[3.9,0.1],[3.9,4.9],[0.1,4.9]]})";
    const std::string noZone = R"([{"at":[1.5,2],"method":"both","fail":"0x81060069"}])";
    struct Road {
        Flow flow;
        const char* built;
    };
    const Road roads[] = {
        {checked(PageCommandFlow("importPlan", argument(full), room({}, ""))), "Furniture: 1"},
        {checked(PageCommandFlow("importPlan", argument(wallAndDoor), room({zone}, ""))), "Doors: 1"},
        {checked(PageCommandFlow("importPlan", argument(wallAndDoor), room({}, noZone))), "Doors: 1"},
    };
    for (const Road& road : roads) {
        SweepReport report = ExpectCleanSweep(road.flow);
        EXPECT_THAT(report.reply, testing::HasSubstr(road.built)) << report.reply;
        EXPECT_THAT(report.calls, Contains("ACAPI_CallUndoableCommand"));
    }
    EXPECT_THAT(*strays, IsEmpty());
}

// The building import commands on a building of one story and two units. A successful import's
// summary counts what the model holds, in every run.
namespace building_import {

std::string SmallBuildingText(const std::string& name) {
    return FixtureText("small_building/" + name);
}

// The page's array of the building texts.
std::string BuildingTexts() {
    // The first text is preceded by the opening bracket and each later one by a comma, giving
    // ["...","..."]. The array has no file names, so the order of the list must be kept.
    std::string texts;
    for (const char* name :
         {"stories.json", "units.json", "transitions.json", "furniture.json", "furniture_templates.json"})
        texts += (texts.empty() ? "[" : ",") + JsonString(SmallBuildingText(name));
    return texts + "]";
}

std::string ZoneFiles() {
    auto file = [](const char* name, const std::string& text) {
        return std::string(R"({"name":")") + name + R"(","content":)" + JsonString(text) + "}";
    };
    // The zone import has its own units text, stored as units_zones.json because units.json in the
    // same folder belongs to the building import. It is sent under the name units.json.
    return "[" + file("spaces.json", SmallBuildingText("spaces.json")) + "," +
           file("project.json", SmallBuildingText("project.json")) + "," +
           file("units.json", SmallBuildingText("units_zones.json")) + "]";
}

// The project starts without elements, so whatever the model holds later was made by the import.
// CheckedCall relies on this when it compares counts. The library offers one door part that can be
// placed, 0.9 by 2.1, and the template family it belongs to.
void OpenBuildingProject() {
    OpenBrowserPalette();
    TavroTest::OpenTextOrThrow(R"({"library":{"parts":[
        {"name":"Door","kind":"door","parent":"Door Family","parameters":{"A":{"type":"length","value":0.9},"B":{"type":"length","value":2.1}}},
        {"name":"Door Family","kind":"door","placeable":false,"template":true}]},"elements":[]})");
}

// The module files saved that are still on disk.
std::vector<std::string> ModuleFilesLeft(const rapidjson::Value& dump) {
    std::vector<std::string> left;
    if (dump.HasMember("moduleFiles"))
        for (const auto& file : dump["moduleFiles"].GetArray())
            if (std::filesystem::exists(file.GetString()))
                left.push_back(file.GetString());
    return left;
}

// Whether a step of that name was kept.
bool StepKept(const rapidjson::Value& dump, const std::string& name) {
    if (dump.HasMember("undoSteps"))
        for (const auto& step : dump["undoSteps"].GetArray())
            if (step["name"].GetString() == name && !step["rolledBack"].GetBool())
                return true;
    return false;
}

// The elements an import that answered an error left, by type, but for what a clean-up the host
// refused had to leave: the module elements, or the floor areas of an unbuilt building.
std::map<std::string, int> ElementsLeft(const rapidjson::Value& dump) {
    std::map<std::string, int> model = ElementsByType(dump);
    LeaveOutModuleLeftovers(dump, model);
    if (StepKept(dump, "Import Tavro Slabs") && !StepKept(dump, "Remove Unbuilt Tavro Building"))
        model.erase("zone");
    std::map<std::string, int> left;
    for (const auto& [type, count] : model)
        if (count != 0)
            left[type] = count;
    return left;
}

// The page call, with the summary of a successful import held against the model.
std::function<FlowAnswer()> CheckedCall(const std::string& method, const std::string& argument) {
    return [method, argument] {
        FlowAnswer answer = CallPage(method, argument);
        auto text = GS::DynamicCast<JS::Value>(answer.reply);
        const std::string reply = text == nullptr ? "" : text->GetString().ToCStr(0, MaxUSize, CC_UTF8).Get();
        rapidjson::Document envelope;
        envelope.Parse(reply.c_str());
        if (envelope.IsObject() && envelope.HasMember("message") && envelope["message"].IsString()) {
            const std::string message = envelope["message"].GetString();
            rapidjson::Document dump;
            dump.Parse(HostDriver::DumpProject().c_str());
            if (message.rfind("Building Import Complete", 0) == 0)
                EXPECT_EQ(SummaryAgainstModel(message, dump), "") << method << ": " << message;
            else
                EXPECT_THAT(ElementsByType(dump), IsEmpty()) << method << ": " << message;
        } else if (envelope.IsObject() && envelope.HasMember("error") && envelope["error"].IsString()) {
            // An error leaves the model as it was. A failed zone step comes after the building's
            // own undo steps, which stay (no host call undoes them).
            const std::string error = envelope["error"].GetString();
            const bool zoneStep =
                error.rfind("Building created successfully but zone import failed", 0) == 0 ||
                error.rfind("Error creating zones", 0) == 0;
            rapidjson::Document dump;
            dump.Parse(HostDriver::DumpProject().c_str());
            if (!zoneStep) {
                EXPECT_THAT(ElementsLeft(dump), IsEmpty()) << method << ": " << error;
                EXPECT_FALSE(dump.HasMember("hotlinkNodes")) << method << ": " << error;
                EXPECT_THAT(ModuleFilesLeft(dump), IsEmpty()) << method << ": " << error;
            }
        }
        return answer;
    };
}

TEST_F(FaultSweepFlowTest, BuildingImportPageCommands) {
    const std::string building = BuildingTexts();
    const std::string zones = JsonString(R"({"files":)" + ZoneFiles() + "}");
    const std::string complete =
        JsonString(R"({"building":)" + building + R"(,"zones":{"files":)" + ZoneFiles() + "}}");
    // Mappings of another project: indices that name nothing here.
    const std::string staleMappings = JsonString(
        R"({"walls":{"story":{"200":{"type":"composite","index":99999},"300":{"type":"composite",)"
        R"("index":2147483647}},"unit":{"100":{"type":"buildingMaterial","index":99999},"200":{"type":)"
        R"("composite","index":99999},"300":{"type":"buildingMaterial","index":2147483647}},"facade":)"
        R"({"300":{"type":"composite","index":99999}}},"slab":{"type":"composite","index":99999},)"
        R"("doors":{"door900":{"libInd":99999},"doubleSwing":{"libInd":2147483647}}})");
    const Flow flows[] = {
        LoadedAddOnFlow("importBuildingFromVariantData", OpenBuildingProject,
                        CheckedCall("importBuildingFromVariantData", building)),
        LoadedAddOnFlow(
            "importBuildingComplete with a stale mapping",
            [staleMappings] {
                OpenBuildingProject();
                CallPage("setBIMImportSettings", staleMappings);
            },
            CheckedCall("importBuildingComplete", complete)),
        LoadedAddOnFlow(
            "importZonesFromSpaces after the building",
            [building] {
                OpenBuildingProject();
                CallPage("importBuildingFromVariantData", building);
            },
            CheckedCall("importZonesFromSpaces", zones)),
        LoadedAddOnFlow("importBuildingComplete", OpenBuildingProject,
                        CheckedCall("importBuildingComplete", complete)),
    };
    for (const Flow& flow : flows) {
        SweepReport report = ExpectCleanSweep(flow);
        EXPECT_THAT(report.reply, testing::HasSubstr(R"(\"success\":true)")) << flow.name;
        // The zones of a kept building go by its prepared floors; the others prepare stories.
        if (&flow != &flows[2]) {
            EXPECT_THAT(report.calls, Contains("ACAPI_ProjectSetting_GetStorySettings")) << flow.name;
        }
    }
}

// A building whose slabs and walls the host refuses is no building: in every run its error reply
// leaves no element, hotlink node or module file (the unit's module is placed, then removed).
TEST_F(FaultSweepFlowTest, UnbuiltBuildingImportLeavesNothing) {
    const std::string complete =
        JsonString(R"({"building":)" + BuildingTexts() + R"(,"zones":{"files":)" + ZoneFiles() + "}}");
    const Flow flow = LoadedAddOnFlow(
        "importBuildingComplete with refused slabs and walls",
        [] {
            OpenBuildingProject();
            HostDriver::FailCallsFor("ACAPI_Element_Create", "slab", APIERR_GENERAL);
            HostDriver::FailCallsFor("ACAPI_CallUndoableCommand", "Import Tavro Walls", APIERR_REFUSEDCMD);
        },
        CheckedCall("importBuildingComplete", complete));
    SweepReport report = ExpectCleanSweep(flow);
    EXPECT_THAT(report.reply, testing::HasSubstr("Error creating building elements"));
    EXPECT_THAT(report.calls, Contains("ACAPI_Hotlink_DeleteHotlinkNode"));
}

// The files in the folders module files were saved to that no hotlink node links.
std::vector<std::string> ModuleFilesWithoutNode() {
    namespace fs = std::filesystem;
    rapidjson::Document dump;
    dump.Parse(HostDriver::DumpProject().c_str());
    std::set<std::string> linked, folders;
    if (dump.HasMember("hotlinkNodes"))
        for (const auto& node : dump["hotlinkNodes"].GetArray())
            linked.insert(fs::path(node["file"].GetString()).lexically_normal().string());
    if (dump.HasMember("moduleFiles"))
        for (const auto& file : dump["moduleFiles"].GetArray())
            folders.insert(fs::path(file.GetString()).lexically_normal().parent_path().string());
    std::vector<std::string> orphans;
    for (const std::string& folder : folders) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
            if (!linked.count(entry.path().lexically_normal().string()))
                orphans.push_back(entry.path().string());
    }
    return orphans;
}

// The module road: a second import removes the first one's nodes, instances and module files,
// then saves, links and places its own. No run leaves a module file that no node links.
TEST_F(FaultSweepFlowTest, BuildingImportReplacesEarlierUnitModules) {
    const std::string complete =
        JsonString(R"({"building":)" + BuildingTexts() + R"(,"zones":{"files":)" + ZoneFiles() + "}}");
    const Flow flow = LoadedAddOnFlow(
        "importBuildingComplete over an earlier import",
        [complete] {
            OpenBuildingProject();
            CallPage("importBuildingComplete", complete);
        },
        [complete] {
            FlowAnswer answer = CallPage("importBuildingComplete", complete);
            EXPECT_THAT(ModuleFilesWithoutNode(), IsEmpty());
            return answer;
        }); // the summary is of this import only
    SweepReport report = ExpectCleanSweep(flow);
    EXPECT_THAT(report.reply, testing::HasSubstr(R"(\"success\":true)"));
    for (const char* call : {"ACAPI_Hotlink_DeleteHotlinkNode", "ACAPI_ProjectOperation_SaveAsModuleFile",
                             "ACAPI_Hotlink_CreateHotlinkNode"})
        EXPECT_THAT(report.calls, Contains(call));
}

} // namespace building_import

} // namespace
