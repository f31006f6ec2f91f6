/*
 * Checks the JSON layer under the readers: JsonText::Parse, the in-place JsonTextDocument, the
 * Utf8Text conversion and the list-root rule. Malformed texts go through ParseBothWays, which
 * requires both parsers to agree on the result, message and offset. The tests also cover embedded
 * NUL characters, the nesting limit and text outside the 8-bit code page. The last two show that a
 * wrong RapidJSON access throws, and that the command wrapper turns this into an error reply.
 */
#include "DataTestSupport.hpp"

#include "Bridge/JSCommandWrapper.hpp"

namespace {

using namespace DataTest;
using ::testing::ElementsAre;

// Both ways of parsing a host text: into a caller's document, and in place.
bool ParseBothWays(const GS::UniString& text, JsonParseError& error) {
    // The two parses share nothing but the input. The error handed back is the in-place one, which
    // the checks below hold equal to the other.
    rapidjson::Document doc;
    JsonParseError copied;
    const bool result = JsonText::Parse(text, doc, copied);
    JsonTextDocument inPlace;
    EXPECT_EQ(inPlace.Parse(text, error), result);
    EXPECT_EQ(Utf8(error.message), Utf8(copied.message));
    EXPECT_EQ(error.offset, copied.offset);
    return result;
}

// The root has to be an object or an array, so a lone number, string, true or null is refused at
// its first character, after any blanks.
TEST(JsonText, RejectsWhatIsNoObjectOrArrayDocument) {
    struct Case {
        std::string text;
        const char* message;
        UInt32 offset;
    };
    // The last two cases fix the depth limit at 256. With 257 brackets, the one at offset 256 is
    // the first too many. In the other text the object at 0 is one level and the five characters
    // before the arrays leave room for 255 more, so reading stops at 5 + 255 = 260 and not after
    // 100000 brackets.
    const Case cases[] = {
        {"", "The document is empty.", 0},
        {"  \n\t\r", "The document is empty.", 5},
        {"42", "Unspecific syntax error.", 0},
        {" \n \"text\"", "Unspecific syntax error.", 3},
        {"true", "Unspecific syntax error.", 0},
        {"null", "Unspecific syntax error.", 0},
        {"{", "Missing a name for object member.", 1},
        {"{\"a\":1,}", "Missing a name for object member.", 7},
        {"[1,2", "Missing a comma or ']' after an array element.", 4},
        {"{} []", "The document root must not be followed by other values.", 3},
        {std::string(257, '[') + std::string(257, ']'), "The document is nested too deeply.", 256},
        {"{\"a\":" + std::string(100000, '['), "The document is nested too deeply.", 5 + 255},
    };
    for (const auto& c : cases) {
        JsonParseError error;
        EXPECT_FALSE(ParseBothWays(U(c.text.c_str()), error)) << c.text.substr(0, 20);
        EXPECT_EQ(Utf8(error.message), c.message) << c.text.substr(0, 20);
        EXPECT_EQ(error.offset, c.offset) << c.text.substr(0, 20);
    }
}

TEST(JsonText, ReadsTheWholeLengthOfATextWithNulCharacters) {
    struct Case {
        std::string text;
        const char* message;
        UInt32 offset;
    };
    using namespace std::string_literals;
    // A NUL is an ordinary wrong character and not the end of the text. That is why " \0" is a
    // syntax error at offset 1 instead of an empty document, and why a NUL inside a string counts
    // as a missing closing quote.
    const Case cases[] = {
        {"[{\"id\":\"S1\"}]\0garbage"s, "The document root must not be followed by other values.", 13},
        {"{}\0"s, "The document root must not be followed by other values.", 2},
        {"[] \0 "s, "The document root must not be followed by other values.", 3},
        {"[{\"id\":\"S1\"}\0,{\"id\":\"S2\"}]"s, "Missing a comma or ']' after an array element.", 12},
        {"[\"S\0\"]"s, "Missing a closing quotation mark in string.", 3},
        {"\0[]"s, "Unspecific syntax error.", 0},
        {" \0"s, "Unspecific syntax error.", 1},
    };
    for (const auto& c : cases) {
        // The length is passed along because U takes a C string and would stop at the first NUL.
        const GS::UniString text(c.text.data(), static_cast<USize>(c.text.size()), CC_UTF8);
        ASSERT_EQ(text.GetLength(), c.text.size());
        JsonParseError error;
        EXPECT_FALSE(ParseBothWays(text, error)) << c.offset;
        EXPECT_EQ(Utf8(error.message), c.message) << c.offset;
        EXPECT_EQ(error.offset, c.offset) << c.offset;

        rapidjson::Document doc;
        JsonParseError bytesError;
        // The overload for bytes and a length must stop at the same place as the two for host
        // strings.
        EXPECT_FALSE(JsonText::Parse(c.text.c_str(), c.text.size(), doc, bytesError));
        EXPECT_EQ(bytesError.offset, c.offset);
    }
}

TEST(JsonText, ParsesInPlaceIntoTheSameDocument) {
    const GS::UniString text = U(R"( {"name":"a\"b\u00fc","list":[1,-2.5,true,null,{"k":[]}],"":""} )");
    JsonTextDocument inPlace;
    JsonParseError error;
    ASSERT_TRUE(inPlace.Parse(text, error)) << Utf8(error.message);
    rapidjson::Document copied;
    ASSERT_TRUE(JsonText::Parse(text, copied, error));
    EXPECT_TRUE(inPlace.Root() == copied);
    EXPECT_EQ(JsonText::ToUniString(inPlace.Root()["name"]), U("a\"b\xC3\xBC"));
}

