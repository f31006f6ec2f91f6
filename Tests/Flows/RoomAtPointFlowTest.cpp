#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "JSValueJson.hpp"
#include "LoadedAddOn.hpp"
#include "ModelDriver.hpp"
#include "PageDriver.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"
#include "ScriptedPage.hpp"
#include "StartedAddOnTest.hpp"
#include "WallProjects.hpp"

#include <cmath>
#include <functional>

namespace {

using TavroTest::NativePaletteGuid;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The add-on loaded afresh from Tavro.apx, with the 4 x 5 m room open and a page in the browser.
class RoomAtPointFlowTest : public TavroTest::StartedAddOnTest {
protected:
    void SetUp() override {
        StartedAddOnTest::SetUp();
        if (HasFatalFailure())
            return;
        TavroTest::OpenWalls(TavroTest::RectangleRoom());
        TavroTest::ShowPageInEveryBrowser(std::make_shared<TavroTest::ScriptedPage>());
        ASSERT_EQ(HostDriver::RunMenuCommand(32505, 1), NoError);
    }
    void TearDown() override {
        HostDriver::FireProjectEvent(APINotify_Quit);
        StartedAddOnTest::TearDown();
    }

    static void GeneratePlanAt(double x, double y) {
        HostDriver::QueuePoint({x, y, 0.0});
        ASSERT_EQ(HostDriver::ClickItem(NativePaletteGuid(), 1), HostDriver::ClickOutcome::Delivered);
    }
    // The page's call and its answer: the text of a string, else the value as JSON.
    static std::string Call(const char* method) {
        auto result = HostDriver::CallPageFunction("ACAPI", method);
        EXPECT_TRUE(result.called) << result.error;
        auto value = GS::DynamicCast<JS::Value>(result.value);
        if (value != nullptr && value->GetType() == JS::Value::STRING)
            return value->GetString().ToCStr(0, MaxUSize, CC_UTF8).Get();
        return HostDriver::JSValueToJson(result.value);
    }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

// The page asks for the room at a point: the zone text itself on success, the envelope's error
// form on every failure.
TEST_F(RoomAtPointFlowTest, GetZoneAtPointAnswersTheZoneTextOrAnError) {
    GeneratePlanAt(1.5, 2.0); // opens the page
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* answer; // the whole answer, or its start for a zone text
    };
    const Case cases[] = {
        {"a room",
         [] {
             HostDriver::QueuePoint({3.0, 4.0, 0.0});
         },
         R"({"bounds":{"type":"polygon")"},
        {"cancelled", [] { HostDriver::QueuePointCancel(); },
         R"({"success":false,"error":"User cancelled point selection"})"},
        {"point input failed", [] { HostDriver::FailNthCall("ACAPI_UserInput_GetPoint", 1, APIERR_GENERAL); },
         R"x({"success":false,"error":"Failed to get point input (error: -2130313215)"})x"},
        {"not finite",
         [] {
             HostDriver::QueuePoint({NAN, 1.0, 0.0});
         },
         R"({"success":false,"error":"Invalid point coordinates"})"},
        {"outside every room",
         [] {
             HostDriver::QueuePoint({10.0, 1.0, 0.0});
         },
         R"x({"success":false,"error":"Failed to extract zone boundary (error: -2130313102). Automatic zone )x"
         R"(creation failed and wall-based detection could not find an enclosed area. Try placing a zone )"
         R"(manually in Archicad first."})"},
    };
    for (const Case& c : cases) {
        c.arrange();
        const std::string answer = Call("getZoneAtPoint");
        if (std::string(c.name) == "a room") {
            EXPECT_THAT(answer, StartsWith(c.answer));
            EXPECT_THAT(answer, EndsWith(R"("reference":{"x":3000.0,"y":4000.0}})"));
        } else {
            EXPECT_EQ(answer, c.answer) << c.name;
            EXPECT_THAT(ReportTexts().back(), StartsWith("[ERROR] API: ")) << c.name;
        }
    }
    // The stored room of Generate Plan stays what it was.
    EXPECT_THAT(Call("getSelection"), EndsWith(R"("reference":{"x":1500.0,"y":2000.0}})"));
    EXPECT_THAT(HostDriver::Violations(), IsEmpty());
}

// One failed search for the "Position" definition makes only that wall "not exterior": the next
// wall searches again, and a definition found is kept.
TEST_F(RoomAtPointFlowTest, AFailedSearchForThePositionPropertyIsTriedAgain) {
    HostDriver::FailNthCall("ACAPI_Element_GetPropertyDefinitions", 1, APIERR_GENERAL);
    GeneratePlanAt(1.5, 2.0);
    EXPECT_EQ(Count(Call("getSelection"), R"("type":"outer")"), 3);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetPropertyDefinitions"), 2);

    GeneratePlanAt(1.5, 2.0);
    EXPECT_EQ(Count(Call("getSelection"), R"("type":"outer")"), 4);
    EXPECT_EQ(HostDriver::CallCount("ACAPI_Element_GetPropertyDefinitions"), 2);
}

} // namespace
