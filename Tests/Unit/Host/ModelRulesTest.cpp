#include "HostTest.hpp"
#include "ModelDriver.hpp"

#include "ACAPinc.h"

#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ModelRules = TavroTest::HostTest;

// Copies the items byte by byte into a new handle, so T must be trivially copyable. An empty
// vector gives a handle of size 0 and not a null pointer, which is how a memo without arcs is
// built. The caller owns the handle.
template <typename T>
T** Handle(const std::vector<T>& items) {
    GSHandle h = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (!items.empty())
        std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(h);
}

// A slab record and memo of the memo layout: placeholder at 0, each contour closed.
struct SlabInput {
    API_Element element {};
    API_ElementMemo memo {};

    // With kSquare and kHole the coordinates are the placeholder at 0, the square at 1 to 4 with
    // its closing point at 5, and the hole at 6 to 9 with its closing point at 10. That makes
    // pends {0, 5, 10}, nCoords 10 and nSubPolys 2.
    explicit SlabInput(const std::vector<std::vector<API_Coord>>& contours) {
        element.header.type.typeID = API_SlabID;
        element.slab.thickness = 0.3;
        std::vector<API_Coord> coords(1);
        std::vector<Int32> pends(1, 0);
        for (const auto& contour : contours) {
            coords.insert(coords.end(), contour.begin(), contour.end());
            // The first corner is repeated to close the contour, so an empty contour must not be
            // passed in: front() needs an element.
            coords.push_back(contour.front());
            // The end is the index of the closing point just added, hence the size less one.
            pends.push_back(static_cast<Int32>(coords.size()) - 1);
        }
        // The placeholder at index 0 is not counted in the record, although it takes up room in
        // the handle.
        element.slab.poly.nCoords = static_cast<Int32>(coords.size()) - 1;
        element.slab.poly.nSubPolys = static_cast<Int32>(contours.size());
        memo.coords = Handle(coords);
        memo.pends = Handle(pends);
        memo.parcs = Handle(std::vector<API_PolyArc>{});
    }
    // Releases the handles even when an ASSERT leaves the test early. A handle that a test has
    // killed itself must be set to null in the memo first, or it would be freed twice.
    ~SlabInput() { ACAPI_DisposeElemMemoHdls(&memo); }
};

// A contour lists its corners once; SlabInput adds the closing point.
const std::vector<API_Coord> kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
const std::vector<API_Coord> kHole = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};

// The code returned by the body comes back to the caller, unless the host refuses to run the
// command at all. The name is what the undo step is listed under.
GSErrCode InCommand(const std::function<GSErrCode()>& body, const char* name = "Test Step") {
    return ACAPI_CallUndoableCommand(GS::UniString(name), body);
}

API_Guid CreateWall(API_Coord begin, API_Coord end, short floor = 0) {
    API_Element wall {};
    wall.header.type.typeID = API_WallID;
    EXPECT_EQ(ACAPI_Element_GetDefaults(&wall, nullptr), NoError);
    wall.header.floorInd = floor;
    wall.wall.begC = begin;
    wall.wall.endC = end;
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&wall, nullptr); }), NoError);
    return wall.header.guid;
}

