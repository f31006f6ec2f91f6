#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"
#include "TempFolder.hpp"

#include "ACAPinc.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using HotlinksTest = TavroTest::HostTest;
using TavroTest::OpenTextOrFail;

// Two stories, two walls and a door on the first one, and a wall above.
const char* const kProject = R"({
  "stories": {"list": [{"level": 0, "name": "Ground"}, {"level": 3, "name": "Upper"}]},
  "elements": [
    {"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2, "height": 3},
    {"type": "wall", "id": "W2", "begin": [4, 0], "end": [4, 3], "thickness": 0.2, "height": 3},
    {"type": "door", "id": "D1", "owner": "W1", "position": 1.5, "part": "Door"},
    {"type": "wall", "id": "W3", "story": 1, "begin": [0, 0], "end": [1, 0], "thickness": 0.2, "height": 3}
  ]
})";

// Hands back the code of the body, or the refusal of a call inside it, so the tests can compare it
// directly.
GSErrCode InCommand(const std::function<GSErrCode()>& body) {
    return ACAPI_CallUndoableCommand(GS::UniString("Test Step"), body);
}

// Only the guid is filled in; the rest of each head stays zero, which is enough for saving a
// module.
GS::Array<API_Elem_Head> Heads(std::initializer_list<const char*> names) {
    GS::Array<API_Elem_Head> heads;
    for (const char* name : names) {
        API_Elem_Head head = {};
        head.guid = HostDriver::ElementId(name);
        heads.Push(head);
    }
    return heads;
}

IO::Location LocationOf(const fs::path& path) {
    return IO::Location(GS::UniString(path.string().c_str(), CC_UTF8));
}

// A module node record the caller fills. The node frees its locations; the story handle is the
// caller's.
struct NodeRecord {
    API_HotlinkNode node;

    NodeRecord() = default;
    NodeRecord(const fs::path& file, const char* name) {
        node.type = APIHotlink_Module;
        node.sourceType = APIHotlink_LocalFile;
        node.sourceLocation = new IO::Location(LocationOf(file));
        GS::UniString text(name);
        for (UIndex i = 0; i < text.GetLength(); ++i)
            node.name[i] = text[i];
    }
    ~NodeRecord() {
        GSHandle stories = reinterpret_cast<GSHandle>(node.storyInfo);
        if (stories != nullptr)
            BMKillHandle(&stories);
    }
};

const API_HotlinkTypeID kModule = APIHotlink_Module;
const API_HotlinkTypeID kXRef = APIHotlink_XRef;

GSErrCode DeleteNode(const API_Guid& guid) {
    return InCommand([&] { return ACAPI_Hotlink_DeleteHotlinkNode(&guid); });
}

// Stops at the terminator or at the end of the field, so a name that fills it completely is read
// without running past it.
GS::UniString NameOf(const API_HotlinkNode& node) {
    USize length = 0;
    while (length < API_UniLongNameLen && node.name[length] != 0)
        ++length;
    return GS::UniString(node.name, length);
}

API_Guid SaveModule(const fs::path& file, const char* name) {
    IO::Location location = LocationOf(file);
    GS::Array<API_Elem_Head> heads = Heads({"W1", "W2", "D1"});
    EXPECT_EQ(ACAPI_ProjectOperation_SaveAsModuleFile(&location, &heads), NoError);
    NodeRecord record(file, name);
    EXPECT_EQ(ACAPI_Hotlink_CreateHotlinkNode(&record.node), NoError);
    return record.node.guid;
}

API_Element Instance(const API_Guid& node, short floor) {
    API_Element element {};
    element.header.type.typeID = API_HotlinkID;
    element.header.floorInd = floor;
    element.header.layer = 1;
    element.hotlink.type = APIHotlink_Module;
    element.hotlink.hotlinkNodeGuid = node;
    const double tmx[12] = {0, -1, 0, 5, 1, 0, 0, 2, 0, 0, 1, 0};
    std::copy(std::begin(tmx), std::end(tmx), element.hotlink.transformation.tmx);
    element.hotlink.floorDifference = floor;
    element.hotlink.ignoreTopFloorLinks = true;
    return element;
}

