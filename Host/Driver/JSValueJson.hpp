#pragma once

#include "JavascriptEngine.hpp"

#include <string>

// JavaScript values of the page written as JSON, and JSON read into JavaScript values.
namespace HostDriver {

// A null reference and an undefined value give "null"; a function gives "null" too.
std::string JSValueToJson(const GS::Ref<JS::Base>& value);
// A JSON text as the page would pass it: a string becomes a text value, a number a number, an array
// or object its JavaScript counterpart. Null with *error set when the text is not JSON.
GS::Ref<JS::Base> JsonToJSValue(const std::string& json, std::string* error);

} // namespace HostDriver