TEST_F(ModelRules, APolygonMemoIsCheckedAgainstItsLayoutAndCounts) {
    // Each case starts from the same valid slab with a hole, damages one thing through spoil, and
    // names the code and a part of the refusal text it expects.
    struct Case {
        const char* name;
        std::function<void(SlabInput&)> spoil;
        GSErrCode code;
        const char* why;
    };
    // The indices refer to the layout built by SlabInput. Coordinate 5 closes the square, so
    // moving its x from 0 to 9 opens the contour. An end of 12 lies beyond the last coordinate,
    // 10. One more nCoords gives 11 against 10 in the memo, and nArcs 1 disagrees with the empty
    // arc handle. The killed coordinate handle is also set to null, so that the destructor does
    // not free it again.
    const Case cases[] = {
        {"valid with a hole", [](SlabInput&) {}, NoError, ""},
        {"no coordinates",
         [](SlabInput& s) {
             GSHandle h = reinterpret_cast<GSHandle>(s.memo.coords);
             BMKillHandle(&h);
             s.memo.coords = nullptr;
         },
         APIERR_BADPARS, "coordinate or end handle is missing"},
        {"count disagrees", [](SlabInput& s) { s.element.slab.poly.nCoords += 1; }, APIERR_BADPARS,
         "disagree with the record's counts"},
        {"pends[0] not 0", [](SlabInput& s) { (*s.memo.pends)[0] = 1; }, APIERR_BADPARS, "pends[0] is 1"},
        {"open contour", [](SlabInput& s) { (*s.memo.coords)[5].x = 9; }, APIERR_IRREGULARPOLY, "is not closed"},
        {"ends out of order", [](SlabInput& s) { (*s.memo.pends)[1] = 12; }, APIERR_BADPARS, "contour 1 ends at 12"},
        {"non-finite point", [](SlabInput& s) { (*s.memo.coords)[2].y = std::nan(""); }, APIERR_IRREGULARPOLY,
         "coordinate 2 is not finite"},
        {"arcs disagree", [](SlabInput& s) { s.element.slab.poly.nArcs = 1; }, APIERR_BADPARS, "arcs 0/1"},
    };
    for (const Case& c : cases) {
        // The count and the refusals must start empty for each case, since the valid one leaves an
        // element behind.
        HostDriver::ResetHost();
        SlabInput slab({kSquare, kHole});
        c.spoil(slab);
        GSErrCode err = InCommand([&] { return ACAPI_Element_Create(&slab.element, &slab.memo); });
        EXPECT_EQ(err, c.code) << c.name;
        if (c.code == NoError) {
            EXPECT_EQ(HostDriver::ElementCount(), 1u) << c.name;
            continue;
        }
        // A refused slab leaves nothing in the model, not even a part of it.
        EXPECT_EQ(HostDriver::ElementCount(), 0u) << c.name;
        ASSERT_FALSE(HostDriver::Refusals().empty()) << c.name;
        // Only a part of the message is compared, so its wording around that part may change.
        EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr(c.why)) << c.name;
    }
}

TEST_F(ModelRules, AMemoReadBackKeepsTheLayoutAndIsReleasedWhole) {
    SlabInput slab({kSquare, kHole});
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&slab.element, &slab.memo); }), NoError);
    std::size_t blocks = HostDriver::LiveMemoryBlocks();

    API_ElementMemo memo {};
    ASSERT_EQ(ACAPI_Element_GetMemo(slab.element.header.guid, &memo, APIMemoMask_All), NoError);
    ASSERT_NE(memo.coords, nullptr);
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)), 11 * 16);
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)), 3 * 4);
    EXPECT_EQ((*memo.pends)[0], 0);
    EXPECT_EQ((*memo.pends)[1], 5);
    EXPECT_EQ((*memo.pends)[2], 10);
    EXPECT_EQ((*memo.coords)[5].x, (*memo.coords)[1].x);
    EXPECT_NE(memo.parcs, nullptr); // no arcs is an empty handle
    EXPECT_NE(memo.elemInfoString, nullptr);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 1u);

    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_EQ(memo.coords, nullptr);
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError); // safe on a cleared memo
    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    EXPECT_EQ(HostDriver::BadFrees(), 0u);
}

TEST_F(ModelRules, AHandedOutTextIsHeldUntilItIsDestroyedWhoeverDeletesIt) {
    SlabInput slab({kSquare});
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&slab.element, &slab.memo); }), NoError);
    API_ElementMemo memo {};
    ASSERT_EQ(ACAPI_Element_GetMemo(slab.element.header.guid, &memo, APIMemoMask_ElemInfoString), NoError);
    ASSERT_NE(memo.elemInfoString, nullptr);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 1u);

    {
        GS::UniString copy(*memo.elemInfoString);
        GS::UniString moved(std::move(copy));
        GS::UniString assigned;
        assigned = *memo.elemInfoString;
    } // copies are the add-on's own
    EXPECT_EQ(HostDriver::HeldHostObjects(), 1u);
    *memo.elemInfoString = GS::UniString("F-1"); // a new value in the host's object keeps it held
    EXPECT_EQ(HostDriver::HeldHostObjects(), 1u);

    // The add-on deletes the host's text and puts its own in: nothing of the host's is left held.
    delete memo.elemInfoString;
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
    memo.elemInfoString = new GS::UniString("F-2");
    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
}

