#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"

#include "ACAPinc.h"

#include <cstring>
#include <functional>

namespace {

using ::testing::HasSubstr;
using LibraryParts = TavroTest::HostTest;
using Labels = TavroTest::HostTest;

// Stops at the terminator or at the array's length, whichever comes first, so a name that fills
// the whole array is not read past its end.
GS::UniString Name(const API_LibPart& part) {
    GS::UniString name;
    for (Int32 i = 0; i < API_UniLongNameLen && part.docu_UName[i] != 0; ++i)
        name.Append(part.docu_UName[i]);
    return name;
}

TEST_F(LibraryParts, TheCatalogueIsReadByIndexAndItsLocationsAreTheCallers) {
    // No catalogue can have this size, so a variable left alone is told apart from one set to
    // zero.
    Int32 count = -5;
    // Only the first call is made to fail; the same call two lines further on succeeds.
    HostDriver::FailNthCall("ACAPI_LibraryPart_GetNum", 1, APIERR_GENERAL);
    EXPECT_EQ(ACAPI_LibraryPart_GetNum(&count), APIERR_GENERAL);
    EXPECT_EQ(count, -5); // a failed count is not written
    ASSERT_EQ(ACAPI_LibraryPart_GetNum(&count), NoError);
    ASSERT_EQ(count, 4);
    API_LibPart door{}, twin{}, family{};
    door.index = 1;
    twin.index = 2;
    family.index = 3;
    ASSERT_EQ(ACAPI_LibraryPart_Get(&door), NoError);
    ASSERT_EQ(ACAPI_LibraryPart_Get(&twin), NoError);
    ASSERT_EQ(ACAPI_LibraryPart_Get(&family), NoError);
    EXPECT_EQ(Name(door), GS::UniString("Door"));
    EXPECT_EQ(door.typeID, APILib_DoorID);
    EXPECT_TRUE(door.isPlaceable);
    EXPECT_FALSE(family.isPlaceable);
    // A part names its template by repeating the template's own identifier as its parent.
    EXPECT_STREQ(door.parentUnID, family.ownUnID);
    // This compares the full length, including the bytes after the terminator. It holds because
    // both records were cleared before the host filled them.
    EXPECT_EQ(std::memcmp(door.parentUnID, twin.parentUnID, API_UnIDLen), 0);
    ASSERT_NE(door.location, nullptr);
    EXPECT_EQ(door.location->ToDisplayText(), GS::UniString("/Library/Door.gsm"));
    // Each successful get allocates one location for the caller, so three gets leave three
    // objects, and each needs its own delete.
    EXPECT_EQ(HostDriver::HeldHostObjects(), 3u);
    delete door.location;
    delete twin.location;
    delete family.location;
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);

    // The catalogue has four parts, so 5 is the first index past its end. A refused get allocates
    // no location, which leaves nothing to delete.
    API_LibPart none{};
    none.index = 5;
    EXPECT_EQ(ACAPI_LibraryPart_Get(&none), APIERR_BADINDEX);
    EXPECT_EQ(none.location, nullptr);
}

TEST_F(LibraryParts, ARecordNotClearedKeepsItsBytesAfterEachText) {
    // The host copies texts with their end only: a caller that does not clear the record sees its
    // own bytes after the parent's identifier.
    API_LibPart part {};
    std::memset(&part, 'x', sizeof part);
    part.index = 4; // the chair has no parent
    part.location = nullptr;
    ASSERT_EQ(ACAPI_LibraryPart_Get(&part), NoError);
    EXPECT_EQ(part.parentUnID[0], '\0');
    EXPECT_EQ(part.parentUnID[1], 'x');
    delete part.location;
}

