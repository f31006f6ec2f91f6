#include "FurnitureTest.hpp"

#include "Builders/Furniture2DScript.hpp"
#include "Main/HostEntries.hpp"

#include "BuiltInLibrary.hpp"

#include <algorithm>
#include <cmath>

namespace {

using namespace BuilderTests;
using Tavro::Builders::FurnitureLibraryManager;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using FurnitureLibraryManagerTest = FurnitureTest;

const GSErrCode kFault = APIERR_GENERAL;

// The general object part's main guid and an all-zero revision guid, each in braces and joined by
// a hyphen. A part made for a template has to name this as its parent.
std::string ExpectedParentId() {
    const BL::UnID id = BL::BuiltInLibraryMainGuidContainer::GetInstance().GetUnIDWithNullRevGuid(
        BL::BuiltInLibPartID::GeneralObjectLibPart);
    return (id.GetMainGuid().ToUniString() + "-" + id.GetRevGuid().ToUniString()).ToCStr().Get();
}

// The library calls of the call log, in order.
std::vector<std::string> LibraryCalls() {
    std::vector<std::string> calls;
    // rfind with position 0 matches only at the start of the text, so calls are kept by prefix.
    // Element and attribute calls are dropped and cannot disturb an expected order.
    for (const std::string& call : HostDriver::CallLog())
        if (call.rfind("ACAPI_LibraryPart", 0) == 0 || call.rfind("ACAPI_LibraryManagement", 0) == 0 ||
            call.rfind("ACAPI::Library", 0) == 0)
            calls.push_back(call);
    return calls;
}

TEST_F(FurnitureLibraryManagerTest, TemplatePartDrawsItsShapesAndIsSizedByThem) {
    const FurnitureTemplate desk = Template("t1", "Desk");
    const Int32 index = FurnitureLibraryManager::GetLibraryIndexForTemplate(desk);
    ASSERT_GT(index, 0);

    const auto part = HostDriver::FindCataloguePart("Tavro - Desk");
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->index, index);
    EXPECT_EQ(part->kind, APILib_ObjectID);
    EXPECT_TRUE(part->placeable);
    EXPECT_FALSE(part->isTemplate);
    EXPECT_EQ(part->parentUnId, ExpectedParentId());
    EXPECT_THAT(part->parentUnId,
                ::testing::MatchesRegex("\\{[0-9A-F-]{36}\\}-\\{0{8}-0{4}-0{4}-0{4}-0{12}\\}"));
    const std::string folder = HostDriver::EmbeddedLibraryFolder() + "/Tavro Furniture/";
    EXPECT_EQ(part->file.rfind(folder, 0), 0u) << part->file;

    std::string script;
    for (const std::string& line : Tavro::Builders::MakeFurniture2DScript(desk.shape2d).lines)
        script += line;
    EXPECT_EQ(part->SectionText(API_Sect2DSC), script);
    // The comparison above uses the same generator on both sides, so this line pins actual text:
    // one long edge of the desk, from (0.6, 0.4) to (0, 0.4) in metres.
    EXPECT_THAT(script, HasSubstr("HOTLINE2 0.600000, 0.400000, 0.000000, 0.400000"));
    EXPECT_EQ(part->SectionText(API_Sect1DSC), "");
    EXPECT_EQ(part->SectionText(API_Sect3DSC), "");
    EXPECT_EQ(part->SectionText(API_SectCTXT), "Tavro furniture: Desk");
    EXPECT_DOUBLE_EQ(Parameter(*part, "A"), 0.6);
    EXPECT_DOUBLE_EQ(Parameter(*part, "B"), 0.4);
    EXPECT_TRUE(Logged("[INFO] FurnitureLibraryManager: Created library part 'Tavro - Desk' with index " +
                       std::to_string(index) + " (4 edges)"));
}

