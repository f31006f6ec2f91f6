#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace TavroTest {

// A JSON text as a document; a text that does not parse fails the test (its start is shown).
inline rapidjson::Document ParsedJson(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    EXPECT_FALSE(doc.HasParseError()) << text.substr(0, 500);
    return doc;
}

} // namespace TavroTest
