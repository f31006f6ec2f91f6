#include "FileText.hpp"
#include "HostTest.hpp"
#include "LibraryDriver.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "TempFolder.hpp"
#include "Utf8.hpp"

#include "ACAPinc.h"
#include "BuiltInLibrary.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A part file's content as JSON. A is 0.5 and B is 0.4, so a test can find and change A's value by
// its text.
constexpr const char* kChair = R"({"name": "Oak Chair", "kind": "object",
  "parameters": {"A": {"type": "length", "value": 0.5}, "B": {"type": "length", "value": 0.4}},
  "sections": [{"code": "2DSC", "text": "RECT2 0, 0, A, B"}]})";

fs::path PathOf(const IO::Location& location) {
    return TavroTest::Utf8(location.ToDisplayText());
}

class LibraryManagerTest : public TavroTest::HostTest {
protected:
    // Asked for on each use and not stored, because every opened project gets a folder of its own.
    fs::path Embedded() const { return HostDriver::EmbeddedLibraryFolder(); }

    fs::path WriteSource(const std::string& name, const std::string& text) const {
        fs::path path = sources.Path() / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. Writing the same name again replaces the content.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static IO::Location Location(const fs::path& path) {
        return IO::Location(GS::UniString(path.c_str(), CC_UTF8));
    }

    // `overwrite` null: the host's default (no overwriting).
    static GSErrCode Copy(const fs::path& folder, const std::vector<fs::path>& files,
                          const bool* overwrite = &kOverwrite) {
        GS::Array<IO::Location> locations;
        for (const fs::path& file : files)
            locations.Push(Location(file));
        const IO::Location target = Location(folder);
        return ACAPI_LibraryManagement_CopyFilesIntoLibrary(&target, &locations, overwrite);
    }
    static constexpr bool kOverwrite = true;

    // A part record of that name saved in `folder` (which the record points at while it lives).
    API_LibPart Record(const char* name, const fs::path& folder) {
        // All records made here point at this one member, so a later call with another folder also
        // moves the earlier records.
        folderLocation = Location(folder);
        API_LibPart part{};
        part.typeID = APILib_ObjectID;
        part.isPlaceable = true;
        GS::UniString text(name, CC_UTF8);
        // Copies no terminator; the cleared record supplies it, so the name must be shorter than
        // the array.
        for (UIndex i = 0; i < text.GetLength(); ++i)
            part.docu_UName[i] = text[i];
        part.location = &folderLocation;
        return part;
    }

    // Runs one section through open, write and end, and returns the first error. When opening
    // fails, there is no section to end.
    static GSErrCode Section(API_LibPartSectionType code, const std::string& text) {
        API_LibPartSection section{};
        section.sectType = code;
        if (GSErrCode err = ACAPI_LibraryPart_NewSection(&section))
            return err;
        // The length is passed separately and leaves out the terminator, so an empty text is
        // written as zero bytes.
        if (GSErrCode err = ACAPI_LibraryPart_WriteSection(static_cast<Int32>(text.size()), text.data()))
            return err;
        return ACAPI_LibraryPart_EndSection();
    }

    // Creates and saves a part as an add-on makes one: scripts, a comment, the parameters of A and B.
    GSErrCode MakePart(API_LibPart& part, double a, double b, const std::string& script) {
        if (GSErrCode err = ACAPI_LibraryPart_Create(&part))
            return err;
        Section(API_Sect1DSC, "");
        Section(API_Sect2DSC, script);
        Section(API_SectCTXT, "made by a test");
        GSHandle parameters = nullptr;
        // The host builds a parameter list holding the given A and B in a handle that the caller
        // must free.
        if (ACAPI_LibraryPart_GetSect_ParamDef(&part, nullptr, &a, &b, nullptr, &parameters) == NoError) {
            API_LibPartDetails details{};
            EXPECT_EQ(ACAPI_LibraryPart_SetDetails_ParamDef(&part, parameters, &details), NoError);
            API_LibPartSection pard{};
            pard.sectType = API_SectPARD;
            // Parameters are added whole from the handle, because the host refuses to open their
            // section for piecewise writing.
            EXPECT_EQ(ACAPI_LibraryPart_AddSection(&pard, parameters, nullptr), NoError);
            // Neither call above takes over the handle, so it is freed here; a test counts zero
            // live blocks after the save.
            BMKillHandle(&parameters);
        }
        return ACAPI_LibraryPart_Save(&part);
    }

    static Int32 IndexByName(const char* name) {
        auto manager = ACAPI::Library::GetLibraryManager();
        auto part = manager.Unwrap().GetLibPartByName(GS::UniString(name, CC_UTF8));
        if (part.IsErr())
            return -static_cast<Int32>(part.UnwrapErr().kind != APIERR_BADNAME);
        return manager.Unwrap().GetLibIndOfLibPart(part.Unwrap()).Unwrap();
    }

    static Int32 CatalogueSize() {
        Int32 count = 0;
        EXPECT_EQ(ACAPI_LibraryPart_GetNum(&count), NoError);
        return count;
    }

    TavroTest::TempFolder sources;
    // Must outlive every record that points at it, which is why it belongs to the fixture and not
    // to a helper.
    IO::Location folderLocation;
};

TEST_F(LibraryManagerTest, TheEmbeddedLibraryIsAFolderOfTheOpenProjectAndGoesWithIt) {
    GS::Array<API_LibraryInfo> libraries;
    Int32 embedded = -1;
    ASSERT_EQ(ACAPI_LibraryManagement_GetLibraries(&libraries, &embedded), NoError);
    ASSERT_EQ(libraries.GetSize(), 1u);
    ASSERT_EQ(embedded, 0);
    EXPECT_EQ(libraries[0].libraryType, API_EmbeddedLibrary);
    EXPECT_TRUE(libraries[0].available);
    EXPECT_FALSE(libraries[0].readOnly);
    fs::path folder = PathOf(libraries[0].location);
    EXPECT_EQ(folder, Embedded());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(
        folder.string().starts_with(fs::path(__FILE__).parent_path().parent_path().parent_path().string()))
        << "never under the source tree";

    auto manager = ACAPI::Library::GetLibraryManager();
    ASSERT_TRUE(manager.IsOk());
    auto library = manager.Unwrap().GetEmbeddedLibrary();
    ASSERT_TRUE(library.IsOk());
    EXPECT_EQ(PathOf(library.Unwrap().GetLocation().Unwrap()), folder);

    HostDriver::NewProject();
    EXPECT_FALSE(fs::exists(folder)) << "removed with its project";
    EXPECT_NE(Embedded(), folder) << "one folder per opened project";

    HostDriver::SetNoEmbeddedLibrary(true);
    embedded = -1;
    ASSERT_EQ(ACAPI_LibraryManagement_GetLibraries(&libraries, &embedded), NoError);
    EXPECT_TRUE(libraries.IsEmpty());
    EXPECT_EQ(embedded, -1) << "left as given";
    // No embedded library is an error result.
    auto none = manager.Unwrap().GetEmbeddedLibrary();
    ASSERT_TRUE(none.IsErr());
    EXPECT_EQ(none.UnwrapErr(), ACAPI::Error(APIERR_GENERAL, "The project has no embedded library."));
    EXPECT_THAT(HostDriver::DumpProject(), HasSubstr("\"embeddedLibrary\": false"));

    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(R"({"embeddedLibrary": false})", "", &error)) << error;
    EXPECT_TRUE(HostDriver::EmbeddedLibraryFolder().empty());
}