TEST_F(FurnitureLibraryManagerTest, TemplateWithoutPointsStillGetsADecimetrePart) {
    FurnitureTemplate bare = Template("t1", "Bare");
    // One shape remains, but without points, so there is no extent to measure and no edge to draw.
    // Both sizes come out as 0.1, yet the part is made.
    bare.shape2d[0].points.Clear();
    ASSERT_GT(FurnitureLibraryManager::GetLibraryIndexForTemplate(bare), 0);
    const auto part = HostDriver::FindCataloguePart("Tavro - Bare");
    ASSERT_TRUE(part.has_value());
    EXPECT_DOUBLE_EQ(Parameter(*part, "A"), 0.1);
    EXPECT_DOUBLE_EQ(Parameter(*part, "B"), 0.1);
    EXPECT_EQ(part->SectionText(API_Sect2DSC), "");
    EXPECT_TRUE(Logged("[WARNING] FurnitureLibraryManager: No LINE2/HOTLINE2 commands generated - furniture "
                       "will have no 2D representation"));
}

TEST_F(FurnitureLibraryManagerTest, RefusedSectionIsReportedBeforeTheMissingDrawing) {
    FurnitureTemplate bare = Template("t1", "Bare");
    bare.shape2d[0].points.Clear();
    // Arms the fault for the 2D section alone. Two warnings result, as the template has nothing to
    // draw either, and ElementsAre fixes their order and allows no third.
    HostDriver::FailCallsFor("ACAPI_LibraryPart_NewSection", "2DSC", kFault);
    ASSERT_GT(FurnitureLibraryManager::GetLibraryIndexForTemplate(bare), 0);
    EXPECT_THAT(LinesWith("[WARNING] FurnitureLibraryManager: "),
                ElementsAre(HasSubstr("NewSection for 2D script failed: 0x81060001"),
                            HasSubstr("No LINE2/HOTLINE2 commands generated")));
}

TEST_F(FurnitureLibraryManagerTest, PartIsCreatedInTheHostsOrderWithOverwritingOnlyAroundTheCreation) {
    ASSERT_GT(FurnitureLibraryManager::GetLibraryIndexForTemplate(Template("t1", "Desk")), 0);
    const std::string newSection = "ACAPI_LibraryPart_NewSection", write = "ACAPI_LibraryPart_WriteSection",
                      end = "ACAPI_LibraryPart_EndSection";
    std::vector<std::string> expected = {"ACAPI_LibraryManagement_GetLibraries",
                                         "ACAPI_LibraryManagement_OverwriteLibPart",
                                         "ACAPI_LibraryPart_Create",
                                         "ACAPI_LibraryManagement_OverwriteLibPart",
                                         newSection,
                                         write,
                                         end,
                                         newSection,
                                         write,
                                         end,
                                         newSection};
    expected.insert(expected.end(), 8, write); // LINE2 and HOTLINE2 of four edges
    expected.insert(expected.end(), {end, newSection, write, end, "ACAPI_LibraryPart_GetSect_ParamDef",
                                     "ACAPI_LibraryPart_SetDetails_ParamDef", "ACAPI_LibraryPart_AddSection",
                                     "ACAPI_LibraryPart_Save", "ACAPI::Library::GetLibraryManager",
                                     "ACAPI::Library::LibraryManager::GetLibPartByName",
                                     "ACAPI::Library::LibraryManager::GetLibIndOfLibPart"});
    EXPECT_EQ(LibraryCalls(), expected);
}

TEST_F(FurnitureLibraryManagerTest, OnePartPerTemplateIdUntilTheProjectChanges) {
    const FurnitureTemplate desk = Template("t1", "Desk");
    const Int32 index = FurnitureLibraryManager::GetLibraryIndexForTemplate(desk);
    ASSERT_GT(index, 0);
    EXPECT_EQ(FurnitureLibraryManager::GetLibraryIndexForTemplate(desk), index);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryPart_Create"), 1);

    // A failure is kept for its id as well.
    HostDriver::FailNthCall("ACAPI_LibraryPart_Save", 1, kFault);
    const FurnitureTemplate chair = Template("t2", "Chair");
    EXPECT_EQ(FurnitureLibraryManager::GetLibraryIndexForTemplate(chair), 0);
    EXPECT_EQ(FurnitureLibraryManager::GetLibraryIndexForTemplate(chair), 0);
    // One creation for the desk and one for the chair, whose second request was answered with the
    // cached 0.
    EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryPart_Create"), 2);

    // Each of these events empties the cache, so both parts are made again, hence creates + 2. The
    // desk is written under its old name and keeps its index; the chair succeeds this time because
    // its fault was used up by the first attempt.
    for (API_NotifyEventID event : {APINotify_New, APINotify_Open, APINotify_Quit}) {
        ASSERT_EQ(ProjectEventHandler(event, 0), NoError);
        const int creates = HostDriver::CallCount("ACAPI_LibraryPart_Create");
        EXPECT_EQ(FurnitureLibraryManager::GetLibraryIndexForTemplate(desk), index) << event;
        EXPECT_GT(FurnitureLibraryManager::GetLibraryIndexForTemplate(chair), 0) << event;
        EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryPart_Create"), creates + 2) << event;
    }
}

