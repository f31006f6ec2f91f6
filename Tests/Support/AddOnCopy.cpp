/*
 * Copies the built add-on into a folder of the object's own, then opens the module from there and
 * takes it through its start-up calls in a fixed order, ending with a failed assertion at the
 * first error it gets back.
 */
#include "AddOnCopy.hpp"

#include "Fixtures.hpp"

#include <fstream>

namespace TavroTest {

// `folder` is declared before `modulePath`, so its path exists when this initializer uses it.
AddOnCopy::AddOnCopy() : modulePath(folder.Path() / "Tavro.apx") {
    std::filesystem::copy_file(AddOnPath(), modulePath);
    // The add-on's own library parts travel with it.
    std::filesystem::path parts = std::filesystem::path(AddOnPath()).parent_path() / "gsm";
    if (std::filesystem::is_directory(parts))
        std::filesystem::copy(parts, folder.Path() / "gsm", std::filesystem::copy_options::recursive);
}

void AddOnCopy::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(folder.Path() / name, std::ios::binary) << content;
}

::testing::AssertionResult AddOnCopy::Load() {
    std::string error;
    // When a later step fails, the module stays loaded in `addOn` until Unload or the destructor
    // drops it.
    addOn = HostDriver::LoadedAddOn::Open(modulePath.string(), &error);
    if (!addOn)
        return ::testing::AssertionFailure() << error;
    addOn->CheckEnvironment();
    if (GSErrCode err = addOn->RegisterInterface())
        return ::testing::AssertionFailure() << "RegisterInterface: " << err;
    if (GSErrCode err = addOn->Initialize())
        return ::testing::AssertionFailure() << "Initialize: " << err;
    return ::testing::AssertionSuccess();
}

} // namespace TavroTest