TEST_F(LibraryManagerTest, WithoutAPlanTheManagerIsRefusedAndUnwrappingTheErrorThrows) {
    HostDriver::SetNoPlan(true);
    auto manager = ACAPI::Library::GetLibraryManager();
    ASSERT_TRUE(manager.IsErr());
    EXPECT_EQ(manager.UnwrapErr().kind, APIERR_NOPLAN);
    EXPECT_EQ(manager.UnwrapErr().text, std::string("Library Manager cannot be initialised without plan."));
    EXPECT_THROW(manager.Unwrap(), GS::GSException);
    EXPECT_THAT(HostDriver::Violations(),
                ::testing::ElementsAre(HasSubstr("Attempting to Unwrap an error Result")));

    // Each object call is recorded and can be failed by its number like the others.
    HostDriver::ResetHost();
    HostDriver::FailNthCall("ACAPI::Library::LibraryManager::GetEmbeddedLibrary", 1, APIERR_GENERAL);
    auto working = ACAPI::Library::GetLibraryManager();
    ASSERT_TRUE(working.IsOk());
    EXPECT_EQ(working.Unwrap().GetEmbeddedLibrary().UnwrapErr().kind, APIERR_GENERAL);
    EXPECT_TRUE(working.Unwrap().GetEmbeddedLibrary().IsOk());
    EXPECT_EQ(HostDriver::CallCount("ACAPI::Library::GetLibraryManager"), 1);
}