TEST_F(HotlinksTest, ProjectInfoComesFromTheProjectSection) {
    struct Case {
        const char* section;
        bool untitled;
        bool teamwork;
        const char* file;
    };
    const Case cases[] = {
        {R"({"file": null})", true, false, nullptr},
        {R"({"file": "/p/Tower.pln"})", false, false, "/p/Tower.pln"},
        {R"({"file": "/p/Shared.pln", "teamwork": true})", false, true, "/p/Shared.pln"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        OpenTextOrFail(std::string(R"({"project": )") + c.section + "}");
        {
            // The record's destructor frees what the host allocated into it.
            API_ProjectInfo info = {};
            ASSERT_EQ(ACAPI_ProjectOperation_Project(&info), NoError);
            EXPECT_EQ(info.untitled, c.untitled);
            EXPECT_EQ(info.teamwork, c.teamwork);
            EXPECT_EQ(info.location_team, nullptr);
            if (c.file == nullptr) {
                EXPECT_EQ(info.location, nullptr);
                EXPECT_EQ(info.projectPath, nullptr);
                EXPECT_EQ(info.projectName, nullptr);
            } else {
                ASSERT_NE(info.location, nullptr);
                EXPECT_EQ(info.location->ToDisplayText(), GS::UniString(c.file));
                ASSERT_NE(info.projectPath, nullptr);
                EXPECT_EQ(*info.projectPath, GS::UniString(c.file));
                ASSERT_NE(info.projectName, nullptr);
                EXPECT_EQ(*info.projectName, GS::UniString(fs::path(c.file).filename().string().c_str()));
                EXPECT_EQ(HostDriver::HeldHostObjects(), 3u);
            }
        }
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    }
}

TEST_F(HotlinksTest, AModuleFileHoldsTheListedElementsAndTheStories) {
    OpenTextOrFail(kProject);
    TavroTest::TempFolder folder;
    fs::path file = folder.Path() / "unit.mod";
    IO::Location location = LocationOf(file);

    // Refused (and no file) inside an undoable command, with no valid element, and for a door
    // without its wall before it (the file could not be read back).
    GS::Array<API_Elem_Head> wall = Heads({"W1"});
    EXPECT_EQ(InCommand([&] { return ACAPI_ProjectOperation_SaveAsModuleFile(&location, &wall); }),
              APIERR_UNDOSCOPEMISUSE);
    GS::Array<API_Elem_Head> unknown = Heads({"W1"});
    unknown[0].guid.data1 = 0xDEAD;
    GS::Array<API_Elem_Head> none;
    struct Refused {
        const char* what;
        GS::Array<API_Elem_Head>* heads;
        GSErrCode code;
    };
    GS::Array<API_Elem_Head> doorFirst = Heads({"D1", "W1"});
    GS::Array<API_Elem_Head> doorAlone = Heads({"W2", "D1"});
    const Refused refused[] = {
        {"an unknown element only", &unknown, APIERR_BADINDEX},
        {"an empty list", &none, APIERR_BADINDEX},
        {"the selection, empty", nullptr, APIERR_BADINDEX},
        {"a door before its wall", &doorFirst, APIERR_BADPARS},
        {"a door without its wall", &doorAlone, APIERR_BADPARS},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ACAPI_ProjectOperation_SaveAsModuleFile(&location, c.heads), c.code);
        EXPECT_FALSE(fs::exists(file));
    }

    // An unknown element beside valid ones is left out.
    GS::Array<API_Elem_Head> heads = Heads({"W1", "W2", "D1"});
    heads.Push(unknown[0]);
    ASSERT_EQ(ACAPI_ProjectOperation_SaveAsModuleFile(&location, &heads), NoError);
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectFile(file.string(), &error)) << error;
    std::string module = HostDriver::DumpProject();
    EXPECT_THAT(module, HasSubstr("\"W1\""));
    EXPECT_THAT(module, HasSubstr("\"D1\""));
    EXPECT_THAT(module, Not(HasSubstr("\"W3\"")));
    EXPECT_THAT(module, HasSubstr("\"Upper\""));
}

TEST_F(HotlinksTest, WithoutAListTheModuleFileHoldsTheSelection) {
    OpenTextOrFail(std::string(kProject).insert(1, R"("selection": ["W3", "W1"],)"));
    TavroTest::TempFolder folder;
    fs::path file = folder.Path() / "selected.mod";
    IO::Location location = LocationOf(file);
    ASSERT_EQ(ACAPI_ProjectOperation_SaveAsModuleFile(&location), NoError);
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectFile(file.string(), &error)) << error;
    std::string module = HostDriver::DumpProject();
    EXPECT_THAT(module, HasSubstr("\"W1\""));
    EXPECT_THAT(module, HasSubstr("\"W3\""));
    EXPECT_THAT(module, Not(HasSubstr("\"W2\"")));
}