TEST_F(LibraryParts, SearchFindsTheFirstPartThatFits) {
    struct Case {
        const char* name;
        std::function<void(API_LibPart&)> ask;
        bool onlyPlaceable;
        GSErrCode code;
        Int32 index;
    };
    const Case cases[] = {
        {"a placeable door", [](API_LibPart& p) { p.typeID = APILib_DoorID; }, true, NoError, 1},
        {"a door by name",
         [](API_LibPart& p) {
             p.typeID = APILib_DoorID;
             GS::UniString name("Door Family");
             for (UIndex i = 0; i < name.GetLength(); ++i)
                 p.docu_UName[i] = name[i];
         },
         false, NoError, 3},
        {"the template is not placeable",
         [](API_LibPart& p) {
             GS::UniString name("Door Family");
             for (UIndex i = 0; i < name.GetLength(); ++i)
                 p.docu_UName[i] = name[i];
         },
         true, APIERR_BADNAME, 0},
        {"any object", [](API_LibPart& p) { p.typeID = APILib_ObjectID; }, true, NoError, 4},
        {"no window", [](API_LibPart& p) { p.typeID = APILib_WindowID; }, false, APIERR_BADID, 0},
        {"an unknown unique identifier",
         [](API_LibPart& p) { std::strcpy(p.ownUnID, "{00000000-0000-0000-0000-0000000000FF}-{1}"); }, false,
         APIERR_BADID, 0},
    };
    for (const Case& c : cases) {
        API_LibPart part{};
        c.ask(part);
        EXPECT_EQ(ACAPI_LibraryPart_Search(&part, false, c.onlyPlaceable), c.code) << c.name;
        EXPECT_EQ(part.index, c.index) << c.name;
        // A found part comes with a new location of its file, which the caller deletes.
        EXPECT_EQ(part.location != nullptr, c.code == NoError) << c.name;
        if (part.location != nullptr)
            EXPECT_EQ(part.location->ToDisplayText(), GS::UniString("/Library/") + GS::UniString(part.docu_UName) +
                                                          GS::UniString(".gsm"))
                << c.name;
        EXPECT_EQ(HostDriver::HeldHostObjects(), part.location != nullptr ? 1u : 0u) << c.name;
        delete part.location;
    }
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    API_LibPart missing{};
    missing.typeID = APILib_WindowID;
    EXPECT_EQ(ACAPI_LibraryPart_Search(&missing, true, false), APIERR_NOTSUPPORTED);
}

TEST_F(LibraryParts, DoorDefaultsTakeTheSizeOfThePartTheRecordNames) {
    API_Element door {};
    door.header.type.typeID = API_DoorID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&door, nullptr), NoError);
    EXPECT_EQ(door.door.openingBase.libInd, 1);
    EXPECT_DOUBLE_EQ(door.door.openingBase.width, 0.9);
    API_Element twin {};
    twin.header.type.typeID = API_DoorID;
    twin.door.openingBase.libInd = 2;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&twin, nullptr), NoError);
    EXPECT_DOUBLE_EQ(twin.door.openingBase.width, 1.6);

    // A family's template listed first is never the default door.
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(R"({"library": {"parts": [
        {"name": "Family", "kind": "door", "placeable": false, "template": true},
        {"name": "Single", "kind": "door", "parent": "Family"}]}})",
                                            "", &error))
        << error;
    API_Element placed {};
    placed.header.type.typeID = API_DoorID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&placed, nullptr), NoError);
    EXPECT_EQ(placed.door.openingBase.libInd, 2);
}

TEST_F(LibraryParts, ObjectsGetTheirPartsParametersAndKeepThemWithTheirElementId) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(
        R"({"elements": [{"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2}]})",
        "", &error))
        << error;
    API_Element object {};
    object.header.type.typeID = API_ObjectID;
    API_ElementMemo memo {};
    ASSERT_EQ(ACAPI_Element_GetDefaults(&object, &memo), NoError);
    EXPECT_EQ(object.object.libInd, 4) << "the first placeable object part";
    ASSERT_NE(memo.params, nullptr);
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.params)) / sizeof(API_AddParType), 2u);
    API_AddParType& b = (*memo.params)[1];
    EXPECT_STREQ(b.name, "B");
    EXPECT_EQ(b.typeID, APIParT_Length);
    b.value.real = 0.25;
    delete memo.elemInfoString;
    memo.elemInfoString = new GS::UniString("F-7");
    object.object.pos = {1, 1};
    object.object.reflected = true;
    ASSERT_EQ(ACAPI_CallUndoableCommand("Place", [&] { return ACAPI_Element_Create(&object, &memo); }),
              NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u); // the host's text went with its delete

    API_Element door {};
    door.header.type.typeID = API_DoorID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&door, nullptr), NoError);
    door.door.owner = HostDriver::ElementId("W1");
    door.door.objLoc = 2.0;
    door.door.openingBase.libInd = 2;
    door.door.openingBase.reflected = true;
    door.door.openingBase.refSide = true;
    ASSERT_EQ(ACAPI_CallUndoableCommand("Door", [&] { return ACAPI_Element_Create(&door, nullptr); }),
              NoError);

    std::string dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, HasSubstr(R"("part":"Chair","parameters":{"A":{"type":"length","value":0.5},)"
                                R"("B":{"type":"length","value":0.25}})"));
    EXPECT_THAT(dump, HasSubstr(R"("mirrored":true,"elementId":"F-7")"));
    EXPECT_THAT(dump, HasSubstr(R"("part":"Double Door","mirrored":true,"refSide":true)"));
    ASSERT_TRUE(HostDriver::OpenProjectText(dump, "", &error)) << error;
    EXPECT_EQ(HostDriver::DumpProject(), dump);
    // The plan draws the object as the box of its A and B.
    EXPECT_THAT(HostDriver::PlanPicture(),
                HasSubstr(R"(<path class="object" d="M2 2.25L2.5 2.25L2.5 2L2 2Z"/>)"));
}

