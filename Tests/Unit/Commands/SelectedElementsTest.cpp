/*
 * Checks that SelectedElements returns the selected elements its filter accepts, in selection
 * order, and releases the memory the host hands out with a selection. One project serves three
 * calls: a plain one, one with an unreadable element and one where reading the selection fails.
 */
#include "Commands/SelectedElements.hpp"

#include "CommandTest.hpp"

namespace {

using SelectedElementsTest = TavroTest::CommandTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> NamesOf(const GS::Array<API_Element>& elements) {
    std::vector<std::string> names;
    for (const API_Element& element : elements)
        names.push_back(HostDriver::ElementName(element.header.guid));
    return names;
}

TEST_F(SelectedElementsTest, KeepsWhatItAcceptsInSelectionOrderAndFreesTheMarquee) {
    OpenProject(R"({"elements":[
        {"type":"wall","id":"W1","begin":[0,0],"end":[4,0],"thickness":0.2},
        {"type":"line","id":"L1","begin":[0,0],"end":[1,0]},
        {"type":"wall","id":"W2","begin":[0,1],"end":[4,1],"thickness":0.2},
        {"type":"wall","id":"W3","begin":[0,2],"end":[4,2],"thickness":0.2}],
      "selection":["W3","L1","W1","W2"]})");
    HostDriver::SetMarquee({{0, 0}, {1, 0}, {1, 1}});
    // Counted once the marquee is set and compared after the last call, so a leak in any of the
    // three, the failing one included, shows up.
    const std::size_t blocks = HostDriver::LiveMemoryBlocks();
    auto walls = [](const API_Element& e) { return e.header.type.typeID == API_WallID; };

    EXPECT_THAT(NamesOf(SelectedElements("Test", walls)), ElementsAre("W3", "W1", "W2"));
    // An element that cannot be read is left out silently.
    HostDriver::FailCallsFor("ACAPI_Element_Get", "W1", APIERR_GENERAL);
    // The injected failure concerns W1 alone; the walls around it keep their order.
    EXPECT_THAT(NamesOf(SelectedElements("Test", walls)), ElementsAre("W3", "W2"));
    EXPECT_THAT(ReportTexts(), IsEmpty());

    HostDriver::FailNthCall("ACAPI_Selection_Get", 1, APIERR_GENERAL);
    EXPECT_THAT(NamesOf(SelectedElements("Test", walls)), IsEmpty());
    // The caller's tag appears in the error line, while the result is just an empty list.
    EXPECT_THAT(LinesOf("Test"), ElementsAre("[ERROR] Test: ACAPI_Selection_Get failed (code: -2130313215)"));

    EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocks);
}

} // namespace
