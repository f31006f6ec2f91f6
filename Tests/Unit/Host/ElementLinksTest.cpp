#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"

#include "ACAPinc.h"

#include <functional>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ElementLinks = TavroTest::HostTest;

// The tests address elements by these ids, so a renamed id has to be changed in the expected name
// lists too.
const char* const kWallsAndSlab = R"({"elements": [
  {"type": "wall", "id": "W1", "begin": [0, 0], "end": [4, 0], "thickness": 0.2},
  {"type": "wall", "id": "W2", "begin": [4, 0], "end": [4, 3], "thickness": 0.2},
  {"type": "wall", "id": "W3", "begin": [4, 3], "end": [0, 3], "thickness": 0.2},
  {"type": "slab", "id": "S1", "outline": [[0, 0], [4, 0], [4, 3], [0, 3]]}]})";

API_Guid Id(const char* name) {
    return HostDriver::ElementId(name);
}

// Order and repeats are kept: Ids({"W2", "W1", "W2"}) gives three entries. The merge test depends
// on this to hand a repeated element to the host.
GS::Array<API_Guid> Ids(std::initializer_list<const char*> names) {
    GS::Array<API_Guid> ids;
    for (const char* name : names)
        ids.Push(Id(name));
    return ids;
}

// The command answers with the body's own code, so a test can compare the result with the error of
// the call inside. An error code also rolls the step back.
GSErrCode InCommand(const std::function<GSErrCode()>& body, const char* name = "Join") {
    return ACAPI_CallUndoableCommand(GS::UniString(name), body);
}

GSErrCode Merge(std::initializer_list<const char*> names) {
    return ACAPI_Element_Merge_Elements(Ids(names));
}

GSErrCode Link(const char* target, const char* operatorElem,
               API_SolidOperationID operation = APISolid_Substract) {
    return ACAPI_Element_SolidLink_Create(Id(target), Id(operatorElem), operation, 0);
}

// Groups and their members stay in the host's order, and ElementsAre compares in order, so the
// expectations below also fix the order in which merges are joined.
std::vector<std::vector<std::string>> MergeNames() {
    std::vector<std::vector<std::string>> merges;
    for (const auto& merge : HostDriver::Merges()) {
        merges.emplace_back();
        for (const API_Guid& guid : merge)
            merges.back().push_back(HostDriver::ElementName(guid));
    }
    return merges;
}

// Each link as "TARGET-OPERATOR".
std::vector<std::string> LinkNames() {
    // Operation and flags are not part of the text. Tests that care about them read SolidLinks or
    // the dump instead.
    std::vector<std::string> links;
    for (const auto& link : HostDriver::SolidLinks())
        links.push_back(HostDriver::ElementName(link.target) + "-" +
                        HostDriver::ElementName(link.operatorElem));
    return links;
}