TEST(JsonText, ReadsObjectsAndArraysUpToTheNestingCap) {
    // Exactly the permitted depth; one more level is refused in the rejection test above.
    const std::string deepest =
        std::string(JsonText::MaxNestingDepth, '[') + std::string(JsonText::MaxNestingDepth, ']');
    for (const std::string& text : {std::string(" {\"a\":[1]} \n"), std::string("[]"), deepest}) {
        rapidjson::Document doc;
        JsonParseError error;
        EXPECT_TRUE(JsonText::Parse(U(text.c_str()), doc, error)) << Utf8(error.message);
        EXPECT_TRUE(doc.IsObject() || doc.IsArray());
    }
}

TEST(JsonText, CarriesTextThroughUtf8) {
    // None of these fit the host's 8-bit code page.
    const GS::UniString name = U("K\xC3\xBC"
                                 "che \xE2\x98\x83 \xE6\xB0\xB4 \xF0\x9F\x8F\xA0");
    const GS::UniString text = "{\"name\":\"" + name + "\"}";
    rapidjson::Document doc;
    JsonParseError error;
    ASSERT_TRUE(JsonText::Parse(text, doc, error));
    EXPECT_EQ(JsonText::ToUniString(doc["name"]), name);
}

// Utf8Text has to give byte for byte what the host's own conversion gives, also for lone and
// swapped surrogates, whose output is compared and not spelled out here.
TEST(JsonText, Utf8TextGivesTheBytesOfTheHostConversion) {
    const std::u16string texts[] = {
        u"",
        u"{\"a\":1}",
        u"K\u00FCche \u2603 \u6C34",
        u"\U0001F3E0 and \U0010FFFF",
        std::u16string(u"nul \0 inside", 13),
        u"lone \xD800 high, lone \xDC00 low",
        u"high at the end \xDBFF",
        u"low then high \xDC00\xD800",
    };
    for (const std::u16string& units : texts) {
        const GS::UniString text(units);
        const Utf8Text utf8(text);
        const auto expected = text.ToCStr(0, MaxUSize, CC_UTF8);
        ASSERT_EQ(utf8.Length(), expected.GetLength()) << Utf8(text);
        EXPECT_EQ(std::string(utf8.Bytes(), utf8.Length()),
                  std::string(expected.Get(), expected.GetLength()));
        // The byte after the counted length must be NUL so that the buffer can also be used as a C
        // string.
        EXPECT_EQ(utf8.Bytes()[utf8.Length()], '\0');
    }
}

// A list is either the root array or the 'value' array of a root object; other members are
// ignored, and anything else gives nullptr. The result points into the document, so it is used
// within the same expression, before the temporary is destroyed.
TEST(JsonText, ListItemsFollowTheListRootRule) {
    EXPECT_EQ(JsonText::ListItems(Json("[1,2]"))->Size(), 2u);
    EXPECT_EQ(JsonText::ListItems(Json("{\"value\":[1,2,3],\"count\":3}"))->Size(), 3u);
    for (const char* text : {"{}", "{\"value\":{}}", "{\"values\":[]}", "{\"value\":null}"})
        EXPECT_EQ(JsonText::ListItems(Json(text)), nullptr) << text;
}

// RapidJSON by default answers such misuse with an assertion that ends the process. Here a missing
// member and two wrong kinds each have to throw JsonAccessError, which callers can catch.
TEST(JsonText, UncheckedAccessThrowsInsteadOfAborting) {
    rapidjson::Document doc = Json("{\"name\":\"x\"}");
    EXPECT_THROW(doc["missing"], JsonSupport::JsonAccessError);
    EXPECT_THROW(doc["name"].GetInt(), JsonSupport::JsonAccessError);
    EXPECT_THROW(doc.GetArray(), JsonSupport::JsonAccessError);
}

// A page command that takes its input for an object. The root is an array, so doc["id"] throws and
// no reply is built.
GS::Ref<JS::Base> ReadsBlindly(GS::Ref<JS::Base>) {
    rapidjson::Document doc = Json("[]");
    return GS::Ref<JS::Base>(new JS::Value(doc["id"].GetString()));
}

// The page receives a general message, and the detail about the wrong kind goes to the report
// alone. This test has no fixture, so it resets the host itself, before to get a clean report and
// after to leave none of its lines behind.
TEST(JsonText, UncheckedAccessInAPageCommandBecomesTheErrorReply) {
    HostDriver::ResetHost();
    auto reply = GS::DynamicCast<JS::Value>(JSCommandWrapper::ExecuteSafely(ReadsBlindly, nullptr));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(Utf8(reply->GetString()),
              "{\"success\":false,\"error\":\"An error occurred while processing your request.\"}");
    std::vector<std::string> lines;
    for (const auto& line : HostDriver::ReportLines())
        lines.push_back(line.text);
    EXPECT_THAT(
        lines,
        ElementsAre("[ERROR] JSCommandWrapper: std::exception: JSON value used as the wrong kind: IsObject()",
                    "[ERROR] API: An error occurred while processing your request."));
    HostDriver::ResetHost();
}

} // namespace
