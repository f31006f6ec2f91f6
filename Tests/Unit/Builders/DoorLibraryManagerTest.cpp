#include "AddOnFolder.hpp"
#include "BuilderTest.hpp"
#include "LibraryDriver.hpp"
#include "TempFolder.hpp"

#include "Builders/DoorBuilder.hpp"
#include "Builders/DoorLibraryManager.hpp"
#include "Main/HostEntries.hpp"

#include <filesystem>

namespace {

using namespace BuilderTests;
using Tavro::Builders::DoorBuilder;
using Tavro::Builders::DoorLibraryManager;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// The driver counts and fails host calls by these names, so the text has to match its own exactly.
const char* const kCopy = "ACAPI_LibraryManagement_CopyFilesIntoLibrary";
const char* const kByName = "ACAPI::Library::LibraryManager::GetLibPartByName";

// An add-on folder holding Tavro.apx and, unless told otherwise, gsm/Tavro Door.gsm.
class DoorLibraryManagerTest : public BuilderTest {
protected:
    // The override replaces the base's SetUp, which therefore has to be called here. The part is
    // in the folder before the host is pointed at it.
    void SetUp() override {
        BuilderTest::SetUp();
        CopyShippedPart(folder.Path(), "Tavro Door.gsm");
        UseAddOnFolder(folder.Path());
    }

    // Every test gets its own fixture object and so its own folder, which lasts until the test is
    // over.
    TavroTest::TempFolder folder;
};

TEST_F(DoorLibraryManagerTest, CopiesTheDoorPartOncePerProjectAndFindsItByName) {
    // This call does the copying, so the catalogue may be asked for the part only after it.
    const Int32 index = DoorLibraryManager::GetDoorLibraryIndex();
    const auto part = HostDriver::FindCataloguePart("Tavro Door");
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->kind, APILib_DoorID);
    EXPECT_TRUE(part->placeable);
    // The copied part brings its own parameters along; the first is the width A, 0.9 m.
    ASSERT_THAT(part->parameters, SizeIs(2));
    EXPECT_STREQ(part->parameters[0].name, "A");
    EXPECT_EQ(part->parameters[0].typeID, APIParT_Length);
    EXPECT_DOUBLE_EQ(part->parameters[0].value.real, 0.9);
    EXPECT_NE(index, 0);
    EXPECT_EQ(index, part->index);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(HostDriver::EmbeddedLibraryFolder()) /
                                        "Tavro Door.gsm"));
    EXPECT_TRUE(Logged("[INFO] DoorLibraryManager: Successfully copied Tavro Door.gsm to embedded library"));
    EXPECT_TRUE(Logged("[INFO] DoorLibraryManager: Loaded Tavro Door.gsm with library index: " +
                       std::to_string(index)));

    // The second call answers from the kept index, as the single copy proves.
    EXPECT_EQ(DoorLibraryManager::GetDoorLibraryIndex(), index);
    EXPECT_EQ(HostDriver::CallCount(kCopy), 1) << "one copy per project";

    // The door builder takes it before the host's default door.
    const Int32 resolved = DoorBuilder::ResolveDoorLibraryIndex();
    EXPECT_EQ(resolved, index);
    EXPECT_TRUE(
        Logged("[INFO] DoorBuilder: Using Tavro Door.gsm library part: libInd=" + std::to_string(index)));

    // Another project copies again, over the part already there, before it looks the part up.
    ASSERT_EQ(ProjectEventHandler(APINotify_Open, 0), NoError);
    // Taken before the failing call, to show that a failed copy ends the attempt. The part is
    // still in the library from the first copy, and a lookup would have found it.
    const int lookups = HostDriver::CallCount(kByName);
    HostDriver::FailNthCall(kCopy, 1, APIERR_GENERAL);
    EXPECT_EQ(DoorLibraryManager::GetDoorLibraryIndex(), 0) << "a failed copy, though the part is there";
    EXPECT_EQ(HostDriver::CallCount(kByName), lookups) << "never looked up without a copy";
    ASSERT_EQ(ProjectEventHandler(APINotify_New, 0), NoError);
    EXPECT_EQ(DoorLibraryManager::GetDoorLibraryIndex(), index);
    // The refused copy counts as well: one for the first project, the failed one, and one after
    // the last event.
    EXPECT_EQ(HostDriver::CallCount(kCopy), 3);
}

