#pragma once

#include "ProjectDriver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace TavroTest {

// Opens a project text in the stand-in's model; false with the reason in *error (when given).
inline bool OpenText(const std::string& text, std::string* error = nullptr, const std::string& folder = "") {
    std::string ignored;
    return HostDriver::OpenProjectText(text, folder, error != nullptr ? error : &ignored);
}

// Opens a project text and fails the test, with the reason, when it cannot.
inline void OpenTextOrFail(const std::string& text, const std::string& folder = "") {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(text, folder, &error)) << error << "\n" << text;
}

// Opens a project text and throws the reason when it cannot: for setups run outside a test body.
inline void OpenTextOrThrow(const std::string& text) {
    std::string error;
    if (!HostDriver::OpenProjectText(text, "", &error))
        throw std::runtime_error(error);
}

} // namespace TavroTest