TEST_F(HotlinksTest, NodesAreMadeReadListedAndDeletedOutsideUndoableCommands) {
    OpenTextOrFail(kProject);
    TavroTest::TempFolder folder;
    fs::path file = folder.Path() / "unit.mod";
    // A module file of three stories, not the open project's two: the story info is the file's.
    std::ofstream(file)
        << R"({"stories": {"first": -1, "list": [{"level": -3}, {"level": 0}, {"level": 3}]}})";

    NodeRecord missing(folder.Path() / "none.mod", "Tavro Unit X");
    EXPECT_EQ(ACAPI_Hotlink_CreateHotlinkNode(&missing.node), APIERR_BADPARS);
    NodeRecord server(file, "Tavro Unit S");
    server.node.sourceType = APIHotlink_TWFS;
    EXPECT_EQ(ACAPI_Hotlink_CreateHotlinkNode(&server.node), APIERR_NOTSUPPORTED);
    NodeRecord record(file, "Tavro Unit A");
    EXPECT_EQ(InCommand([&] { return ACAPI_Hotlink_CreateHotlinkNode(&record.node); }), APIERR_UNDOSCOPEMISUSE);
    ASSERT_EQ(ACAPI_Hotlink_CreateHotlinkNode(&record.node), NoError);
    const API_Guid guid = record.node.guid;

    GS::Array<API_Guid> nodes;
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNodes(&kModule, &nodes), NoError);
    ASSERT_EQ(nodes.GetSize(), 1u);
    EXPECT_EQ(nodes[0], guid);
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNodes(&kXRef, &nodes), NoError);
    EXPECT_EQ(nodes.GetSize(), 0u);
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNodes(nullptr, &nodes), NoError);
    EXPECT_EQ(nodes.GetSize(), 1u) << "a null type lists every node";

    NodeRecord read;
    read.node.guid = guid;
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNode(&read.node), NoError);
    EXPECT_EQ(NameOf(read.node), GS::UniString("Tavro Unit A"));
    EXPECT_EQ(read.node.type, APIHotlink_Module);
    ASSERT_NE(read.node.sourceLocation, nullptr);
    EXPECT_EQ(read.node.sourceLocation->ToDisplayText(), LocationOf(file).ToDisplayText());
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkStoryInfo(&read.node), NoError);
    ASSERT_NE(read.node.storyInfo, nullptr);
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(read.node.storyInfo)), 3 * sizeof(API_StoryType));
    EXPECT_EQ((*read.node.storyInfo)[0].index, -1);
    EXPECT_EQ((*read.node.storyInfo)[2].index, 1);
    EXPECT_EQ((*read.node.storyInfo)[2].level, 3.0);

    // Deleting needs an undoable command; a node that is not there is a bad identifier.
    EXPECT_EQ(ACAPI_Hotlink_DeleteHotlinkNode(&guid), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(HostDriver::Violations().size(), 2u) << "the create inside and the delete outside";
    EXPECT_EQ(DeleteNode(guid), NoError);
    EXPECT_EQ(DeleteNode(guid), APIERR_BADID);
    NodeRecord gone;
    gone.node.guid = guid;
    EXPECT_EQ(ACAPI_Hotlink_GetHotlinkNode(&gone.node), APIERR_BADID);
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNodes(&kModule, &nodes), NoError);
    EXPECT_EQ(nodes.GetSize(), 0u);
}

TEST_F(HotlinksTest, TheNodeFreesItsLocationsAndTheCallerTheStoryHandle) {
    OpenTextOrFail(kProject);
    TavroTest::TempFolder folder;
    const API_Guid guid = SaveModule(folder.Path() / "unit.mod", "Tavro Unit A");
    const std::size_t handles = HostDriver::LiveMemoryBlocks();
    {
        API_HotlinkNode node;
        EXPECT_EQ(node.sourceLocation, nullptr) << "a new node is cleared";
        EXPECT_EQ(node.storyInfo, nullptr);
        node.guid = guid;
        ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNode(&node), NoError);
        ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNode(&node), NoError) << "a second read replaces the location";
        EXPECT_EQ(HostDriver::HeldHostObjects(), 1u);
        ASSERT_EQ(ACAPI_Hotlink_GetHotlinkStoryInfo(&node), NoError);
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), handles + 1);
        BMKillHandle(reinterpret_cast<GSHandle*>(&node.storyInfo));
    }
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), handles);
    EXPECT_EQ(HostDriver::BadFrees(), 0u);
}