TEST_F(LibraryManagerTest, ACopiedPartFileJoinsTheCatalogueAndAKnownNameKeepsItsIndex) {
    fs::path chair = WriteSource("Oak Chair.gsm", kChair);
    fs::path notes = WriteSource("notes.txt", "not a part");
    Int32 before = CatalogueSize();
    ASSERT_EQ(Copy(Embedded(), {chair, notes}), NoError);
    EXPECT_TRUE(fs::exists(Embedded() / "notes.txt"));
    ASSERT_EQ(CatalogueSize(), before + 1) << "only the part file joins";
    auto part = HostDriver::FindCataloguePart("Oak Chair");
    ASSERT_TRUE(part.has_value());
    // Indices start at 1 and a new part goes to the end, so its index equals the new size.
    EXPECT_EQ(part->index, before + 1);
    EXPECT_EQ(part->kind, APILib_ObjectID);
    EXPECT_EQ(part->file, (Embedded() / "Oak Chair.gsm").string());
    EXPECT_EQ(part->SectionText(API_Sect2DSC), "RECT2 0, 0, A, B");
    EXPECT_EQ(IndexByName("Oak Chair"), part->index);
    EXPECT_EQ(IndexByName("Oak Chair.gsm"), part->index) << "its file's name finds it too";
    // The match on the file's name heeds case, and 0 means that no part was found.
    EXPECT_EQ(IndexByName("Oak Chair.GSM"), 0);

    std::string wider = kChair;
    // The first "0.5" in the text is A's value, so A becomes 0.8 while B stays 0.4.
    wider.replace(wider.find("0.5"), 3, "0.8");
    ASSERT_EQ(Copy(Embedded(), {WriteSource("Oak Chair.gsm", wider)}), NoError);
    EXPECT_EQ(CatalogueSize(), before + 1);
    auto replaced = HostDriver::FindCataloguePart("Oak Chair");
    // The index and identifier must survive a replacement, because placed elements refer to their
    // part by index.
    EXPECT_EQ(replaced->index, part->index);
    EXPECT_EQ(replaced->unId, part->unId);
    EXPECT_DOUBLE_EQ(replaced->parameters[0].value.real, 0.8);
}

