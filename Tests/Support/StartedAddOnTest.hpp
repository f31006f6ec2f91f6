#pragma once

#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "LoadedAddOn.hpp"

#include <memory>

namespace TavroTest {

// The add-on loaded from Tavro.apx and started as the host loads and starts it; TearDown ends
// and unloads it.
class StartedAddOnTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        addOn = HostDriver::LoadedAddOn::Open(AddOnPath(), &error);
        ASSERT_NE(addOn, nullptr) << error;
        addOn->CheckEnvironment();
        ASSERT_EQ(addOn->RegisterInterface(), NoError);
        ASSERT_EQ(addOn->Initialize(), NoError);
    }
    void TearDown() override {
        Unload();
        HostTest::TearDown();
    }
    void Unload() {
        if (addOn != nullptr)
            addOn->FreeData();
        addOn.reset();
    }

    std::unique_ptr<HostDriver::LoadedAddOn> addOn;
};

} // namespace TavroTest
