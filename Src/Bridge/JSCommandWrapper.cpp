#include "Bridge/JSCommandWrapper.hpp"

#include "Core/Logger.hpp"

#include "GSException.hpp"

#include <exception>

namespace {

const GS::UniString kTag("JSCommandWrapper");
const GS::UniString kApiTag("API");

// The opening must end just after a quotation mark, because the escaped message and then the
// closing mark and brace are appended to it. The success opening with the message a"b gives
// {"success":true,"message":"a\"b"}.
GS::Ref<JS::Base> MakeEnvelope(const char* opening, const GS::UniString& message) {
    GS::UniString text(opening);
    text.Append(JSCommandWrapper::EscapeJsonString(message));
    text.Append(GS::UniString("\"}"));
    return GS::Ref<JS::Base>(new JS::Value(text));
}

} // namespace

GS::Ref<JS::Base> JSCommandWrapper::ExecuteSafely(JSCommandHandler handler, GS::Ref<JS::Base> argument) {
    try {
        return handler(argument);
    } catch (const GS::GSException& e) {
        // A failure leaves two log entries: the cause under this tag, then the reply's general
        // text, which CreateErrorResponse logs under "API".
        Logger::Error(kTag, GS::UniString("GS::Exception: ") + e.GetMessage());
        return CreateErrorResponse(GS::UniString("An error occurred while processing your request."));
    } catch (const std::exception& e) {
        Logger::Error(kTag, GS::UniString("std::exception: ") + GS::UniString(e.what(), CC_UTF8));
        return CreateErrorResponse(GS::UniString("An error occurred while processing your request."));
    } catch (...) {
        Logger::Error(kTag, GS::UniString("Unknown exception caught in command execution"));
        return CreateErrorResponse(GS::UniString("An unexpected error occurred."));
    }
}

GS::Ref<JS::Base> JSCommandWrapper::CreateSuccessResponse(const GS::UniString& message) {
    return MakeEnvelope("{\"success\":true,\"message\":\"", message);
}

GS::Ref<JS::Base> JSCommandWrapper::CreateErrorResponse(const GS::UniString& message) {
    Logger::Error(kApiTag, message);
    return MakeEnvelope("{\"success\":false,\"error\":\"", message);
}

GS::Ref<JS::Base> JSCommandWrapper::CreateErrorObject(const GS::UniString& message) {
    Logger::Error(kApiTag, message);
    auto object = new JS::Object();
    // The flag is the number 0, not a boolean, so a script should test its truth instead of
    // comparing it strictly with false.
    object->AddItem(GS::UniString("success"), new JS::Value(0));
    object->AddItem(GS::UniString("error"), new JS::Value(message));
    return GS::Ref<JS::Base>(object);
}

GS::UniString JSCommandWrapper::EscapeJsonString(const GS::UniString& text) {
    static const char16_t kHex[] = u"0123456789abcdef";
    std::u16string out;
    out.reserve(text.GetLength() + 8);
    for (char16_t c : text.Units()) {
        switch (c) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c < 0x20) {
                out += u"\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
            } else {
                // Other units pass unchanged, surrogate halves included, so a pair stays together.
                out.push_back(c);
            }
        }
    }
    return GS::UniString(std::move(out));
}

GS::UniString JSCommandWrapper::GetStringParameter(const GS::Ref<JS::Base>& argument) {
    if (argument == nullptr)
        return GS::UniString();
    auto value = GS::DynamicCast<JS::Value>(argument);
    if (value == nullptr)
        throw GS::ClassCastException();
    // Whether the host converts other values to text is undocumented: they read as no text.
    return value->GetType() == JS::Value::STRING ? value->GetString() : GS::UniString();
}

JS::Array* JSCommandWrapper::GetArrayParameter(const GS::Ref<JS::Base>& argument) {
    if (argument == nullptr)
        return nullptr;
    auto array = GS::DynamicCast<JS::Array>(argument);
    if (array == nullptr)
        throw GS::ClassCastException();
    // The raw pointer holds no reference of its own, so it may be used only while the caller's
    // argument keeps the array alive.
    return array.Get();
}
