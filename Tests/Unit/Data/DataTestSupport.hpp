#pragma once

#include "Data/PlanTemplateParser.hpp"

#include "Fixtures.hpp"
#include "HostTest.hpp"
#include "ParsedJson.hpp"
#include "Utf8.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace DataTest {

inline GS::UniString U(const char* utf8) {
    return GS::UniString(utf8, CC_UTF8);
}
using TavroTest::Utf8;

// JSON written by a test.
inline rapidjson::Document Json(const char* text) {
    return TavroTest::ParsedJson(text);
}

// item written n times, for long lists.
inline std::string Repeat(const std::string& item, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += item;
    return text;
}

inline GS::UniString ReadFixture(const std::string& name) {
    std::ifstream file(TavroTest::FixturePath(name), std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    return GS::UniString(text.c_str(), static_cast<USize>(text.size()), CC_UTF8);
}

// A reader test: report lines are those written since the test began.
using ReaderTest = TavroTest::HostTest;

} // namespace DataTest