TEST_F(ModelRules, ChangesOutsideAnUndoableCommandAreRefusedAndRecorded) {
    API_Guid wall = CreateWall({0, 0}, {4, 0});
    API_Guid other = CreateWall({4, 0}, {4, 4});
    API_Element element {};
    element.header.guid = wall;
    ASSERT_EQ(ACAPI_Element_Get(&element), NoError);
    GS::Array<API_PropertyDefinition> definitions;
    ASSERT_EQ(ACAPI_Element_GetPropertyDefinitions(wall, API_PropertyDefinitionFilter_BuiltIn, definitions), NoError);
    API_Property property {};
    ASSERT_EQ(ACAPI_Element_GetPropertyValue(wall, definitions[0].guid, property), NoError);
    const std::pair<const char*, std::function<GSErrCode()>> changes[] = {
        {"ACAPI_Element_Create", [&] { return ACAPI_Element_Create(&element, nullptr); }},
        {"ACAPI_Element_Change", [&] { return ACAPI_Element_Change(&element, nullptr, nullptr, 0, true); }},
        {"ACAPI_Element_Delete", [&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{wall}); }},
        {"ACAPI_Element_SetProperty", [&] { return ACAPI_Element_SetProperty(wall, property); }},
        {"ACAPI_Element_Merge_Elements",
         [&] { return ACAPI_Element_Merge_Elements(GS::Array<API_Guid>{wall, other}); }},
        {"ACAPI_Element_SolidLink_Create",
         [&] { return ACAPI_Element_SolidLink_Create(wall, other, APISolid_Substract, 0); }},
    };
    for (const auto& [call, change] : changes) {
        EXPECT_EQ(change(), APIERR_NEEDSUNDOSCOPE) << call;
        ASSERT_FALSE(HostDriver::Violations().empty()) << call;
        EXPECT_THAT(HostDriver::Violations().back(), HasSubstr(call));
    }
    EXPECT_EQ(HostDriver::Violations().size(), 6u);
    EXPECT_EQ(HostDriver::ElementCount(), 2u);
}

TEST_F(ModelRules, ReadingAnElementThatIsNotThereAnswersDeletedOrBadIdForTheNullId) {
    API_Guid wall = CreateWall({0, 0}, {4, 0});
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{wall}); }), NoError);
    const std::pair<API_Guid, GSErrCode> cases[] = {
        {wall, APIERR_DELETED},
        {APIGuidFromString("{00000000-0000-0000-0000-0000000000FF}"), APIERR_DELETED}, // never existed
        {APINULLGuid, APIERR_BADID},
    };
    for (const auto& [guid, code] : cases) {
        API_Element element{};
        element.header.guid = guid;
        EXPECT_EQ(ACAPI_Element_Get(&element), code) << APIGuidToString(guid).ToCStr().Get();
        API_ElementMemo memo{};
        EXPECT_EQ(ACAPI_Element_GetMemo(guid, &memo), code) << APIGuidToString(guid).ToCStr().Get();
    }
}

Int32 LastStory() {
    API_StoryInfo info{};
    EXPECT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), NoError);
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
    return info.lastStory;
}