// A label of the text and its paragraphs as the add-on builds it: one paragraph, one run.
struct LabelInput {
    API_Element element {};
    API_ElementMemo memo {};

    // The ranges are given apart from the text so that a test can make them disagree with its
    // length.
    LabelInput(const API_Guid& parent, const char* text, Int32 paragraphRange, Int32 runRange) {
        element.header.type.typeID = API_LabelID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&element, &memo), NoError);
        element.label.parentType.typeID = API_ZoneID;
        element.label.parent = parent;
        element.label.begC = element.label.midC = element.label.endC = {1, 1};
        memo.textContent = new GS::UniString(text);
        memo.paragraphs = reinterpret_cast<API_ParagraphType**>(
            BMAllocateHandle(sizeof(API_ParagraphType), ALLOCATE_CLEAR, 0));
        API_ParagraphType& p = (*memo.paragraphs)[0];
        p.range = paragraphRange;
        p.spacing = -1.0;
        // The run is a separate block reached through the paragraph, and disposing of the memo
        // must free it as well.
        p.run = reinterpret_cast<API_RunType*>(BMAllocatePtr(sizeof(API_RunType), ALLOCATE_CLEAR, 0));
        p.run->range = runRange;
        p.run->pen = 1;
        p.run->size = 3.0;
    }
    ~LabelInput() { ACAPI_DisposeElemMemoHdls(&memo); }
};

TEST_F(Labels, ALabelsTextIsCheckedAndGoesWithItsZone) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(
        R"({"elements":[{"type":"zone","id":"Z1","outline":[[0,0],[4,0],[4,4],[0,4]]}]})", "", &error))
        << error;
    API_Guid zone = HostDriver::ElementId("Z1");
    struct Case {
        const char* name;
        Int32 paragraphRange;
        Int32 runRange;
        GSErrCode code;
        const char* why;
    };
    // "Living" has six characters. A paragraph of 9 runs past the text, and a run of 7 runs past
    // its paragraph of 6.
    const Case cases[] = {
        {"the whole text", 6, 6, NoError, ""},
        {"a paragraph past the text", 9, 6, APIERR_BADPARS, "paragraph 0 lies outside the label's text"},
        {"a run past its paragraph", 6, 7, APIERR_BADPARS, "run 0 lies outside it"},
    };
    for (const Case& c : cases) {
        // Built anew for each case and disposed of at the end of the pass, whether or not the host
        // accepted it.
        LabelInput label(zone, "Living", c.paragraphRange, c.runRange);
        EXPECT_EQ(ACAPI_CallUndoableCommand(
                      "Label", [&] { return ACAPI_Element_Create(&label.element, &label.memo); }),
                  c.code)
            << c.name;
        if (c.code != NoError) {
            // Refusals pile up over the cases, so the last one belongs to this case.
            EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr(c.why)) << c.name;
        }
    }
    // The zone and the one accepted label; the two refused labels left nothing behind.
    ASSERT_EQ(HostDriver::ElementCount(), 2u);
    std::string dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, HasSubstr(R"("type":"label")"));
    EXPECT_THAT(dump, HasSubstr(R"("parent":"Z1","position":[1,1])"));
    EXPECT_THAT(dump,
                HasSubstr(R"("text":"Living","paragraphs":[{"from":0,"range":6,"align":0,"spacing":-1,)"));

    GS::Array<API_Guid> zones;
    zones.Push(zone);
    // Only the zone is named, yet the count falls from 2 to 0 because the label hangs on it.
    ASSERT_EQ(ACAPI_CallUndoableCommand("Delete", [&] { return ACAPI_Element_Delete(zones); }), NoError);
    EXPECT_EQ(HostDriver::ElementCount(), 0u);
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), 0u);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
}

} // namespace
