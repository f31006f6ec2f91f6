#include "AddOnCopy.hpp"

#include "Fixtures.hpp"

#include <fstream>

namespace TavroTest {

AddOnCopy::AddOnCopy() : modulePath(folder.Path() / "Tavro.apx") {
    std::filesystem::copy_file(AddOnPath(), modulePath);
}

void AddOnCopy::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(folder.Path() / name, std::ios::binary) << content;
}

::testing::AssertionResult AddOnCopy::Load() {
    std::string error;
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
