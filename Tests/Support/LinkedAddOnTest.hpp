#pragma once

#include "HostTest.hpp"
#include "LoadedAddOn.hpp"
#include "ScriptedPage.hpp"

#include <memory>

namespace TavroTest {

// A test of the add-on linked into the test program, started as the host starts it; every
// browser control shows `page`. Project event 64 at the end ends the palettes.
class LinkedAddOnTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        addOn = HostDriver::LoadedAddOn::Linked(GetExportedFuncAddrs, &error);
        ASSERT_NE(addOn, nullptr) << error;
        addOn->CheckEnvironment();
        ASSERT_EQ(addOn->RegisterInterface(), NoError);
        ASSERT_EQ(addOn->Initialize(), NoError);
        ShowPageInEveryBrowser(page);
    }
    void TearDown() override {
        HostDriver::FireProjectEvent(APINotify_Quit);
        addOn.reset();
        HostTest::TearDown();
    }

    std::unique_ptr<HostDriver::LoadedAddOn> addOn;
    std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
};

} // namespace TavroTest