TEST_F(HotlinksTest, ANodeDeletionIsUndoneWithItsInstancesWhileANodeCreationStays) {
    OpenTextOrFail(kProject);
    TavroTest::TempFolder folder;
    const API_Guid first = SaveModule(folder.Path() / "a.mod", "Tavro Unit A");
    API_Element placed = Instance(first, 0);
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&placed, nullptr); }), NoError);
    auto nodeCount = [] {
        GS::Array<API_Guid> nodes;
        EXPECT_EQ(ACAPI_Hotlink_GetHotlinkNodes(nullptr, &nodes), NoError);
        return nodes.GetSize();
    };
    API_Elem_Head head = {};
    head.guid = placed.header.guid;

    // A command that fails after the deletion is rolled back: node and instance come back.
    EXPECT_EQ(InCommand([&] {
                  EXPECT_EQ(ACAPI_Hotlink_DeleteHotlinkNode(&first), NoError);
                  return APIERR_GENERAL;
              }),
              APIERR_GENERAL);
    EXPECT_EQ(nodeCount(), 1u);
    EXPECT_EQ(ACAPI_Element_GetHeader(&head), NoError);

    // The deletion's step lists the instance; undoing it brings both back. A node made after the
    // step is not undoable: it stays.
    ASSERT_EQ(DeleteNode(first), NoError);
    EXPECT_EQ(HostDriver::UndoSteps().back().deleted.size(), 1u);
    EXPECT_NE(ACAPI_Element_GetHeader(&head), NoError);
    const API_Guid second = SaveModule(folder.Path() / "b.mod", "Tavro Unit B");
    ASSERT_TRUE(HostDriver::Undo());
    EXPECT_EQ(nodeCount(), 2u);
    EXPECT_EQ(ACAPI_Element_GetHeader(&head), NoError);
    NodeRecord read;
    read.node.guid = second;
    EXPECT_EQ(ACAPI_Hotlink_GetHotlinkNode(&read.node), NoError);
}

TEST_F(HotlinksTest, InstancesNeedAnUndoableCommandAndTheirNodeAndGoWithTheNode) {
    OpenTextOrFail(kProject);
    TavroTest::TempFolder folder;
    const API_Guid node = SaveModule(folder.Path() / "unit.mod", "Tavro Unit A");

    API_Element outside = Instance(node, 1);
    EXPECT_EQ(ACAPI_Element_Create(&outside, nullptr), APIERR_NEEDSUNDOSCOPE);
    API_Element orphan = Instance(API_Guid{}, 1);
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&orphan, nullptr); }), APIERR_BADID);

    API_Element placed = Instance(node, 1);
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&placed, nullptr); }), NoError);
    API_Element read {};
    read.header.guid = placed.header.guid;
    ASSERT_EQ(ACAPI_Element_Get(&read), NoError);
    EXPECT_EQ(read.header.floorInd, 1);
    EXPECT_EQ(read.header.layer, 1);
    EXPECT_EQ(read.hotlink.hotlinkNodeGuid, node);
    EXPECT_EQ(read.hotlink.floorDifference, 1);
    EXPECT_TRUE(read.hotlink.ignoreTopFloorLinks);
    EXPECT_FALSE(read.hotlink.relinkWallOpenings);
    EXPECT_FALSE(read.hotlink.adjustLevelDiffs);
    EXPECT_EQ(read.hotlink.transformation.tmx[3], 5.0);
    EXPECT_EQ(read.hotlink.transformation.tmx[1], -1.0);

    // Deleting the node takes its instances along.
    ASSERT_EQ(DeleteNode(node), NoError);
    EXPECT_EQ(ACAPI_Element_Get(&read), APIERR_DELETED);
    EXPECT_EQ(HostDriver::Violations().size(), 1u) << "only the create outside a command";
}