TEST_F(FurnitureLibraryManagerTest, TemplatesOfOneNameGetTheirOwnSafelyNamedParts) {
    FurnitureTemplate wide = Template("t2", "Desk");
    // 1200 mm wide, so its own part must have A = 1.2 against the first desk's 0.6. The name is
    // the same and only the id differs, so these sizes show whether one part overwrote the other.
    wide.shape2d[0] = Shape("polyline", {{0, 0}, {1200, 0}, {1200, 400}});
    const FurnitureTemplate unsafe = Template("t3", "../..\\x:y\t. ");
    const Int32 first = FurnitureLibraryManager::GetLibraryIndexForTemplate(Template("t1", "Desk"));
    const Int32 second = FurnitureLibraryManager::GetLibraryIndexForTemplate(wide);
    const Int32 third = FurnitureLibraryManager::GetLibraryIndexForTemplate(unsafe);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_GT(third, 0);
    EXPECT_NE(first, second);

    const auto firstPart = HostDriver::FindCataloguePart("Tavro - Desk");
    ASSERT_TRUE(firstPart.has_value());
    EXPECT_EQ(firstPart->index, first);
    EXPECT_DOUBLE_EQ(Parameter(*firstPart, "A"), 0.6);
    // Only the start of the second part's name is known here, so the host is asked for the full
    // name by index.
    API_LibPart secondPart = {};
    secondPart.index = second;
    ASSERT_EQ(ACAPI_LibraryPart_Get(&secondPart), NoError);
    // ACAPI_LibraryPart_Get hands over an allocated location, which the caller has to delete.
    delete secondPart.location;
    const GS::UniString secondName(secondPart.docu_UName);
    EXPECT_TRUE(secondName.BeginsWith("Tavro - Desk (")) << secondName.ToCStr().Get();
    const auto secondRead = HostDriver::FindCataloguePart(secondName.ToCStr().Get());
    ASSERT_TRUE(secondRead.has_value());
    EXPECT_DOUBLE_EQ(Parameter(*secondRead, "A"), 1.2);

    // The twelve characters of the template's name come out as eight, with no slash, backslash,
    // colon, tab, dot or trailing space. A separator left in would move the file to another
    // folder, which the path check would show. The comment section still carries the name
    // unchanged.
    const auto unsafePart = HostDriver::FindCataloguePart("Tavro - ____x_y_");
    ASSERT_TRUE(unsafePart.has_value());
    const std::filesystem::path file(unsafePart->file);
    EXPECT_EQ(file.parent_path().string(), HostDriver::EmbeddedLibraryFolder() + "/Tavro Furniture");
    EXPECT_EQ(unsafePart->SectionText(API_SectCTXT), "Tavro furniture: ../..\\x:y\t. ");
}

TEST_F(FurnitureLibraryManagerTest, TemplateNamedWithThePartExtensionKeepsItsOwnPart) {
    // The part of "Bed" is looked up as "Tavro - Bed.gsm" after its save, whichever comes first.
    for (const bool extensionFirst : {true, false}) {
        // The second order needs an empty cache and catalogue; otherwise both ids would be
        // answered from the cache and nothing would be written.
        HostDriver::ResetHost();
        ResetCaches();
        PlaceAddOn(true);
        std::vector<FurnitureTemplate> templates = {Template("t1", "Bed.gsm"), Template("t2", "Bed")};
        if (!extensionFirst)
            std::swap(templates[0], templates[1]);
        std::vector<Int32> indices;
        for (const FurnitureTemplate& furnitureTemplate : templates) {
            indices.push_back(FurnitureLibraryManager::GetLibraryIndexForTemplate(furnitureTemplate));
            // Read by index, not by name, because these two names are the ones that can be
            // mistaken for each other. The comment section holds the template's name as given, so
            // it tells whose part the index leads to.
            const auto part = HostDriver::CataloguePartAt(indices.back());
            ASSERT_TRUE(part.has_value()) << extensionFirst;
            EXPECT_EQ(part->SectionText(API_SectCTXT),
                      "Tavro furniture: " + std::string(furnitureTemplate.name.ToCStr().Get()))
                << extensionFirst;
        }
        EXPECT_NE(indices[0], indices[1]) << extensionFirst;
    }
}

