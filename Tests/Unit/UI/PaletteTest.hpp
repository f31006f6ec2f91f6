#pragma once

#include "LinkedAddOnTest.hpp"
#include "ModelDriver.hpp"
#include "PaletteDriver.hpp"
#include "PaletteIds.hpp"
#include "WallProjects.hpp"

namespace TavroTest {

// The add-on started as the host starts it, with helpers to act as the user.
class PaletteTest : public LinkedAddOnTest {
protected:
    void SetUp() override {
        LinkedAddOnTest::SetUp();
        OpenWalls(RectangleRoom()); // a room around (0, 0) to (4, 5)
    }

    static HostDriver::PaletteInfo Native() { return HostDriver::Palette(NativePaletteGuid()); }
    static HostDriver::PaletteInfo Browser() { return HostDriver::Palette(BrowserPaletteGuid()); }
    static GS::UniString Status() { return Native().items.at(3).text; }

    static void Menu() { ASSERT_EQ(HostDriver::RunMenuCommand(32505, 1), NoError); }
    static void Click(short item) {
        ASSERT_EQ(HostDriver::ClickItem(NativePaletteGuid(), item), HostDriver::ClickOutcome::Delivered)
            << "item " << item;
    }
    static void GeneratePlanAt(double x, double y) {
        HostDriver::QueuePoint({x, y, 0.0});
        Click(1);
    }
    // The page calls a method of ACAPI; the answer written as JSON.
    static std::string PageCall(const char* method, GS::Ref<JS::Base> argument = GS::Ref<JS::Base>());
    // The text of a method's string answer.
    static std::string PageText(const char* method);
    // The zone text of the room, clicked at the point (the reference's texts, millimetres).
    static auto RoomClickedAt(const char* x, const char* y) {
        return ::testing::AllOf(
            ::testing::StartsWith(R"({"bounds":{"type":"polygon")"),
            ::testing::EndsWith(std::string(R"("reference":{"x":)") + x + R"(,"y":)" + y + "}}"));
    }
};

} // namespace TavroTest