TEST_F(ModelRules, StoryChangesRunInAnyScopeButADeletionInNoCommand) {
    enum class Scope { None, Undoable, Plain };
    struct Case {
        const char* name;
        Scope scope;
        API_StoryCmdID action;
        GSErrCode code;
    };
    const Case cases[] = {
        {"insert outside a command", Scope::None, APIStory_InsAbove, NoError},
        {"insert in an undoable command", Scope::Undoable, APIStory_InsAbove, NoError},
        {"insert in a plain command", Scope::Plain, APIStory_InsAbove, NoError},
        {"delete in an undoable command", Scope::Undoable, APIStory_Delete, APIERR_UNDOSCOPEMISUSE},
        {"delete in a plain command", Scope::Plain, APIStory_Delete, APIERR_UNDOSCOPEMISUSE},
        {"delete outside a command (not supported here)", Scope::None, APIStory_Delete, APIERR_NOTSUPPORTED},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        API_StoryCmdType cmd{};
        cmd.action = c.action;
        cmd.index = 0;
        cmd.height = 3.0;
        auto change = [&cmd] { return ACAPI_ProjectSetting_ChangeStorySettings(&cmd); };
        GSErrCode err = c.scope == Scope::None       ? change()
                        : c.scope == Scope::Undoable ? InCommand(change)
                                                     : ACAPI_CallCommand("Test Batch", change);
        EXPECT_EQ(err, c.code) << c.name;
        EXPECT_EQ(LastStory(), c.code == NoError ? 1 : 0) << c.name;
        EXPECT_EQ(HostDriver::Violations().size(), c.code == APIERR_UNDOSCOPEMISUSE ? 1u : 0u) << c.name;
    }
}

TEST_F(ModelRules, CommandsDoNotNestAndARolledBackOneTakesItsStoryChangesAlong) {
    GSErrCode inner = NoError, batch = NoError, undoable = NoError;
    EXPECT_EQ(InCommand([&] {
                  inner = InCommand([] { return NoError; }, "Inner");
                  batch = ACAPI_CallCommand("Batch", [] { return NoError; });
                  return NoError;
              }),
              NoError);
    EXPECT_EQ(ACAPI_CallCommand("Batch", [&] {
                  undoable = InCommand([] { return NoError; }, "In a batch");
                  return NoError;
              }),
              NoError);
    EXPECT_EQ(inner, APIERR_REFUSEDCMD);
    EXPECT_EQ(batch, APIERR_REFUSEDCMD);
    EXPECT_EQ(undoable, APIERR_REFUSEDCMD);
    EXPECT_THAT(HostDriver::Violations(), ElementsAre(HasSubstr("nested undoable command (\"Inner\")"),
                                                      HasSubstr("nested undoable command (\"In a batch\")")));
    ASSERT_EQ(HostDriver::UndoSteps().size(), 1u); // the nested ones never ran

    API_StoryCmdType cmd{};
    cmd.action = APIStory_InsAbove;
    cmd.height = 3.0;
    EXPECT_EQ(InCommand([&] {
                  EXPECT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&cmd), NoError);
                  return APIERR_CANCEL;
              }),
              APIERR_CANCEL);
    EXPECT_EQ(LastStory(), 0);
}

TEST_F(ModelRules, AFailedOrThrowingCommandIsRolledBackUnlessTheSwitchIsOff) {
    API_Guid wall = CreateWall({0, 0}, {4, 0});
    auto createAndDelete = [&](GSErrCode result) {
        API_Element another {};
        another.header.type.typeID = API_WallID;
        ACAPI_Element_GetDefaults(&another, nullptr);
        another.wall.endC = {1, 0};
        EXPECT_EQ(ACAPI_Element_Create(&another, nullptr), NoError);
        EXPECT_EQ(ACAPI_Element_Delete(GS::Array<API_Guid>{wall}), NoError);
        if (result == -1)
            throw std::runtime_error("thrown by the command");
        return result;
    };

    EXPECT_EQ(InCommand([&] { return createAndDelete(APIERR_GENERAL); }, "Fails"), APIERR_GENERAL);
    EXPECT_EQ(InCommand([&] { return createAndDelete(-1); }, "Throws"), APIERR_COMMANDFAILED);
    EXPECT_EQ(ACAPI_CallCommand("Throws", []() -> GSErrCode { throw std::runtime_error("thrown"); }),
              APIERR_COMMANDFAILED);
    EXPECT_EQ(HostDriver::ElementCount(), 1u);
    EXPECT_NE(HostDriver::ElementName(wall), "");

    HostDriver::SetRollbackOnFailure(false);
    EXPECT_EQ(InCommand([&] { return createAndDelete(APIERR_GENERAL); }, "Kept"), APIERR_GENERAL);
    EXPECT_EQ(HostDriver::ElementCount(), 1u); // one created, the first deleted

    auto steps = HostDriver::UndoSteps();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].name, "Fails");
    EXPECT_TRUE(steps[1].rolledBack);
    EXPECT_EQ(steps[1].code, APIERR_GENERAL);
    EXPECT_EQ(steps[1].created.size(), 1u);
    EXPECT_THAT(steps[1].deleted, ElementsAre(HostDriver::ElementName(wall)));
    EXPECT_TRUE(steps[2].threw);
    EXPECT_EQ(steps[2].code, APIERR_COMMANDFAILED);
    EXPECT_TRUE(steps[2].rolledBack);
    EXPECT_FALSE(steps[3].rolledBack);
}