TEST_F(FurnitureLibraryManagerTest, EveryFailureWarnsAndLeavesNothingOpen) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        std::string warning;
        bool made;         // the part is still made
        // Rows leave this out when it equals made. The two that set it to false are those where
        // the parameter definitions cannot be read or their section cannot be added: the part
        // exists but has no A and B. Refused details alone still leave both in place.
        bool sized = made; // the part made carries A and B
    };
    const std::vector<Case> cases = {
        {"libraries unreadable",
         [] { HostDriver::FailNthCall("ACAPI_LibraryManagement_GetLibraries", 1, kFault); },
         "Failed to get embedded library location", false},
        {"no embedded library", [] { HostDriver::SetNoEmbeddedLibrary(true); },
         "Failed to get embedded library location", false},
        {"creation refused", [] { HostDriver::FailNthCall("ACAPI_LibraryPart_Create", 1, kFault); },
         "ACAPI_LibraryPart_Create failed: 0x81060001", false},
        {"2D section refused",
         [] { HostDriver::FailCallsFor("ACAPI_LibraryPart_NewSection", "2DSC", kFault); },
         "NewSection for 2D script failed: 0x81060001", true},
        {"2D script refused",
         [] { HostDriver::FailCallsFor("ACAPI_LibraryPart_WriteSection", "2DSC", kFault); },
         "Writing the 2D script failed: 0x81060001", true},
        {"master script refused",
         [] { HostDriver::FailCallsFor("ACAPI_LibraryPart_NewSection", "1DSC", kFault); },
         "Writing the master script failed: 0x81060001", true},
        {"parameters unavailable",
         [] { HostDriver::FailNthCall("ACAPI_LibraryPart_GetSect_ParamDef", 1, kFault); },
         "GetSect_ParamDef failed: 0x81060001", true, false},
        {"parameter details refused",
         [] { HostDriver::FailNthCall("ACAPI_LibraryPart_SetDetails_ParamDef", 1, kFault); },
         "Setting the parameter details failed: 0x81060001", true},
        {"parameter section refused",
         [] { HostDriver::FailCallsFor("ACAPI_LibraryPart_AddSection", "PARD", kFault); },
         "Adding the parameter section failed: 0x81060001", true, false},
        {"save refused", [] { HostDriver::FailNthCall("ACAPI_LibraryPart_Save", 1, kFault); },
         "ACAPI_LibraryPart_Save failed: 0x81060001", false},
        {"no library manager: the saved index", [] { HostDriver::SetNoPlan(true); }, "", true},
    };
    for (const Case& c : cases) {
        // Undoes the previous row's fault, such as the missing embedded library. The caches go
        // too, since each row asks for t1 and a kept index would bypass the fault.
        HostDriver::ResetHost();
        ResetCaches();
        c.fault();
        const Int32 index = FurnitureLibraryManager::GetLibraryIndexForTemplate(Template("t1", "Desk"));
        EXPECT_EQ(index > 0, c.made) << c.what;
        if (c.made) {
            const auto part = HostDriver::FindCataloguePart("Tavro - Desk");
            ASSERT_TRUE(part.has_value()) << c.what;
            // Parameter gives NaN for a name the part does not have, so this compares the presence
            // of A with what the row expects.
            EXPECT_EQ(!std::isnan(Parameter(*part, "A")), c.sized) << c.what;
        }
        // The row without a library manager names no warning: the lookup is not available there,
        // and the index obtained from the save is used instead.
        if (!c.warning.empty()) {
            EXPECT_TRUE(Logged("[WARNING] FurnitureLibraryManager: " + c.warning)) << c.what;
        }
        // A part begun with Create has to be closed on the failing paths as well, also after a
        // refused section or save.
        EXPECT_FALSE(HostDriver::ScratchPartOpen()) << c.what;
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u) << c.what;
        ExpectCleanCase();
    }
}