TEST_F(ElementLinks, RefusedCallsChangeNothingAndSayWhy) {
    struct Case {
        const char* name;
        std::function<GSErrCode()> call;
        GSErrCode code;
        const char* why;
    };
    const API_Guid missing = APIGuidFromString("{6A0C1E52-3F4B-4D8E-9A71-2C5B8E0F4D13}");
    const Case cases[] = {
        {"merge outside a command",
         [] {
             return Merge({"W1", "W2"});
         },
         APIERR_NEEDSUNDOSCOPE, "outside an undoable"},
        {"link outside a command", [] { return Link("W1", "S1"); }, APIERR_NEEDSUNDOSCOPE,
         "outside an undoable"},
        {"merge of nothing", [] { return InCommand([] { return Merge({}); }); }, APIERR_BADPARS,
         "no elements"},
        {"merge with a missing element",
         [&] {
             return InCommand([&] {
                 GS::Array<API_Guid> ids = Ids({"W1", "W2"});
                 ids.Push(missing);
                 return ACAPI_Element_Merge_Elements(ids);
             });
         },
         APIERR_BADID, "does not exist"},
        {"link of a missing target",
         [&] {
             return InCommand(
                 [&] { return ACAPI_Element_SolidLink_Create(missing, Id("S1"), APISolid_Substract, 0); });
         },
         APIERR_BADID, "does not exist"},
        {"link of a missing operator",
         [&] {
             return InCommand(
                 [&] { return ACAPI_Element_SolidLink_Create(Id("W1"), missing, APISolid_Substract, 0); });
         },
         APIERR_BADID, "does not exist"},
        {"link to itself", [] { return InCommand([] { return Link("W1", "W1"); }); }, APIERR_BADPARS,
         "itself"},
        {"link of an operation the host does not have ('SUNI')",
         [] {
             return InCommand([] { return Link("W1", "S1", static_cast<API_SolidOperationID>(0x53554E49)); });
         },
         APIERR_BADPARS, "unknown solid operation"},
        {"second link of the pair",
         [] {
             return InCommand([] {
                 GSErrCode first = Link("W2", "S1");
                 // The answer is LINKEXIST whatever the operation; the body keeps the first link.
                 EXPECT_EQ(Link("W2", "S1", APISolid_Intersect), APIERR_LINKEXIST);
                 return first == NoError ? Link("W2", "S1") : first;
             });
         },
         APIERR_LINKEXIST, "linked to that operator already"},
    };
    for (const Case& c : cases) {
        HostDriver::ResetHost();
        TavroTest::OpenTextOrFail(kWallsAndSlab);
        EXPECT_EQ(c.call(), c.code) << c.name;
        EXPECT_TRUE(HostDriver::Merges().empty()) << c.name;
        EXPECT_TRUE(HostDriver::SolidLinks().empty()) << c.name; // rolled back with the failed step
        ASSERT_FALSE(HostDriver::Refusals().empty()) << c.name;
        EXPECT_THAT(HostDriver::Refusals().back(), HasSubstr(c.why)) << c.name;
        bool outside = c.code == APIERR_NEEDSUNDOSCOPE;
        EXPECT_EQ(HostDriver::Violations().size(), outside ? 1u : 0u) << c.name;
    }
}

TEST_F(ElementLinks, ARepeatedLinkLeavesTheFirstInAKeptStep) {
    TavroTest::OpenTextOrFail(kWallsAndSlab);
    GSErrCode repeat = NoError;
    ASSERT_EQ(InCommand([&] {
                  EXPECT_EQ(Link("W1", "S1"), NoError);
                  repeat = Link("W1", "S1", APISolid_Add);
                  return NoError;
              }),
              NoError);
    EXPECT_EQ(repeat, APIERR_LINKEXIST);
    auto links = HostDriver::SolidLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].operation, APISolid_Substract);
    EXPECT_EQ(links[0].flags, 0u);
    // The reverse pair is another link.
    EXPECT_EQ(InCommand([] { return Link("S1", "W1"); }), NoError);
    EXPECT_THAT(LinkNames(), ElementsAre("W1-S1", "S1-W1"));
}

// Builds two separate merges and then bridges them with one call that names a member of each.
TEST_F(ElementLinks, MergesJoinWhereTheyShareAnElement) {
    TavroTest::OpenTextOrFail(kWallsAndSlab);
    ASSERT_EQ(InCommand([] { return Merge({"W1"}); }), NoError); // one element: nothing to join
    EXPECT_TRUE(HostDriver::Merges().empty());
    // The repeated W2 counts once, and the members stand in the order they were first named.
    ASSERT_EQ(InCommand([] { return Merge({"W2", "W1", "W2"}); }), NoError);
    EXPECT_THAT(MergeNames(), ElementsAre(ElementsAre("W2", "W1")));
    ASSERT_EQ(InCommand([] { return Merge({"W3", "S1"}); }), NoError);
    // S1 is in the second merge and W1 in the first, so both become one. The older group comes
    // first: W2, W1, then W3, S1, although the call names S1 first.
    ASSERT_EQ(InCommand([] { return Merge({"S1", "W1"}); }), NoError);
    EXPECT_THAT(MergeNames(), ElementsAre(ElementsAre("W2", "W1", "W3", "S1")));
}