TEST_F(ModelRules, UndoRestoresTheModelBeforeTheNewestCommand) {
    CreateWall({0, 0}, {4, 0});
    CreateWall({0, 0}, {0, 4});
    EXPECT_EQ(HostDriver::ElementCount(), 2u);
    // Each CreateWall call runs a command of its own, so one undo takes back one wall.
    EXPECT_TRUE(HostDriver::Undo());
    EXPECT_EQ(HostDriver::ElementCount(), 1u);
    EXPECT_TRUE(HostDriver::Undo());
    // Both commands are used up, so there is nothing left to undo; this is reported by false and
    // not by an error.
    EXPECT_FALSE(HostDriver::Undo());
    EXPECT_EQ(HostDriver::ElementCount(), 0u);
}

TEST_F(ModelRules, InsertingAStoryRenumbersWhatIsAboveAndHeightsMoveTheLevels) {
    API_StoryCmdType cmd{};
    cmd.action = APIStory_InsAbove;
    cmd.index = 0;
    cmd.height = 3.0;
    ASSERT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&cmd), NoError); // stories 0, 1
    cmd.height = 2.5;
    ASSERT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&cmd), NoError); // new 1 at 3.0; old 1 is 2 at 5.5
    API_Guid upper = CreateWall({0, 0}, {4, 0}, 2);
    API_Guid ground = CreateWall({0, 0}, {4, 0}, 0);
    cmd.index = 1;
    cmd.height = 4.0;
    ASSERT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&cmd), NoError); // inserted as 2 at 5.5
    API_StoryCmdType height{};
    height.action = APIStory_SetHeight;
    height.index = 0;
    height.height = 3.5;
    ASSERT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&height), NoError);

    API_StoryInfo info{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), NoError);
    EXPECT_EQ(info.firstStory, 0);
    EXPECT_EQ(info.lastStory, 3);
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(info.data)), 4 * static_cast<Int32>(sizeof(API_StoryType)));
    const double levels[] = {0.0, 3.5, 6.0, 10.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*info.data)[i].index, i);
        EXPECT_DOUBLE_EQ((*info.data)[i].level, levels[i]) << i;
    }
    GSHandle h = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&h);

    API_Elem_Head head {};
    head.guid = upper;
    ASSERT_EQ(ACAPI_Element_GetHeader(&head), NoError);
    EXPECT_EQ(head.floorInd, 3);
    head.guid = ground;
    ASSERT_EQ(ACAPI_Element_GetHeader(&head), NoError);
    EXPECT_EQ(head.floorInd, 0);

    cmd.index = 7;
    EXPECT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&cmd), APIERR_BADINDEX);
}

