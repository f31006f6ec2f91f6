#pragma once

#include "Fixtures.hpp"
#include "LibraryDriver.hpp"

#include <filesystem>
#include <string>

namespace BuilderTests {

// The add-on's file in the folder, as the host gives its own location.
inline std::string AddOnFile(const std::filesystem::path& folder) {
    return (folder / "Tavro.apx").string();
}

// Makes the host report the add-on as sitting in the folder.
inline void UseAddOnFolder(const std::filesystem::path& folder) {
    HostDriver::SetOwnLocation(AddOnFile(folder));
}

// Copies the repository's part (a file name of its gsm folder) into the folder's "gsm".
inline void CopyShippedPart(const std::filesystem::path& folder, const std::string& part) {
    std::filesystem::create_directories(folder / "gsm");
    std::filesystem::copy_file(TavroTest::FixturePath("../../gsm/" + part), folder / "gsm" / part);
}

} // namespace BuilderTests