// Follows one kept step and one failing step, then undoes the kept one.
TEST_F(ElementLinks, JoinsAreOneUndoStepWithTheirElements) {
    TavroTest::OpenTextOrFail(kWallsAndSlab);
    ASSERT_EQ(InCommand(
                  [] {
                      EXPECT_EQ(Merge({"W1", "W2"}), NoError);
                      return Link("W3", "S1");
                  },
                  "Walls"),
              NoError);
    EXPECT_THAT(MergeNames(), ElementsAre(ElementsAre("W1", "W2")));
    EXPECT_THAT(LinkNames(), ElementsAre("W3-S1"));
    // The merged walls and the cut wall changed; the operator's body did not.
    auto steps = HostDriver::UndoSteps();
    // The merge and the link were two calls but make one step, since they ran in one command.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_THAT(steps[0].changed, ElementsAre("W1", "W2", "W3"));

    // A failing step takes its joins back.
    EXPECT_EQ(InCommand([] {
                  // W3 and S1 share nothing with the merge of W1 and W2, so without the rollback a
                  // second group would be listed.
                  EXPECT_EQ(Merge({"W3", "S1"}), NoError);
                  EXPECT_EQ(Link("W1", "S1"), NoError);
                  return APIERR_CANCEL;
              }),
              APIERR_CANCEL);
    EXPECT_THAT(MergeNames(), ElementsAre(ElementsAre("W1", "W2")));
    EXPECT_THAT(LinkNames(), ElementsAre("W3-S1"));

    // The failed command left no step of its own, so this undo reaches "Walls" and removes both of
    // its joins.
    ASSERT_TRUE(HostDriver::Undo());
    EXPECT_TRUE(HostDriver::Merges().empty());
    EXPECT_TRUE(HostDriver::SolidLinks().empty());
    EXPECT_TRUE(HostDriver::Violations().empty());
}

// W2 is both a member of the merge and the operator of a link, so deleting it has to update both
// kinds of join.
TEST_F(ElementLinks, DeletedElementsLeaveTheirJoins) {
    TavroTest::OpenTextOrFail(kWallsAndSlab);
    ASSERT_EQ(InCommand([] {
                  EXPECT_EQ(Merge({"W1", "W2", "W3"}), NoError);
                  EXPECT_EQ(Link("W1", "S1"), NoError);
                  // S1 is the target here but the operator in the link before, so the test can
                  // tell which of the two links goes with W2.
                  return Link("S1", "W2");
              }),
              NoError);
    ASSERT_EQ(InCommand([] { return ACAPI_Element_Delete(Ids({"W2"})); }, "Delete"), NoError);
    EXPECT_THAT(MergeNames(), ElementsAre(ElementsAre("W1", "W3")));
    EXPECT_THAT(LinkNames(), ElementsAre("W1-S1"));
    // The walls left in the merge changed with the step; the link's target went with its operator.
    EXPECT_THAT(HostDriver::UndoSteps().back().changed, ElementsAre("W1", "W3", "S1"));
    // Without W3 the merge holds W1 alone, and without S1 the remaining link has lost its
    // operator.
    ASSERT_EQ(InCommand([] { return ACAPI_Element_Delete(Ids({"W3", "S1"})); }, "Delete"), NoError);
    EXPECT_TRUE(HostDriver::Merges().empty()); // a merge of one element is none
    EXPECT_TRUE(HostDriver::SolidLinks().empty());
}