TEST_F(ModelRules, ThePositionEnumerationIsReadAndWrittenByItsKeys) {
    API_Guid wall = CreateWall({0, 0}, {4, 0});
    GS::Array<API_PropertyDefinition> definitions;
    ASSERT_EQ(ACAPI_Element_GetPropertyDefinitions(wall, API_PropertyDefinitionFilter_BuiltIn, definitions), NoError);
    ASSERT_EQ(definitions.GetSize(), 1u);
    const API_PropertyDefinition& position = definitions[0];
    EXPECT_EQ(position.name, GS::UniString("Position"));
    EXPECT_EQ(position.collectionType, API_PropertySingleChoiceEnumerationCollectionType);
    ASSERT_EQ(position.possibleEnumValues.GetSize(), 3u);
    EXPECT_EQ(position.possibleEnumValues[0].nonLocalizedValue.Get(), GS::UniString("Exterior"));

    API_Property property {};
    ASSERT_EQ(ACAPI_Element_GetPropertyValue(wall, position.guid, property), NoError);
    EXPECT_TRUE(property.isDefault);
    GS::UniString text;
    ASSERT_EQ(ACAPI_Property_GetPropertyValueString(property, &text), NoError);
    EXPECT_EQ(text, GS::UniString("Undefined"));

    property.value.variantStatus = API_VariantStatusNormal;
    property.value.singleVariant = position.possibleEnumValues[0].keyVariant;
    property.isDefault = false;
    property.status = API_Property_HasValue;
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_SetProperty(wall, property); }), NoError);
    API_Property read {};
    ASSERT_EQ(ACAPI_Element_GetPropertyValue(wall, position.guid, read), NoError);
    EXPECT_FALSE(read.isDefault);
    ASSERT_EQ(ACAPI_Property_GetPropertyValueString(read, &text), NoError);
    EXPECT_EQ(text, GS::UniString("Exterior"));

    property.value.singleVariant.uniStringValue = "Exterior"; // a text is no key of the enumeration
    property.value.singleVariant.type = API_PropertyStringValueType;
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_SetProperty(wall, property); }), APIERR_BADPARS);
    EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr("does not fit the definition \"Position\""));
}

TEST_F(ModelRules, CreateRefusesWhatRefersToNothing) {
    API_Guid wall = CreateWall({0, 0}, {4, 0});
    SlabInput slabInput({kSquare});
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&slabInput.element, &slabInput.memo); }), NoError);
    API_Guid slab = slabInput.element.header.guid;
    struct Case {
        const char* name;
        API_ElemTypeID type;
        std::function<void(API_Element&)> set;
        GSErrCode code;
        const char* why;
    };
    const Case cases[] = {
        {"door in its wall", API_DoorID, [&](API_Element& e) { e.door.owner = wall, e.door.objLoc = 2.0; }, NoError, ""},
        {"door without wall", API_DoorID, [](API_Element& e) { e.door.objLoc = 1.0; }, APIERR_BADID,
         "owner wall does not exist"},
        {"door at its wall's end", API_DoorID, [&](API_Element& e) { e.door.owner = wall, e.door.objLoc = 4.0; },
         NoError, ""},
        {"door off its wall", API_DoorID, [&](API_Element& e) { e.door.owner = wall, e.door.objLoc = 4.5; },
         APIERR_BADPARS, "is off its wall"},
        {"door before its wall", API_DoorID, [&](API_Element& e) { e.door.owner = wall, e.door.objLoc = -0.1; },
         APIERR_BADPARS, "is off its wall"},
        {"door in a slab", API_DoorID, [&](API_Element& e) { e.door.owner = slab, e.door.objLoc = 1.0; },
         APIERR_BADID, "owner wall does not exist"},
        {"door of no part", API_DoorID,
         [&](API_Element& e) { e.door.owner = wall, e.door.objLoc = 2.0, e.door.openingBase.libInd = 9; },
         APIERR_BADINDEX, "door's library part index is unknown"},
        {"object of no part", API_ObjectID, [](API_Element& e) { e.object.libInd = 9; }, APIERR_BADINDEX,
         "library part index 9 is unknown"},
        {"label without parent", API_LabelID, [](API_Element& e) { e.label.parent.data1 = 7; }, APIERR_BADID,
         "parent element does not exist"},
        {"hotlink without node", API_HotlinkID, [](API_Element&) {}, APIERR_BADID, "node does not exist"},
        {"wall on no story", API_WallID, [](API_Element& e) { e.header.floorInd = 4, e.wall.endC = {1, 0}; },
         APIERR_BADINDEX, "story 4 does not exist"},
        {"wall without length", API_WallID, [](API_Element&) {}, APIERR_BADPARS, "has no length"},
    };
    for (const Case& c : cases) {
        API_Element element {};
        element.header.type.typeID = c.type;
        ASSERT_EQ(ACAPI_Element_GetDefaults(&element, nullptr), NoError) << c.name;
        c.set(element);
        EXPECT_EQ(InCommand([&] { return ACAPI_Element_Create(&element, nullptr); }), c.code) << c.name;
        if (c.code != NoError) {
            EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr(c.why)) << c.name;
        }
    }
}