TEST_F(LibraryManagerTest, AFailingCopyChangesNothing) {
    fs::path good = WriteSource("Oak Chair.gsm", kChair);
    fs::path broken = WriteSource("Broken.gsm", R"({"name": "Broken", "kind": "sofa"})");
    fs::path other = TavroTest::TempFolder().Path();
    struct Case {
        const char* name;
        std::function<GSErrCode()> copy;
        GSErrCode code;
        const char* why;
    };
    const Case cases[] = {
        {"missing file",
         [&] {
             return Copy(Embedded(), {good, sources.Path() / "Gone.gsm"});
         },
         APIERR_BADPARS, "no file"},
        {"unreadable part",
         [&] {
             return Copy(Embedded(), {good, broken});
         },
         APIERR_BADPARS, "unknown kind"},
        {"not a library folder", [&] { return Copy(sources.Path(), {good}); }, APIERR_BADPARS,
         "not a folder of a loaded library"},
        {"a step out of the library", [&] { return Copy(Embedded() / "..", {good}); }, APIERR_BADPARS,
         "not a folder of a loaded library"},
        {"failing file",
         [&] {
             HostDriver::FailCallsFor("ACAPI_LibraryManagement_CopyFilesIntoLibrary", "Oak Chair.gsm",
                                      APIERR_GENERAL);
             return Copy(Embedded(), {good});
         },
         APIERR_GENERAL, "copying \"Oak Chair.gsm\" failed"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        Int32 before = CatalogueSize();
        EXPECT_EQ(c.copy(), c.code) << c.name;
        EXPECT_THAT(HostDriver::Refusals(), ::testing::ElementsAre(HasSubstr(c.why))) << c.name;
        EXPECT_EQ(CatalogueSize(), before) << c.name;
        EXPECT_TRUE(fs::is_empty(Embedded())) << c.name;
    }

}

TEST_F(LibraryManagerTest, WithoutOverwritingAnExistingFileIsSkipped) {
    fs::path chair = WriteSource("Oak Chair.gsm", kChair);
    ASSERT_EQ(Copy(Embedded(), {chair}), NoError);
    std::string wider = kChair;
    wider.replace(wider.find("0.5"), 3, "0.8");
    WriteSource("Oak Chair.gsm", wider);
    fs::path stool = WriteSource("Stool.gsm", R"({"name": "Stool", "kind": "object"})");
    const bool no = false;
    for (const bool* overwrite : {static_cast<const bool*>(nullptr), &no}) {
        SCOPED_TRACE(overwrite == nullptr ? "no flag" : "false");
        ASSERT_EQ(Copy(Embedded(), {chair, stool}, overwrite), NoError);
        EXPECT_THAT(TavroTest::FileText(Embedded() / "Oak Chair.gsm"), HasSubstr("0.5")) << "kept as it was";
        EXPECT_DOUBLE_EQ(HostDriver::FindCataloguePart("Oak Chair")->parameters[0].value.real, 0.5);
        EXPECT_TRUE(HostDriver::FindCataloguePart("Stool").has_value()) << "a new file is copied";
    }
    EXPECT_EQ(ACAPI_LibraryManagement_CopyFilesIntoLibrary(nullptr, nullptr, nullptr), APIERR_BADPARS);
}

TEST_F(LibraryManagerTest, TheScratchPartProtocolRefusesWhatIsOutOfOrder) {
    API_LibPartSection script{};
    script.sectType = API_Sect2DSC;
    API_LibPartSection pard{};
    pard.sectType = API_SectPARD;
    auto create = [this] {
        API_LibPart part = Record("Stool", Embedded());
        return ACAPI_LibraryPart_Create(&part);
    };
    auto write = [] { return ACAPI_LibraryPart_WriteSection(4, "LINE"); };
    auto open = [&] { return ACAPI_LibraryPart_NewSection(&script); };
    auto save = [this] {
        API_LibPart part = Record("Stool", Embedded());
        return ACAPI_LibraryPart_Save(&part);
    };
    struct Case {
        const char* name;
        std::vector<std::function<GSErrCode()>> before;
        std::function<GSErrCode()> call;
        GSErrCode code;
        const char* why;
    };
    const Case cases[] = {
        {"a section without a part", {}, open, APIERR_GENERAL, "no library part is being made"},
        {"a nested create", {create}, create, APIERR_NESTING, "\"Stool\" is being made already"},
        {"writing outside a section", {create}, write, APIERR_GENERAL, "no section is open"},
        {"ending no section",
         {create},
         ACAPI_LibraryPart_EndSection,
         APIERR_GENERAL,
         "no section is open"},
        {"a second open section", {create, open}, open, APIERR_REFUSEDCMD, "2DSC is still open"},
        {"adding inside a section",
         {create, open},
         [&] { return ACAPI_LibraryPart_AddSection(&script, nullptr, nullptr); },
         APIERR_REFUSEDCMD,
         "2DSC is still open"},
        {"parameters written piecewise",
         {create},
         [&] { return ACAPI_LibraryPart_NewSection(&pard); },
         APIERR_BADPARS,
         "added whole"},
        {"a code that is no four characters",
         {create},
         [] {
             API_LibPartSection odd{};
             odd.sectType = 0x32440000;
             return ACAPI_LibraryPart_NewSection(&odd);
         },
         APIERR_BADPARS,
         "not a section code"},
        {"saving with a section open", {create, open, write}, save, APIERR_REFUSEDCMD, "2DSC is still open"},
        {"saving without a part", {}, save, APIERR_GENERAL, "no library part is being made"},
        {"a parent that is no identifier",
         {},
         [this] {
             API_LibPart part = Record("Stool", Embedded());
             std::strcpy(part.parentUnID, "general object");
             return ACAPI_LibraryPart_Create(&part);
         },
         APIERR_BADPARS,
         "not a unique identifier"},
        {"a folder outside the library",
         {},
         [this] {
             API_LibPart part = Record("Stool", sources.Path());
             return ACAPI_LibraryPart_Create(&part);
         },
         APIERR_BADPARS,
         "not a folder of a loaded library"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        for (const auto& step : c.before)
            ASSERT_EQ(step(), NoError) << c.name;
        EXPECT_EQ(c.call(), c.code) << c.name;
        EXPECT_THAT(HostDriver::Refusals(), ::testing::ElementsAre(HasSubstr(c.why))) << c.name;
        EXPECT_EQ(HostDriver::FindCataloguePart("Stool"), std::nullopt) << c.name;
    }
    EXPECT_FALSE(HostDriver::ScratchPartOpen()) << "saving closes the part even when it fails";
}

TEST_F(LibraryManagerTest, ANameThatWouldLeaveItsFolderIsRefused) {
    // The names cover both kinds of slash, the step to the parent folder and control characters.
    // Each is refused at creation, before a scratch part is opened.
    for (const char* name : {"../Escaped", "a/b", "a\\b", "..", "tab\there", "line\nbreak"}) {
        API_LibPart part = Record(name, Embedded());
        EXPECT_EQ(ACAPI_LibraryPart_Create(&part), APIERR_BADPARS) << name;
        EXPECT_FALSE(HostDriver::ScratchPartOpen()) << name;
    }
    // This is where the first name would have led: one level above the embedded folder.
    EXPECT_FALSE(fs::exists(Embedded().parent_path() / "Escaped.gsm"));
}

TEST_F(LibraryManagerTest, ASavedPartIsWrittenFoundByNameAndIndexAndDumped) {
    fs::path folder = Embedded() / "Made";
    ASSERT_EQ(IO::fileSystem.CreateFolder(Location(folder), IO::FileSystem::DontFailWhenAccessDenied),
              NoError);
    EXPECT_EQ(IO::fileSystem.CreateFolder(Location(folder)), APIERR_NAMEALREADYUSED) << "an existing folder";
    API_LibPart part = Record("Tavro - Desk", folder);
    BL::UnID general = BL::BuiltInLibraryMainGuidContainer::GetInstance().GetUnIDWithNullRevGuid(
        BL::BuiltInLibPartID::GeneralObjectLibPart);
    ASSERT_FALSE(general.GetMainGuid().IsNull());
    EXPECT_TRUE(general.GetRevGuid().IsNull());
    // Built from the host's text form of each identifier, which carries its own braces here.
    std::string built = TavroTest::Utf8("{" + general.GetMainGuid().ToUniString() + "}-{" +
                                        general.GetRevGuid().ToUniString() + "}");
    std::strcpy(part.parentUnID, built.c_str());
    std::string parent =
        TavroTest::Utf8(general.GetMainGuid().ToUniString() + "-" + general.GetRevGuid().ToUniString());
    ASSERT_EQ(MakePart(part, 1.2, 0.6, "LINE2 0, 0, 1.2, 0\n"), NoError);
    EXPECT_FALSE(HostDriver::ScratchPartOpen());
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 0u);

    auto saved = HostDriver::FindCataloguePart("Tavro - Desk");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(part.index, saved->index);
    EXPECT_EQ(IndexByName("Tavro - Desk.gsm"), saved->index);
    EXPECT_EQ(saved->file, (folder / "Tavro - Desk.gsm").string());
    EXPECT_EQ(saved->parentUnId, parent);
    EXPECT_EQ(saved->SectionText(API_Sect2DSC), "LINE2 0, 0, 1.2, 0\n");
    EXPECT_EQ(saved->SectionText(API_SectCTXT), "made by a test");
    ASSERT_EQ(saved->parameters.size(), 2u);
    EXPECT_STREQ(saved->parameters[1].name, "B");
    EXPECT_EQ(saved->parameters[1].typeID, APIParT_Length);
    EXPECT_DOUBLE_EQ(saved->parameters[1].value.real, 0.6);

    // The file reads back as the same part.
    ASSERT_EQ(Copy(Embedded(), {folder / "Tavro - Desk.gsm"}), NoError);
    auto reread = HostDriver::FindCataloguePart("Tavro - Desk");
    EXPECT_EQ(reread->index, saved->index);
    EXPECT_EQ(reread->sections.size(), saved->sections.size());
    EXPECT_EQ(reread->parentUnId, parent);

    // With overwriting off, making it again makes a new part of a unique name.
    API_LibPart second = Record("Tavro - Desk", folder);
    ASSERT_EQ(MakePart(second, 1.5, 0.5, "LINE2 0, 0, 1.5, 0\n"), NoError);
    auto unique = HostDriver::FindCataloguePart("Tavro - Desk (2)");
    ASSERT_TRUE(unique.has_value());
    EXPECT_EQ(second.index, unique->index);
    EXPECT_NE(unique->index, saved->index);
    EXPECT_EQ(unique->file, (folder / "Tavro - Desk (2).gsm").string());
    EXPECT_DOUBLE_EQ(HostDriver::FindCataloguePart("Tavro - Desk")->parameters[0].value.real, 1.2);

    // With overwriting on, making it again replaces it in place.
    ASSERT_EQ(ACAPI_LibraryManagement_OverwriteLibPart(true), NoError);
    API_LibPart again = Record("Tavro - Desk", folder);
    ASSERT_EQ(MakePart(again, 2.0, 1.0, "LINE2 0, 0, 2, 0\n"), NoError);
    EXPECT_EQ(again.index, saved->index);
    EXPECT_DOUBLE_EQ(HostDriver::FindCataloguePart("Tavro - Desk")->parameters[0].value.real, 2.0);

    std::string dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, HasSubstr(R"("name":"Tavro - Desk","kind":"object")"));
    EXPECT_THAT(dump, HasSubstr(R"({"code":"2DSC","text":"LINE2 0, 0, 2, 0\n"})"));
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(dump, "", &error)) << error;
    EXPECT_EQ(HostDriver::DumpProject(), dump);
}