TEST_F(FurnitureLibraryManagerTest, FallbackPartIsCopiedOncePerProject) {
    // The first request copies the file from the add-on into the embedded library, and the second
    // is served from the cache. After InvalidateCache it is copied again, and the same index comes
    // back.
    const Int32 index = FurnitureLibraryManager::GetFallbackLibraryIndex();
    ASSERT_GT(index, 0);
    const auto part = HostDriver::FindCataloguePart("Tavro Furniture");
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->index, index);
    EXPECT_TRUE(Logged("[INFO] FurnitureLibraryManager: Loaded Tavro Furniture.gsm with library index: " +
                       std::to_string(index)));
    EXPECT_EQ(FurnitureLibraryManager::GetFallbackLibraryIndex(), index);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryManagement_CopyFilesIntoLibrary"), 1);

    FurnitureLibraryManager::InvalidateCache();
    EXPECT_EQ(FurnitureLibraryManager::GetFallbackLibraryIndex(), index);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryManagement_CopyFilesIntoLibrary"), 2);
}

TEST_F(FurnitureLibraryManagerTest, FallbackFailuresGiveZeroOnceWithAWarning) {
    struct Case {
        const char* what;
        std::function<void(FurnitureTest&)> fault;
        std::string warning;
    };
    const std::string copyFailed = "Failed to copy Tavro Furniture.gsm from ";
    const std::vector<Case> cases = {
        {"no add-on location",
         [](FurnitureTest&) { HostDriver::FailNthCall("ACAPI_GetOwnLocation", 1, kFault); },
         "Failed to get plugin directory"},
        {"no gsm folder", [](FurnitureTest& test) { test.PlaceAddOn(false); }, copyFailed},
        {"copy refused",
         [](FurnitureTest&) {
             HostDriver::FailNthCall("ACAPI_LibraryManagement_CopyFilesIntoLibrary", 1, kFault);
         },
         copyFailed},
        {"no plan", [](FurnitureTest&) { HostDriver::SetNoPlan(true); }, copyFailed},
        {"no embedded library", [](FurnitureTest&) { HostDriver::SetNoEmbeddedLibrary(true); }, copyFailed},
        {"embedded library without folder",
         [](FurnitureTest&) { HostDriver::FailNthCall("ACAPI::Library::Library::GetLocation", 1, kFault); },
         copyFailed},
        {"part not found after copying",
         [](FurnitureTest&) {
             HostDriver::FailNthCall("ACAPI::Library::LibraryManager::GetLibPartByName", 1, APIERR_BADNAME);
         },
         "Failed to get library index for Tavro Furniture.gsm after copying"},
        {"index unavailable",
         [](FurnitureTest&) {
             HostDriver::FailNthCall("ACAPI::Library::LibraryManager::GetLibIndOfLibPart", 1, kFault);
         },
         "Failed to get library index for Tavro Furniture.gsm after copying"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        ResetCaches();
        PlaceAddOn(true);
        c.fault(*this);
        EXPECT_EQ(FurnitureLibraryManager::GetFallbackLibraryIndex(), 0) << c.what;
        EXPECT_THAT(LinesWith("[WARNING] FurnitureLibraryManager: " + c.warning), ::testing::SizeIs(1))
            << c.what;
        // The copy and the lookup add no lines of their own.
        EXPECT_THAT(LinesWith("[WARNING] "), ::testing::SizeIs(1)) << c.what;
        const int copies = HostDriver::CallCount("ACAPI_LibraryManagement_CopyFilesIntoLibrary");
        EXPECT_EQ(FurnitureLibraryManager::GetFallbackLibraryIndex(), 0) << c.what;
        EXPECT_EQ(HostDriver::CallCount("ACAPI_LibraryManagement_CopyFilesIntoLibrary"), copies) << c.what;
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u) << c.what;
        ExpectCleanCase();
    }
    const std::string missing = (addOnFolder.Path() / "gsm" / "Tavro Furniture.gsm").string();
    HostDriver::ResetHost();
    ResetCaches();
    PlaceAddOn(false);
    FurnitureLibraryManager::GetFallbackLibraryIndex();
    EXPECT_THAT(LinesWith(copyFailed + missing + " (error: 0x"), ::testing::SizeIs(1));
}

} // namespace