TEST_F(HotlinksTest, NodesAndInstancesSurviveTheDumpAndSavedModuleFilesAreListed) {
    TavroTest::TempFolder folder;
    OpenTextOrFail(R"({
      "stories": {"list": [{"level": 0}, {"level": 3}]},
      "hotlinkNodes": [{"id": "N1", "name": "Tavro Unit A", "file": "a.mod"}],
      "elements": [
        {"type": "hotlink", "id": "H1", "story": 1, "node": "N1", "matrix": [0, -1, 0, 5, 1, 0, 0, 2, 0, 0, 1, 0],
         "floorDifference": 1, "ignoreTopFloorLinks": true}
      ]})",
                   folder.Path().string());
    API_Element read {};
    read.header.guid = HostDriver::ElementId("H1");
    ASSERT_EQ(ACAPI_Element_Get(&read), NoError);
    EXPECT_EQ(read.hotlink.hotlinkNodeGuid, HostDriver::ElementId("N1"));
    EXPECT_EQ(read.hotlink.transformation.tmx[7], 2.0);
    EXPECT_TRUE(read.hotlink.ignoreTopFloorLinks);
    NodeRecord node;
    node.node.guid = HostDriver::ElementId("N1");
    ASSERT_EQ(ACAPI_Hotlink_GetHotlinkNode(&node.node), NoError);
    EXPECT_EQ(node.node.sourceLocation->ToDisplayText(), LocationOf(folder.Path() / "a.mod").ToDisplayText());

    std::string dump = HostDriver::DumpProject();
    OpenTextOrFail(dump);
    EXPECT_EQ(HostDriver::DumpProject(), dump);

    std::string error;
    EXPECT_FALSE(
        TavroTest::OpenText(R"({"elements": [{"type": "hotlink", "node": "N9", "matrix": []}]})", &error));
    EXPECT_THAT(error, HasSubstr("no hotlink node \"N9\""));

    IO::Location location = LocationOf(folder.Path() / "a.mod");
    OpenTextOrFail(R"({"elements": [{"type": "wall", "id": "W0", "begin": [0, 0], "end": [1, 0], "thickness": 0.2, "height": 3}]})");
    GS::Array<API_Elem_Head> wall = Heads({"W0"});
    ASSERT_EQ(ACAPI_ProjectOperation_SaveAsModuleFile(&location, &wall), NoError);
    EXPECT_THAT(HostDriver::DumpProject(), HasSubstr("\"moduleFiles\""));
}

TEST_F(HotlinksTest, ThePlanPictureDrawsAnInstanceWithItsModuleContentTransformed) {
    TavroTest::TempFolder folder;
    std::ofstream(folder.Path() / "a.mod") << R"({"elements": [
        {"type": "wall", "begin": [0, 0], "end": [4, 0], "thickness": 0.2, "height": 3}]})";
    // Turned by 90 degrees and moved by 10 m along x: the wall runs from (10, 0) to (10, 4).
    OpenTextOrFail(R"({
      "hotlinkNodes": [{"id": "N1", "name": "Tavro Unit A", "file": "a.mod"}],
      "elements": [{"type": "hotlink", "node": "N1", "matrix": [0, -1, 0, 10, 1, 0, 0, 0, 0, 0, 1, 0]}]})",
                   folder.Path().string());
    EXPECT_THAT(HostDriver::PlanPicture(), HasSubstr(R"(<path class="wall" d="M1 6L1 2L1.2 2L1.2 6Z"/>)"));
}

TEST_F(HotlinksTest, AnUnwritableFolderRefusesTheModuleFileAndItsFolders) {
    OpenTextOrFail(kProject);
    TavroTest::TempFolder folder;
    fs::path modules = folder.Path() / "modules";
    HostDriver::MakeFolderUnwritable(folder.Path().string());

    IO::Location location = LocationOf(folder.Path() / "unit.mod");
    GS::Array<API_Elem_Head> wall = Heads({"W1"});
    EXPECT_EQ(ACAPI_ProjectOperation_SaveAsModuleFile(&location, &wall), APIERR_GENERAL);
    EXPECT_EQ(IO::fileSystem.CreateFolder(LocationOf(modules)), APIERR_REFUSEDCMD);
    EXPECT_FALSE(fs::exists(folder.Path() / "unit.mod"));
    EXPECT_FALSE(fs::exists(modules));

    HostDriver::ResetModel();
    EXPECT_EQ(IO::fileSystem.CreateFolder(LocationOf(modules)), NoError);
}

} // namespace