TEST_F(LibraryManagerTest, AnOpenScratchPartAndItsParameterHandleAreHeldUntilReleased) {
    API_LibPart part = Record("Stool", Embedded());
    ASSERT_EQ(ACAPI_LibraryPart_Create(&part), NoError);
    EXPECT_TRUE(HostDriver::ScratchPartOpen());
    // The open scratch part itself counts as one held object, so a part that is never saved shows
    // up in this counter.
    EXPECT_EQ(HostDriver::HeldHostObjects(), 1u);
    double a = 1.0, b = 1.0;
    GSHandle parameters = nullptr;
    ASSERT_EQ(ACAPI_LibraryPart_GetSect_ParamDef(&part, nullptr, &a, &b, nullptr, &parameters), NoError);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 1u);
    // The handle is the caller's and is counted apart from the scratch part, so it needs its own
    // release.
    BMKillHandle(&parameters);
    // Changing the project discards the unsaved part without a call to save.
    HostDriver::NewProject();
    EXPECT_FALSE(HostDriver::ScratchPartOpen()) << "the part goes with its project";
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 0u);
}

TEST_F(LibraryManagerTest, FailingSectionsAndSavesByNameLeaveNoPartOpen) {
    // Failures here are chosen by section code and by part name, so another section or part is not
    // affected.
    HostDriver::FailCallsFor("ACAPI_LibraryPart_NewSection", "2DSC", APIERR_MEMFULL);
    HostDriver::FailCallsFor("ACAPI_LibraryPart_Save", "Stool", APIERR_GENERAL);
    API_LibPart part = Record("Stool", Embedded());
    ASSERT_EQ(ACAPI_LibraryPart_Create(&part), NoError);
    EXPECT_EQ(Section(API_Sect2DSC, "LINE2"), APIERR_MEMFULL);
    // A section that failed to open leaves nothing open, so the next one starts without a refusal.
    EXPECT_EQ(Section(API_Sect3DSC, ""), NoError);
    EXPECT_EQ(ACAPI_LibraryPart_Save(&part), APIERR_GENERAL);
    // A failed save still closes the scratch part, and nothing of it reaches the catalogue or the
    // disk.
    EXPECT_FALSE(HostDriver::ScratchPartOpen());
    EXPECT_EQ(HostDriver::FindCataloguePart("Stool"), std::nullopt);
    EXPECT_FALSE(fs::exists(Embedded() / "Stool.gsm"));
}

