#pragma once

#include "HostTest.hpp"
#include "LoadedAddOn.hpp"
#include "ScriptedPage.hpp"

#include <memory>

namespace TavroTest {

// A test of the add-on linked into the test program, found through its exports but not started.
class LoadedAddOnTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        addOn = HostDriver::LoadedAddOn::Linked(GetExportedFuncAddrs, &error);
        ASSERT_NE(addOn, nullptr) << error;
    }

    std::unique_ptr<HostDriver::LoadedAddOn> addOn;
};

// The linked add-on started as the host starts it; every browser control shows `page`.
// Project event 64 at the end ends the palettes.
class LinkedAddOnTest : public LoadedAddOnTest {
protected:
    void SetUp() override {
        LoadedAddOnTest::SetUp();
        if (HasFatalFailure())
            return;
        addOn->CheckEnvironment();
        ASSERT_EQ(addOn->RegisterInterface(), NoError);
        ASSERT_EQ(addOn->Initialize(), NoError);
        ShowPageInEveryBrowser(page);
    }
    void TearDown() override {
        HostDriver::FireProjectEvent(APINotify_Quit);
        addOn.reset();
        LoadedAddOnTest::TearDown();
    }

    std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
};

} // namespace TavroTest
