// The page bridge with JavaScript values: the input is a JSON text read into the value the page
// would pass (any other text becomes a text value). Oracle, the wrapper's type rules: the string
// reader gives a value's text and throws "Bad cast." for an array or an object; the array reader
// gives an array and throws for anything else; a handler that echoes the string argument through
// the wrapper answers an envelope that plain RapidJSON reads back, with the argument's text as
// its message, or the error form after a bad cast.

#include "Bridge/JSCommandWrapper.hpp"

#include "GSException.hpp"
#include "JSValueJson.hpp"
#include "ReaderFuzzSupport.hpp"

namespace {

using ReaderFuzz::Check;

GS::Ref<JS::Base> Echo(GS::Ref<JS::Base> argument) {
    return JSCommandWrapper::CreateSuccessResponse(JSCommandWrapper::GetStringParameter(argument));
}

template <typename Read> bool ThrowsBadCast(Read read) {
    try {
        read();
    } catch (const GS::ClassCastException& e) {
        return e.GetMessage() == GS::UniString("Bad cast.");
    }
    return false;
}

// The envelope read back: its "success" flag and its message or error text.
bool ReadEnvelope(const GS::Ref<JS::Base>& reply, bool* success, GS::UniString* text) {
    auto value = GS::DynamicCast<JS::Value>(reply);
    if (value == nullptr || value->GetType() != JS::Value::STRING)
        return false;
    ReaderFuzz::PlainReading plain(value->GetString());
    if (!plain.Ok() || !plain.Root().IsObject() || plain.Root().MemberCount() != 2)
        return false;
    auto flag = plain.Root().FindMember("success");
    if (flag == plain.Root().MemberEnd() || !flag->value.IsBool())
        return false;
    *success = flag->value.GetBool();
    const rapidjson::Value* message = ReaderFuzz::StringMember(plain.Root(), *success ? "message" : "error");
    if (message == nullptr)
        return false;
    *text = JsonText::ToUniString(*message);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReaderFuzz::ResetHost();
    const std::string json(reinterpret_cast<const char*>(data), size);
    std::string error;
    GS::Ref<JS::Base> argument = HostDriver::JsonToJSValue(json, &error);
    if (argument == nullptr)
        argument = GS::Ref<JS::Base>(new JS::Value(ReaderFuzz::Text(data, size)));

    auto value = GS::DynamicCast<JS::Value>(argument);
    auto array = GS::DynamicCast<JS::Array>(argument);
    if (value != nullptr) {
        Check(JSCommandWrapper::GetStringParameter(argument) == value->GetString());
        Check(ThrowsBadCast([&] { JSCommandWrapper::GetArrayParameter(argument); }));
    } else {
        Check(ThrowsBadCast([&] { JSCommandWrapper::GetStringParameter(argument); }));
        if (array != nullptr)
            Check(JSCommandWrapper::GetArrayParameter(argument) == array.Get());
        else
            Check(ThrowsBadCast([&] { JSCommandWrapper::GetArrayParameter(argument); }));
    }

    bool success = false;
    GS::UniString text;
    Check(ReadEnvelope(JSCommandWrapper::ExecuteSafely(Echo, argument), &success, &text));
    Check(success == (value != nullptr));
    if (success) {
        // The text as UTF-8 and back: a lone surrogate stands for U+FFFD on both sides.
        const Utf8Text sent(value->GetString());
        Check(text == JsonText::ToUniString(sent.Bytes(), sent.Length()));
    } else {
        Check(text == GS::UniString("An error occurred while processing your request."));
    }
    Check(JSCommandWrapper::GetStringParameter(GS::Ref<JS::Base>()).IsEmpty());
    Check(JSCommandWrapper::GetArrayParameter(GS::Ref<JS::Base>()) == nullptr);
    return 0;
}
