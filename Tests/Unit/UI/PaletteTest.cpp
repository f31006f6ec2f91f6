/*
 * Calls a function of the page's ACAPI object through the host driver and hands back its answer as
 * text, either as JSON or as the plain string.
 */
#include "PaletteTest.hpp"

#include "JSValueJson.hpp"

namespace TavroTest {

std::string PaletteTest::PageCall(const char* method, GS::Ref<JS::Base> argument) {
    HostDriver::PageCallResult result = HostDriver::CallPageFunction("ACAPI", method, argument);
    EXPECT_TRUE(result.called) << result.error;
    return HostDriver::JSValueToJson(result.value);
}

std::string PaletteTest::PageText(const char* method) {
    HostDriver::PageCallResult result = HostDriver::CallPageFunction("ACAPI", method);
    EXPECT_TRUE(result.called) << result.error;
    auto value = GS::DynamicCast<JS::Value>(result.value);
    EXPECT_TRUE(value != nullptr && value->GetType() == JS::Value::STRING) << method;
    // A fatal assertion needs a void function, so null is tested again here.
    return value != nullptr ? value->GetString().ToCStr(0, MaxUSize, CC_UTF8).Get() : std::string();
}

} // namespace TavroTest