// The bare folder has no gsm subfolder, so the copy has no source file and fails without any
// injected fault.
TEST_F(DoorLibraryManagerTest, WithoutAGsmFolderZeroIsKeptUntilTheNextProject) {
    TavroTest::TempFolder bare;
    UseAddOnFolder(bare.Path());
    EXPECT_EQ(DoorLibraryManager::GetDoorLibraryIndex(), 0);
    const std::string path = (bare.Path() / "gsm" / "Tavro Door.gsm").string();
    // The match stops at "0x", so the error code itself is left open while the path must be exact.
    EXPECT_THAT(LinesWith("[WARNING] DoorLibraryManager: Failed to copy Tavro Door.gsm from " + path +
                          " to embedded library (error: 0x"),
                SizeIs(1));
    EXPECT_THAT(LinesWith("- will use fallback search"), SizeIs(1));
    EXPECT_EQ(DoorLibraryManager::GetDoorLibraryIndex(), 0);
    EXPECT_EQ(HostDriver::CallCount(kCopy), 1) << "no second copy in the same project";

    // A usable folder alone wouldn't help, since the 0 is kept for the whole project. The event
    // clears it, and the next call copies again.
    UseAddOnFolder(folder.Path());
    ASSERT_EQ(ProjectEventHandler(APINotify_Open, 0), NoError);
    EXPECT_NE(DoorLibraryManager::GetDoorLibraryIndex(), 0);
    EXPECT_EQ(HostDriver::CallCount(kCopy), 2);
}

// Every refusal of the host gives a warning and 0, nothing thrown or unwrapped, and the door
// builder falls back to the host's default door inside the command.
TEST_F(DoorLibraryManagerTest, EveryRefusalGivesAWarningAndTheFallbackDoor) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::vector<std::string> warnings;
    };
    const auto failCall = [](const char* call, int nth = 1, GSErrCode code = APIERR_GENERAL) {
        return [=] { HostDriver::FailNthCall(call, nth, code); };
    };
    const std::string copyFailed = "Failed to copy Tavro Door.gsm from ";
    const std::string notFound = "Failed to get library index for Tavro Door.gsm after copying";
    const Case cases[] = {
        {"own location refused",
         failCall("ACAPI_GetOwnLocation"),
         {"ACAPI_GetOwnLocation failed (error: 0x", "Failed to get plugin directory"}},
        {"own location without a folder",
         [] { HostDriver::SetOwnLocation("/"); },
         {"Failed to get plugin directory"}},
        {"no plan",
         [] { HostDriver::SetNoPlan(true); },
         {"Creating the library manager failed: Library Manager cannot be initialised without plan. "
          "(error: 0x810600CB)",
          copyFailed}},
        {"no embedded library",
         [] { HostDriver::SetNoEmbeddedLibrary(true); },
         {"The project has no embedded library", copyFailed}},
        {"embedded library refused",
         failCall("ACAPI::Library::LibraryManager::GetEmbeddedLibrary"),
         {"Getting the embedded library failed", copyFailed}},
        {"its folder refused",
         failCall("ACAPI::Library::Library::GetLocation"),
         {"Getting the embedded library's folder failed", copyFailed}},
        {"copy refused", failCall(kCopy), {copyFailed}},
        {"no library manager for the lookup",
         failCall("ACAPI::Library::GetLibraryManager", 2),
         {"Creating the library manager failed", notFound}},
        {"not found by name", failCall(kByName, 1, APIERR_BADNAME), {notFound}},
        {"lookup refused", failCall(kByName), {"Finding the library part by name failed", notFound}},
        {"index refused",
         failCall("ACAPI::Library::LibraryManager::GetLibIndOfLibPart"),
         {"Failed to get library index for: Tavro Door.gsm", notFound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCleanCase();
        HostDriver::ResetHost();
        ResetCaches();
        UseAddOnFolder(folder.Path());
        c.fault();
        Int32 index = -1;
        EXPECT_EQ(InCommand([&] {
                      index = DoorBuilder::ResolveDoorLibraryIndex();
                      return NoError;
                  }),
                  NoError);
        EXPECT_EQ(index, 1) << "the host's default door";
        const std::vector<std::string> warnings = LinesWith("[WARNING] DoorLibraryManager: ");
        EXPECT_THAT(warnings, SizeIs(c.warnings.size()));
        for (const std::string& warning : c.warnings)
            EXPECT_THAT(warnings, Contains(HasSubstr(warning)));
        EXPECT_TRUE(Logged("[INFO] DoorBuilder: Using default door from GetDefaults: libInd=1"));
        const std::vector<HostDriver::UndoStep> steps = HostDriver::UndoSteps();
        ASSERT_THAT(steps, SizeIs(1));
        EXPECT_FALSE(steps[0].threw);
    }
}

} // namespace
