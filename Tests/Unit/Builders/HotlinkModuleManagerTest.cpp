#include "BuilderTest.hpp"
#include "ProjectText.hpp"
#include "TempFolder.hpp"

#include "Builders/HotlinkModuleManager.hpp"
#include "Builders/ModuleFileNames.hpp"

#include <filesystem>
#include <fstream>

namespace {

using namespace BuilderTests;
using Tavro::Builders::HotlinkModuleManager;
using HotlinkModules = BuilderTest;
namespace fs = std::filesystem;

// Hands the string's own units to fs::path, which converts them to the platform's form without a
// detour through a narrow string.
fs::path FsPath(const GS::UniString& path) {
    return fs::path(path.Units());
}

IO::Location LocationOf(const fs::path& path) {
    return IO::Location(GS::UniString(path.string().c_str(), CC_UTF8));
}

// A project saved as `file` (or untitled when empty) with one wall and two stories.
void OpenProject(const std::string& projectSection) {
    // The section is pasted in as it stands, so it has to be a complete JSON value such as the
    // object SavedAt returns. The wall's id "W1" is what LinkModule looks up.
    TavroTest::OpenTextOrFail(R"({"project": )" + projectSection + R"(,
      "stories": {"list": [{"level": 0, "name": "Ground"}, {"level": 3, "name": "Upper"}]},
      "elements": [{"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2, "height": 3}]})");
}

std::string SavedAt(const fs::path& file) {
    return R"({"file": ")" + file.string() + R"("})";
}

// A module file of the project's wall and a node named `name` linking it.
API_Guid LinkModule(const fs::path& file, const char* name) {
    fs::create_directories(file.parent_path());
    IO::Location location = LocationOf(file);
    API_Elem_Head head = {};
    head.guid = HostDriver::ElementId("W1");
    GS::Array<API_Elem_Head> heads = {head};
    EXPECT_EQ(ACAPI_ProjectOperation_SaveAsModuleFile(&location, &heads), NoError);
    API_HotlinkNode node;
    node.type = APIHotlink_Module;
    node.sourceType = APIHotlink_LocalFile;
    node.sourceLocation = new IO::Location(location);
    const GS::UniString text(name);
    for (UIndex i = 0; i < text.GetLength(); ++i)
        node.name[i] = text[i];
    EXPECT_EQ(ACAPI_Hotlink_CreateHotlinkNode(&node), NoError);
    return node.guid;
}

GS::Array<GS::UniString> NodeNames() {
    GS::Array<API_Guid> guids;
    EXPECT_EQ(ACAPI_Hotlink_GetHotlinkNodes(nullptr, &guids), NoError);
    GS::Array<GS::UniString> names;
    for (const API_Guid& guid : guids) {
        API_HotlinkNode node;
        node.guid = guid;
        EXPECT_EQ(ACAPI_Hotlink_GetHotlinkNode(&node), NoError);
        USize length = 0;
        while (length < API_UniLongNameLen && node.name[length] != 0)
            ++length;
        names.Push(GS::UniString(node.name, length));
        }
    return names;
}

GS::UniString PathOf(const IO::Location& location) {
    GS::UniString path;
    EXPECT_EQ(location.ToPath(&path), NoError);
    return path;
}

GS::UniString FolderOf(const IO::Location& file) {
    // Works on a copy, so the caller's location keeps its file name.
    IO::Location folder(file);
    EXPECT_EQ(folder.DeleteLastLocalName(), NoError);
    return PathOf(folder);
}

TEST_F(HotlinkModules, HasPlanTemplatesOnlyForANonEmptyId) {
    TavroBuildingData building;
    EXPECT_FALSE(HotlinkModuleManager::HasPlanTemplates(building));
    // A unit without a template id does not count, and one unit with an id is enough even when
    // another has none.
    building.units.PushNew().id = "u1";
    EXPECT_FALSE(HotlinkModuleManager::HasPlanTemplates(building));
    building.units.PushNew().planTemplateId = "T";
    EXPECT_TRUE(HotlinkModuleManager::HasPlanTemplates(building));
}

TEST_F(HotlinkModules, InstanceMatrixTakesThreeRowsWithPlanTranslationInMetres) {
    TavroTransform transform;
    // Rows are stored one after the other, so the translation sits at indices 3, 7 and 11. 2500
    // and -1200 mm become 2.5 and -1.2 m, the 3000 mm of height becomes 0, and the rotation part
    // is copied unscaled. The fourth row has no place in the 12 host values.
    transform.m = {0.0, -1.0, 0.0, 2500.0, 1.0, 0.0, 0.0, -1200.0, 0.0, 0.0, 1.0, 3000.0, 0.0, 0.0, 0.0, 1.0};
    const API_Tranmat tranmat = HotlinkModuleManager::InstanceTransformation(transform);
    const double expected[12] = {0.0, -1.0, 0.0, 2.5, 1.0, 0.0, 0.0, -1.2, 0.0, 0.0, 1.0, 0.0};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(tranmat.tmx[i], expected[i]) << i;
}

TEST_F(HotlinkModules, UnsavedProjectKeepsOneOwnSessionFolderUntilReset) {
    // Starts from no remembered folder, whatever test ran before.
    HotlinkModuleManager::ResetState();
    IO::Location a, b, c;
    ASSERT_EQ(HotlinkModuleManager::CreateModuleFilePath("A", a), NoError);
    // The slash in the template name must not open a subfolder, or the two files would no longer
    // share one folder.
    ASSERT_EQ(HotlinkModuleManager::CreateModuleFilePath("a/b", b), NoError);
    EXPECT_EQ(FolderOf(a), FolderOf(b));
    // The folder has to exist on disk by now, since the host is about to save a module file into
    // it.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(FolderOf(a).Units())));
    EXPECT_TRUE(Tavro::Builders::ModuleFileNames::IsModuleFile(a));
    EXPECT_TRUE(Tavro::Builders::ModuleFileNames::IsModuleFile(b));
    EXPECT_TRUE(PathOf(a).EndsWith("/tavro_module_A.mod")) << PathOf(a).ToCStr().Get();

    HotlinkModuleManager::ResetState(); // another project
    ASSERT_EQ(HotlinkModuleManager::CreateModuleFilePath("A", c), NoError);
    EXPECT_NE(FolderOf(c), FolderOf(a));
    HotlinkModuleManager::ResetState();
}

TEST_F(HotlinkModules, ModuleFolderIsBesideASavedProjectAndOwnPerSessionOtherwise) {
    TavroTest::TempFolder folder;
    OpenProject(SavedAt(folder.Path() / "Tower.pln"));
    // Comes after OpenProject so that the folder is worked out from Tower.pln and not carried
    // over.
    HotlinkModuleManager::ResetState();
    GS::UniString saved;
    ASSERT_EQ(HotlinkModuleManager::GetModuleDirectory(saved), NoError);
    EXPECT_EQ(FsPath(saved), folder.Path() / "Tower_TavroModules");
    EXPECT_TRUE(fs::is_directory(FsPath(saved)));

    GS::HashTable<GS::UniString, bool> sessionFolders;
    // One project was never saved; the other has a path but is a teamwork project, whose folder
    // must not end up beside that path in "/p".
    for (const char* section : {R"({"file": null})", R"({"file": "/p/Shared.pln", "teamwork": true})"}) {
        SCOPED_TRACE(section);
        OpenProject(section);
        HotlinkModuleManager::ResetState();
        GS::UniString directory;
        ASSERT_EQ(HotlinkModuleManager::GetModuleDirectory(directory), NoError);
        EXPECT_TRUE(directory.EndsWith(Tavro::Builders::ModuleFileNames::kFolderSuffix));
        EXPECT_NE(FsPath(directory).parent_path(), fs::path("/p"));
        // The table serves as a set: a folder handed out twice would leave its size at 1.
        sessionFolders.Add(directory, true);
        // fs::remove deletes a directory only when it is empty, which holds here because no module
        // was saved into it.
        fs::remove(FsPath(directory));
    }
    EXPECT_EQ(sessionFolders.GetSize(), 2u) << "each project gets its own folder";
    HotlinkModuleManager::ResetState();
}

TEST_F(HotlinkModules, AnUnwritableModuleFolderGivesNoPath) {
    TavroTest::TempFolder folder;
    OpenProject(SavedAt(folder.Path() / "Tower.pln"));
    // Has to happen before the path is requested, as that request is what tries to create the
    // module folder.
    HostDriver::MakeFolderUnwritable(folder.Path().string());
    HotlinkModuleManager::ResetState();
    IO::Location file;
    EXPECT_EQ(HotlinkModuleManager::CreateModuleFilePath("A", file), APIERR_GENERAL);
    EXPECT_FALSE(fs::exists(folder.Path() / "Tower_TavroModules"));
    HotlinkModuleManager::ResetState();
}

// Earlier imports' nodes go with their module files; a user's file that a node of ours points at,
// and a file whose node could not be deleted, stay.
TEST_F(HotlinkModules, PreImportCleanupRemovesOnlyOurNodesAndOurFilesOnceTheirNodeIsGone) {
    // Each deletion runs in an undoable command of its own; the first one's answer is set.
    const struct {
        const char* name;
        const char* call;
        GSErrCode deleteAnswer;
        bool moduleFileRemoved;
    } cases[] = {
        {"deleted", "ACAPI_Hotlink_DeleteHotlinkNode", NoError, true},
        {"already gone", "ACAPI_Hotlink_DeleteHotlinkNode", APIERR_BADID, true},
        {"refused", "ACAPI_Hotlink_DeleteHotlinkNode", APIERR_REFUSEDCMD, false},
        {"its command refused", "ACAPI_CallUndoableCommand", APIERR_GENERAL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TavroTest::TempFolder folder;
        OpenProject(SavedAt(folder.Path() / "Tower.pln"));
        HotlinkModuleManager::ResetState();
        const fs::path modules = folder.Path() / "Tower_TavroModules";
        const fs::path ours = modules / "tavro_module_A.mod";
        const fs::path users = folder.Path() / "user" / "tavro_module_B.mod";
        const fs::path usersInOurFolder = modules / "tavro_module_C.mod";
        LinkModule(ours, "Tavro Unit A");
        LinkModule(users, "Tavro Unit B");
        LinkModule(usersInOurFolder, "Linked by hand");
        if (c.deleteAnswer != NoError)
            HostDriver::FailNthCall(c.call, 1, c.deleteAnswer);

        HotlinkModuleManager::PreImportCleanup();

        EXPECT_EQ(fs::exists(ours), !c.moduleFileRemoved);
        EXPECT_TRUE(fs::exists(users));
        EXPECT_TRUE(fs::exists(usersInOurFolder));
        const GS::Array<GS::UniString> names = NodeNames();
        EXPECT_FALSE(names.Contains("Tavro Unit B"));
        EXPECT_TRUE(names.Contains("Linked by hand"));
        EXPECT_EQ(names.Contains("Tavro Unit A"), c.deleteAnswer != NoError);
        EXPECT_THAT(HostDriver::Violations(), ::testing::IsEmpty());
        HostDriver::ResetModel();
    }
}

// A building of one unit with one wall on the plan template `templateId`.
TavroBuildingData OneUnitBuilding(const char* templateId) {
    TavroBuildingData building;
    TavroUnit& unit = building.units.PushNew();
    unit.id = "u1";
    unit.planTemplateId = templateId;
    unit.wallGuides.vertices.Push(TavroPoint3D{0, 0, 0});
    unit.wallGuides.vertices.Push(TavroPoint3D{4000, 0, 0});
    unit.wallGuides.edges.PushNew().Push(0);
    unit.wallGuides.edges[0].Push(1);
    WallGuide guide;
    guide.source = "unit-plan";
    guide.geometry.width = 200;
    unit.wallGuides.guides.Put("0", guide);
    return building;
}

GS::Array<Tavro::Builders::PreparedModule> Prepare(const TavroBuildingData& building) {
    GS::Array<Tavro::Builders::PreparedModule> prepared;
    EXPECT_EQ(HotlinkModuleManager::PrepareHotlinkModules(building, {}, prepared, nullptr), NoError);
    return prepared;
}

// A project saved under a new name still holds the original's node, whose file lies in the
// original's module folder: the import deletes the node but keeps the file. A kept node linking a
// file of a deleted node keeps that file too.
TEST_F(HotlinkModules, ImportRemovesOnlyItsOwnFolderFilesThatNoKeptNodeLinks) {
    TavroTest::TempFolder folder;
    OpenProject(SavedAt(folder.Path() / "Tower.pln"));
    HotlinkModuleManager::ResetState();
    const fs::path own = folder.Path() / "Tower_TavroModules";
    const fs::path earlier = own / "tavro_module_A.mod";
    const fs::path shared = own / "tavro_module_B.mod";
    const fs::path foreign = folder.Path() / "Other_TavroModules" / "tavro_module_Foreign.mod";
    LinkModule(earlier, "Tavro Unit A");
    LinkModule(shared, "Tavro Unit B");
    LinkModule(shared, "Linked by hand");
    LinkModule(foreign, "Tavro Unit Foreign");

    const TavroBuildingData building = OneUnitBuilding("T");
    EXPECT_EQ(Prepare(building).GetSize(), 1u);

    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_TRUE(fs::exists(shared));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(own / "tavro_module_T.mod"));
    const GS::Array<GS::UniString> names = NodeNames();
    EXPECT_EQ(names.GetSize(), 2u);
    EXPECT_TRUE(names.Contains("Linked by hand"));
    EXPECT_TRUE(names.Contains("Tavro Unit T"));
    HotlinkModuleManager::ResetState();
}

// A node of an earlier import that the host refuses to delete keeps its module file.
TEST_F(HotlinkModules, ATrackedNodeThatCannotBeDeletedKeepsItsFile) {
    TavroTest::TempFolder folder;
    OpenProject(SavedAt(folder.Path() / "Tower.pln"));
    HotlinkModuleManager::ResetState();
    const TavroBuildingData building = OneUnitBuilding("T");
    const GS::Array<Tavro::Builders::PreparedModule> prepared = Prepare(building);
    ASSERT_EQ(prepared.GetSize(), 1u);
    const fs::path file = folder.Path() / "Tower_TavroModules" / "tavro_module_T.mod";
    ASSERT_TRUE(fs::exists(file));
    HostDriver::FailCallsFor("ACAPI_Hotlink_DeleteHotlinkNode",
                             APIGuidToString(prepared[0].hotlinkNodeGuid).ToCStr().Get(), APIERR_REFUSEDCMD);

    HotlinkModuleManager::PreImportCleanup();

    EXPECT_TRUE(NodeNames().Contains("Tavro Unit T"));
    EXPECT_TRUE(fs::exists(file));
    HotlinkModuleManager::ResetState();
}

// A module file whose node the host refuses goes at once: no file is left without a node.
TEST_F(HotlinkModules, AModuleFileWhoseNodeIsRefusedIsRemoved) {
    for (const char* call : {"ACAPI_Hotlink_GetHotlinkStoryInfo", "ACAPI_Hotlink_CreateHotlinkNode"}) {
        SCOPED_TRACE(call);
        TavroTest::TempFolder folder;
        OpenProject(SavedAt(folder.Path() / "Tower.pln"));
        HotlinkModuleManager::ResetState();
        HostDriver::FailNthCall(call, 1, APIERR_GENERAL);
        const TavroBuildingData building = OneUnitBuilding("T");
        EXPECT_TRUE(Prepare(building).IsEmpty());
        EXPECT_TRUE(NodeNames().IsEmpty());
        EXPECT_TRUE(fs::is_empty(folder.Path() / "Tower_TavroModules"));
        HotlinkModuleManager::ResetState();
        HostDriver::ResetModel();
    }
}

TEST_F(HotlinkModules, InstancesTakeTheUnitsFloorAndMatrixAndOnlyPlacedUnitsAreListed) {
    TavroTest::TempFolder folder;
    OpenProject(SavedAt(folder.Path() / "Tower.pln"));
    const API_Guid node =
        LinkModule(folder.Path() / "Tower_TavroModules" / "tavro_module_T.mod", "Tavro Unit T");
    TavroBuildingData building;
    for (const char* id : {"u1", "u2", "u3"}) {
        TavroUnit& unit = building.units.PushNew();
        unit.id = id;
        unit.storyId = id == std::string("u1") ? "s0" : "s1";
        unit.planTemplateId = "T";
        unit.globalTransform.m = {0.0, -1.0, 0.0, 5000.0, 1.0, 0.0, 0.0, 2000.0,
                                  0.0, 0.0,  1.0, 900.0,  0,   0,   0,   1};
    }
    Tavro::Builders::PreparedModule module;
    module.templateName = "T";
    module.hotlinkNodeGuid = node;
    for (const TavroUnit& unit : building.units)
        module.units.Push(&unit);
    GS::HashTable<GS::UniString, short> floors;
    floors.Add("s1", 1);

    HostDriver::FailNthCall("ACAPI_Element_Create", 3, APIERR_GENERAL); // u3's instance
    Tavro::Builders::HotlinkedUnitSet placed;
    GS::HashTable<GS::UniString, API_Guid> instances;
    Int32 count = -1;
    ASSERT_EQ(ACAPI_CallUndoableCommand("Place",
                                        [&]() -> GSErrCode {
                                            return HotlinkModuleManager::PlaceHotlinkInstances(
                                                {module}, floors, placed, count, &instances);
                                        }),
              NoError);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(placed.ContainsKey("u1"));
    EXPECT_TRUE(placed.ContainsKey("u2"));
    EXPECT_FALSE(placed.ContainsKey("u3"));
    EXPECT_FALSE(instances.ContainsKey("u3"));
    const struct {
        const char* unit;
        short floor;
    } expected[] = {{"u1", 0}, {"u2", 1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.unit);
        API_Element element {};
        ASSERT_TRUE(instances.Get(e.unit, &element.header.guid));
        ASSERT_EQ(ACAPI_Element_Get(&element), NoError);
        EXPECT_EQ(element.header.floorInd, e.floor);
        EXPECT_EQ(element.hotlink.floorDifference, e.floor);
        EXPECT_EQ(element.hotlink.hotlinkNodeGuid, node);
        EXPECT_DOUBLE_EQ(element.hotlink.transformation.tmx[3], 5.0);
        EXPECT_DOUBLE_EQ(element.hotlink.transformation.tmx[7], 2.0);
        EXPECT_DOUBLE_EQ(element.hotlink.transformation.tmx[11], 0.0);
    }
}

// A failed placement step leaves the units whose instances the model still holds: none when the
// host rolls the step back, the placed ones when it keeps them.
TEST_F(HotlinkModules, AfterAFailedPlacementStepOnlyUnitsWithSurvivingInstancesStayPlaced) {
    for (const bool rollback : {true, false}) {
        SCOPED_TRACE(rollback ? "rolled back" : "kept");
        TavroTest::TempFolder folder;
        OpenProject(SavedAt(folder.Path() / "Tower.pln"));
        // Decides whether the model still holds the instances once the command below returns an
        // error.
        HostDriver::SetRollbackOnFailure(rollback);
        TavroBuildingData building;
        for (const char* id : {"u1", "u2"}) {
            TavroUnit& unit = building.units.PushNew();
            unit.id = id;
        }
        Tavro::Builders::PreparedModule module;
        module.hotlinkNodeGuid =
            LinkModule(folder.Path() / "Tower_TavroModules" / "tavro_module_T.mod", "Tavro Unit T");
        for (const TavroUnit& unit : building.units)
            module.units.Push(&unit);
        Tavro::Builders::HotlinkedUnitSet placed;
        GS::HashTable<GS::UniString, API_Guid> instances;
        EXPECT_EQ(ACAPI_CallUndoableCommand("Place",
                                            [&]() -> GSErrCode {
                                                Int32 count = 0;
                                                HotlinkModuleManager::PlaceHotlinkInstances(
                                                    {module}, {}, placed, count, &instances);
                                                // Placement itself succeeds; the error is returned
                                                // afterwards, so the failure belongs to the step and
                                                // not to an instance.
                                                return APIERR_GENERAL;
                                            }),
                  APIERR_GENERAL);
        // The set knows nothing of the host's rollback and still lists both units, which is why
        // the next call checks the instances against the model.
        ASSERT_EQ(placed.GetSize(), 2u);
        HotlinkModuleManager::KeepUnitsStillPlaced(instances, placed);
        EXPECT_EQ(placed.GetSize(), rollback ? 0u : 2u);
        // The driver keeps this setting beyond the pass, so it is switched back before the next
        // project is opened.
        HostDriver::SetRollbackOnFailure(true);
        HostDriver::ResetModel();
    }
}

} // namespace
