/*
 * Creates a uniquely named folder and deletes it with its contents on destruction.
 */
#include "TempFolder.hpp"

#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace TavroTest {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavro-test-XXXXXX").string();
    // mkdtemp writes the final name into the buffer itself.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error_code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace TavroTest