TEST_F(ElementLinks, CallsAreRecordedAndFailOnDemand) {
    TavroTest::OpenTextOrFail(kWallsAndSlab);
    // The failure is tied to an element as well as a call, which is why the merge of W1 and W3
    // further down still succeeds.
    HostDriver::FailCallsFor("ACAPI_Element_Merge_Elements", "W2", APIERR_GENERAL);
    HostDriver::FailCallsFor("ACAPI_Element_SolidLink_Create", "S1", APIERR_MEMFULL);
    EXPECT_EQ(InCommand([] { return Merge({"W1", "W2"}); }), APIERR_GENERAL);
    EXPECT_EQ(InCommand([] { return Link("W1", "S1"); }), APIERR_MEMFULL); // by the operator
    EXPECT_EQ(InCommand([] { return Merge({"W1", "W3"}); }), NoError);
    // The count starts here and not at the beginning of the test: one link call was made already,
    // yet the next one is number 1 and the one after it passes.
    HostDriver::FailNthCall("ACAPI_Element_SolidLink_Create", 1, APIERR_GENERAL);
    EXPECT_EQ(InCommand([] { return Link("W1", "W3"); }), APIERR_GENERAL);
    EXPECT_EQ(InCommand([] { return Link("W1", "W3"); }), NoError);
    auto log = HostDriver::CallLog();
    // Calls made to fail are logged too: one failed and one good merge give 2, two failed and one
    // good link give 3.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ACAPI_Element_Merge_Elements"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ACAPI_Element_SolidLink_Create"), 3);
    EXPECT_THAT(MergeNames(), ElementsAre(ElementsAre("W1", "W3")));
    EXPECT_THAT(LinkNames(), ElementsAre("W1-W3"));
}

// Each of the host's operations links, and the dump names it so that it opens back.
TEST_F(ElementLinks, EveryHostOperationLinksUnderItsFileName) {
    const std::pair<API_SolidOperationID, const char*> cases[] = {
        {APISolid_Substract, "subtraction"},         {APISolid_SubstUp, "subtractionUpwards"},
        {APISolid_SubstDown, "subtractionDownwards"}, {APISolid_Intersect, "intersection"},
        {APISolid_Add, "addition"},
    };
    for (auto [operation, name] : cases) {
        HostDriver::ResetHost();
        TavroTest::OpenTextOrFail(kWallsAndSlab);
        ASSERT_EQ(InCommand([operation] { return Link("W1", "S1", operation); }), NoError) << name;
        const std::string dump = HostDriver::DumpProject();
        EXPECT_THAT(dump, HasSubstr(std::string("\"operation\":\"") + name + "\"")) << name;
        std::string error;
        ASSERT_TRUE(TavroTest::OpenText(dump, &error)) << error;
        ASSERT_EQ(HostDriver::SolidLinks().size(), 1u) << name;
        EXPECT_EQ(HostDriver::SolidLinks()[0].operation, operation) << name;
    }
}

TEST_F(ElementLinks, TheDumpShowsTheJoinsAndOpensBackToThem) {
    TavroTest::OpenTextOrFail(kWallsAndSlab);
    ASSERT_EQ(InCommand([] {
                  EXPECT_EQ(Merge({"W3", "W1"}), NoError);
                  EXPECT_EQ(Link("W1", "S1"), NoError);
                  return ACAPI_Element_SolidLink_Create(Id("W3"), Id("S1"), APISolid_Intersect, 5);
              }),
              NoError);
    const std::string dump = HostDriver::DumpProject();
    EXPECT_THAT(dump, HasSubstr("  \"merges\": [\n    [\"W3\",\"W1\"]\n  ],\n"));
    EXPECT_THAT(
        dump,
        HasSubstr("  \"solidLinks\": [\n"
                  "    {\"target\":\"W1\",\"operator\":\"S1\",\"operation\":\"subtraction\",\"flags\":0},\n"
                  "    {\"target\":\"W3\",\"operator\":\"S1\",\"operation\":\"intersection\",\"flags\":5}\n"
                  "  ],\n"));
    std::string error;
    ASSERT_TRUE(TavroTest::OpenText(dump, &error)) << error;
    EXPECT_THAT(MergeNames(), ElementsAre(ElementsAre("W3", "W1")));
    EXPECT_THAT(LinkNames(), ElementsAre("W1-S1", "W3-S1"));
    EXPECT_EQ(HostDriver::DumpProject(), dump);
    // A project without joins writes neither section.
    HostDriver::NewProject();
    EXPECT_THAT(HostDriver::DumpProject(), Not(HasSubstr("merges")));
    EXPECT_THAT(HostDriver::DumpProject(), Not(HasSubstr("solidLinks")));
}

} // namespace
