#pragma once

#include "LoadedAddOn.hpp"
#include "TempFolder.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace TavroTest {

// The built add-on copied into a folder of its own and loaded from there, as the host loads
// it from its add-on folder: the files beside it are that folder's, with the add-on's "gsm"
// folder of library parts.
class AddOnCopy {
public:
    AddOnCopy();

    const std::filesystem::path& Folder() const { return folder.Path(); }
    void WriteFile(const std::string& name, const std::string& content) const;

    // Loads the copy and runs CheckEnvironment, RegisterInterface and Initialize.
    ::testing::AssertionResult Load();
    HostDriver::LoadedAddOn& AddOn() { return *addOn; }
    // Unloads without FreeData (the static destructors run).
    void Unload() { addOn.reset(); }

private:
    TempFolder folder;
    std::filesystem::path modulePath;
    std::unique_ptr<HostDriver::LoadedAddOn> addOn;
};

} // namespace TavroTest