TEST_F(LibraryManagerTest, TheOwnLocationIsTheLoadedAddOnsFileOrWhatATestSets) {
    IO::Location own;
    EXPECT_EQ(ACAPI_GetOwnLocation(&own), APIERR_GENERAL) << "no add-on is loaded here";
    HostDriver::SetOwnLocation("/opt/addons/Tavro.apx");
    ASSERT_EQ(ACAPI_GetOwnLocation(&own), NoError);
    IO::Name name;
    ASSERT_EQ(own.GetLastLocalName(&name), NoError);
    EXPECT_EQ(name.ToString(), GS::UniString("Tavro.apx"));
    // The path an add-on builds to a file beside itself: "/opt/addons/Tavro.apx" loses its last
    // name, then gains "gsm" and the file's name.
    ASSERT_EQ(own.DeleteLastLocalName(), NoError);
    ASSERT_EQ(own.AppendToLocal(IO::Name(GS::UniString("gsm"))), NoError);
    ASSERT_EQ(own.AppendToLocal(IO::Name(GS::UniString("Tavro Door.gsm"))), NoError);
    GS::UniString path;
    ASSERT_EQ(own.ToPath(&path), NoError);
    EXPECT_EQ(path, GS::UniString("/opt/addons/gsm/Tavro Door.gsm"));
    // One call appends one name, so a name with a separator in it is refused.
    EXPECT_EQ(own.AppendToLocal(IO::Name(GS::UniString("a/b"))), APIERR_BADPARS);

    IO::Location root(GS::UniString("/"));
    // The root has no last name left to remove, so the call reports an error.
    EXPECT_EQ(root.DeleteLastLocalName(), APIERR_BADPARS);
    IO::Location temporary;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::TemporaryFolder, &temporary), NoError);
    EXPECT_TRUE(fs::is_directory(PathOf(temporary)));
}

} // namespace
