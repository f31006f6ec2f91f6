// RapidJSON's templates get a namespace of their own here, so that they never stand in for the
// add-on's instantiations, which are built with another RAPIDJSON_ASSERT.
#define RAPIDJSON_NAMESPACE stockrapidjson

#include "StockRapidJson.hpp"

#ifdef RAPIDJSON_ASSERT
#error "StockRapidJson.cpp must be built without the add-on's RAPIDJSON_ASSERT"
#endif

#include <rapidjson/document.h>

namespace StockRapidJson {

bool Parse(const std::string& text) {
    stockrapidjson::Document doc;
    doc.Parse(text.c_str());
    return !doc.HasParseError();
}

} // namespace StockRapidJson
