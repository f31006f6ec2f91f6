/*
 * Turns a value tree into JSON text by walking it recursively and feeding each node to a rapidjson
 * writer over a memory buffer. Lists and objects recurse into their children, and the null value,
 * which has no node, is written as null at whatever depth it occurs.
 */
#include "Json.hpp"

#include "Value.hpp"

#include <cmath>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace TavroSentry {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void Write(JsonWriter& writer, sentry_value_t value) {
    const Node* node = NodeOf(value);
    if (node == nullptr) {
        writer.Null();
        return;
    }
    switch (node->type) {
    case SENTRY_VALUE_TYPE_INT32:
        writer.Int(static_cast<int>(node->integer));
        break;
    case SENTRY_VALUE_TYPE_INT64:
        writer.Int64(node->integer);
        break;
    case SENTRY_VALUE_TYPE_DOUBLE:
        // JSON has no NaN or infinity, and rapidjson's writer refuses them by default, which would
        // leave a member's key without a value.
        if (std::isfinite(node->real))
            writer.Double(node->real);
        else
            writer.Null();
        break;
    case SENTRY_VALUE_TYPE_STRING:
        // Passing the length spares a scan for the terminator and keeps any embedded zero byte.
        writer.String(node->text.data(), static_cast<rapidjson::SizeType>(node->text.size()));
        break;
    case SENTRY_VALUE_TYPE_LIST:
        writer.StartArray();
        for (sentry_value_t item : node->items)
            Write(writer, item);
        writer.EndArray();
        break;
    case SENTRY_VALUE_TYPE_OBJECT:
        writer.StartObject();
        for (const auto& member : node->members) {
            writer.Key(member.first.data(), static_cast<rapidjson::SizeType>(member.first.size()));
            Write(writer, member.second);
        }
        writer.EndObject();
        break;
    default:
        writer.Null();
        break;
    }
}

} // namespace

std::string ToJson(sentry_value_t value) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    Write(writer, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace TavroSentry