TEST_F(ModelRules, DeletingAWallDeletesItsDoorsAndListsKeepCreationOrder) {
    API_Guid first = CreateWall({0, 0}, {4, 0}, 0);
    API_StoryCmdType cmd{};
    cmd.action = APIStory_InsAbove;
    cmd.height = 3.0;
    ASSERT_EQ(ACAPI_ProjectSetting_ChangeStorySettings(&cmd), NoError);
    API_Guid second = CreateWall({0, 0}, {0, 4}, 1);
    API_Element door {};
    door.header.type.typeID = API_DoorID;
    ACAPI_Element_GetDefaults(&door, nullptr);
    door.door.owner = second;
    door.door.objLoc = 1.0;
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&door, nullptr); }), NoError);
    EXPECT_EQ(door.header.floorInd, 1); // the owner's story

    GS::Array<API_Guid> walls;
    API_ElemType wallType {};
    wallType.typeID = API_WallID;
    ASSERT_EQ(ACAPI_Element_GetElemList(wallType, &walls), NoError);
    ASSERT_EQ(walls.GetSize(), 2u);
    EXPECT_EQ(walls[0], first);
    EXPECT_EQ(walls[1], second);

    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{second}); }), NoError);
    EXPECT_EQ(HostDriver::ElementCount(), 1u);
    EXPECT_THAT(HostDriver::UndoSteps().back().deleted,
                ElementsAre(HostDriver::ElementName(second), HostDriver::ElementName(door.header.guid)));
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{first, second}); }), APIERR_BADID);
    EXPECT_EQ(HostDriver::ElementCount(), 1u); // all or nothing
}

TEST_F(ModelRules, FaultsByKeyHitOnlyThatElementAndAllocationFaultsLeakNothing) {
    API_Guid one = CreateWall({0, 0}, {4, 0});
    API_Guid two = CreateWall({0, 0}, {0, 4});
    HostDriver::FailCallsFor("ACAPI_Element_Get", HostDriver::ElementName(two), APIERR_GENERAL);
    API_Element element {};
    element.header.guid = one;
    EXPECT_EQ(ACAPI_Element_Get(&element), NoError);
    element.header.guid = two;
    EXPECT_EQ(ACAPI_Element_Get(&element), APIERR_GENERAL);
    EXPECT_EQ(ACAPI_Element_Get(&element), APIERR_GENERAL);

    SlabInput slab({kSquare});
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&slab.element, &slab.memo); }), NoError);
    std::size_t blocks = HostDriver::LiveMemoryBlocks();
    for (int nth = 1; nth <= 3; ++nth) {
        HostDriver::FailNthAllocation(nth);
        API_ElementMemo memo {};
        EXPECT_EQ(ACAPI_Element_GetMemo(slab.element.header.guid, &memo, APIMemoMask_Polygon), APIERR_MEMFULL) << nth;
        EXPECT_EQ(memo.coords, nullptr) << nth;
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks) << nth;
    }
    API_StoryInfo info{};
    HostDriver::FailNthAllocation(1);
    EXPECT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), APIERR_MEMFULL);
    EXPECT_EQ(HostDriver::BadFrees(), 0u);
}

TEST_F(ModelRules, FreeingABlockTwiceIsCounted) {
    GSHandle h = BMAllocateHandle(16, 0, 0);
    // Kept before the first kill, so that the address of the freed block can be passed in again.
    GSHandle copy = h;
    BMKillHandle(&h);
    BMKillHandle(&copy);
    // The address of a local variable, which was never allocated by the host. It counts as the
    // second bad free, after the stale copy.
    GSPtr p = reinterpret_cast<GSPtr>(&copy);
    BMKillPtr(&p);
    EXPECT_EQ(HostDriver::BadFrees(), 2u);
}

} // namespace
