#include "JSValueJson.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace HostDriver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void WriteText(Writer& writer, const GS::UniString& text) {
    // The UTF-8 text is held in a local because the pointer from Get must stay valid until the
    // writer has copied it.
    const GS::UniString::CStr utf8 = text.ToCStr(0, MaxUSize, CC_UTF8);
    writer.String(utf8.Get(), static_cast<rapidjson::SizeType>(utf8.GetLength()));
}

void Write(Writer& writer, const GS::Ref<JS::Base>& value) {
    if (auto v = GS::DynamicCast<JS::Value>(value)) {
        switch (v->GetType()) {
        case JS::Value::BOOL:
            writer.Bool(v->GetBool());
            return;
        case JS::Value::INTEGER:
            writer.Int(v->GetInteger());
            return;
        case JS::Value::UINTEGER:
            writer.Uint(v->GetUInteger());
            return;
        case JS::Value::DOUBLE:
            writer.Double(v->GetDouble());
            return;
        case JS::Value::STRING:
            WriteText(writer, v->GetString());
            return;
        case JS::Value::DEFAULT:
            break;
        }
    } else if (auto object = GS::DynamicCast<JS::Object>(value)) {
        // The object's table has no order: members are written sorted by name.
        std::vector<std::pair<std::string, GS::Ref<JS::Base>>> members;
        for (const auto& item : object->GetItemTable()) {
            const GS::UniString::CStr name = item.key.ToCStr(0, MaxUSize, CC_UTF8);
            members.emplace_back(std::string(name.Get(), name.GetLength()), item.value);
        }
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        writer.StartObject();
        for (const auto& [name, member] : members) {
            writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
            Write(writer, member);
        }
        writer.EndObject();
        return;
    } else if (auto array = GS::DynamicCast<JS::Array>(value)) {
        writer.StartArray();
        for (const auto& item : array->GetItemArray())
            Write(writer, item);
        writer.EndArray();
        return;
    }
    writer.Null();
}

GS::UniString Text(const rapidjson::Value& v) {
    return GS::UniString(v.GetString(), v.GetStringLength(), CC_UTF8);
}

GS::Ref<JS::Base> Read(const rapidjson::Value& v) {
    if (v.IsString())
        return GS::Ref<JS::Base>(new JS::Value(Text(v)));
    if (v.IsBool())
        return GS::Ref<JS::Base>(new JS::Value(v.GetBool()));
    if (v.IsInt())
        return GS::Ref<JS::Base>(new JS::Value(static_cast<Int32>(v.GetInt())));
    if (v.IsUint())
        return GS::Ref<JS::Base>(new JS::Value(static_cast<UInt32>(v.GetUint())));
    if (v.IsNumber())
        return GS::Ref<JS::Base>(new JS::Value(v.GetDouble()));
    if (v.IsArray()) {
        auto* array = new JS::Array();
        for (const auto& item : v.GetArray())
            array->AddItem(Read(item));
        return GS::Ref<JS::Base>(array);
    }
    if (v.IsObject()) {
        auto* object = new JS::Object();
        for (const auto& member : v.GetObject())
            object->AddItem(Text(member.name), Read(member.value));
        return GS::Ref<JS::Base>(object);
    }
    return GS::Ref<JS::Base>(new JS::Value());
}

} // namespace

std::string JSValueToJson(const GS::Ref<JS::Base>& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    Write(writer, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

GS::Ref<JS::Base> JsonToJSValue(const std::string& json, std::string* error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    // Empty text and extra text after the first value count as parse errors too. On success *error
    // is left as it was.
    if (doc.HasParseError()) {
        if (error != nullptr)
            *error = rapidjson::GetParseError_En(doc.GetParseError());
        return GS::Ref<JS::Base>();
    }
    return Read(doc);
}

} // namespace HostDriver
