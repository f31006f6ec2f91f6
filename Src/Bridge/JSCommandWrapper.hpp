#pragma once

#include "Bridge/JSCommandHandler.hpp"

#include "UniString.hpp"

// Runs page commands safely and builds their replies.
class JSCommandWrapper {
public:
    // The handler's result, or the error reply when it throws.
    static GS::Ref<JS::Base> ExecuteSafely(JSCommandHandler handler, GS::Ref<JS::Base> argument);

    // {"success":true,"message":"..."}
    static GS::Ref<JS::Base> CreateSuccessResponse(const GS::UniString& message);
    // {"success":false,"error":"..."}; logs the message as an error under "API".
    static GS::Ref<JS::Base> CreateErrorResponse(const GS::UniString& message);
    // An object {success: 0, error: message}; logs the message as an error under "API".
    static GS::Ref<JS::Base> CreateErrorObject(const GS::UniString& message);

    // The text escaped for use between the quotation marks of a JSON string.
    static GS::UniString EscapeJsonString(const GS::UniString& text);

    // The string argument; empty without one or for a value of another type; throws
    // GS::ClassCastException for an array, an object or a function.
    static GS::UniString GetStringParameter(const GS::Ref<JS::Base>& argument);
    // The array argument, or null without one; throws GS::ClassCastException for other kinds.
    static JS::Array* GetArrayParameter(const GS::Ref<JS::Base>& argument);
};
