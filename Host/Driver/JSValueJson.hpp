#pragma once

#include "JavascriptEngine.hpp"

#include <string>

// JavaScript values of the page written as JSON, and JSON read into JavaScript values.
namespace HostDriver {

// A null reference and a null value give "null"; a function gives "null" too. An object's members
// are written sorted by name (its table keeps no order).
std::string JSValueToJson(const GS::Ref<JS::Base>& value);
// A JSON text as the page would pass it: a string becomes a text value, a number a number, an array
// or object its JavaScript counterpart. A whole number is an Int32 value, else a UInt32 one, else a
// double; null is a DEFAULT value. Null with *error set when the text is not JSON.
GS::Ref<JS::Base> JsonToJSValue(const std::string& json, std::string* error);

} // namespace HostDriver
