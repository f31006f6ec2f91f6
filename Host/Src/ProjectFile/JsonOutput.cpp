/*
 * Emits JSON values through one shared Writer, which project files and dumps use so that the same
 * data gives the same text. Coordinates go through Number and so share its rounding; UniString
 * text is first turned into UTF-8 and then takes the std::string path. Layout works afterwards on
 * the finished compact text: it parses that again and spreads the top two levels over lines.
 */
#include "JsonOutput.hpp"

#include "Model/Project.hpp"

#include <rapidjson/document.h>

#include <cmath>

namespace ProjectFile {

void Key(Writer& writer, const char* name) {
    writer.Key(name);
}

void Number(Writer& writer, double value) {
    // JSON has no form for NaN or infinity, so null stands in and the member still has a value.
    if (!std::isfinite(value)) {
        writer.Null();
        return;
    }
    // A value too large to scale has no digits below 1e-6 to round away.
    const double scaled = value * 1e6;
    // 0.1234567 scales to 123456.7, rounds to 123457 and comes out as 0.123457.
    double rounded = std::isfinite(scaled) ? std::round(scaled) / 1e6 : value;
    if (rounded == 0.0)
        rounded = 0.0; // no negative zero
    // Whole values print without a fraction, 2.0000004 as 2; the 1e15 bound keeps the cast well
    // inside int64_t.
    if (std::fabs(rounded) < 1e15 && rounded == std::floor(rounded))
        writer.Int64(static_cast<int64_t>(rounded));
    else
        writer.Double(rounded);
}

void Text(Writer& writer, const std::string& text) {
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

void Text(Writer& writer, const GS::UniString& text) {
    Text(writer, Model::Utf8Text(text));
}

void Point(Writer& writer, const API_Coord& point) {
    writer.StartArray();
    Number(writer, point.x);
    Number(writer, point.y);
    writer.EndArray();
}

void Point3D(Writer& writer, double x, double y, double z) {
    writer.StartArray();
    Number(writer, x);
    Number(writer, y);
    Number(writer, z);
    writer.EndArray();
}

void Points(Writer& writer, const std::vector<API_Coord>& points) {
    writer.StartArray();
    for (const API_Coord& point : points)
        Point(writer, point);
    writer.EndArray();
}

void Texts(Writer& writer, const std::vector<std::string>& texts) {
    writer.StartArray();
    for (const std::string& text : texts)
        Text(writer, text);
    writer.EndArray();
}

namespace {

std::string Compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

std::string Layout(const std::string& compactObject) {
    rapidjson::Document doc;
    doc.Parse(compactObject.c_str(), compactObject.size());
    // Text that does not parse, or whose root is no object, comes back unchanged.
    if (doc.HasParseError() || !doc.IsObject())
        return compactObject;
    std::string out = "{";
    const char* separator = "\n";
    for (const auto& member : doc.GetObject()) {
        out += separator;
        out += "  " + Compact(member.name) + ": ";
        separator = ",\n";
        // Scalars, objects and empty arrays stay on the member's line; {"a":1,"b":[2,3]} gives one
        // line for a, while 2 and 3 get their own.
        if (!member.value.IsArray() || member.value.Empty()) {
            out += Compact(member.value);
            continue;
        }
        out += "[";
        const char* itemSeparator = "\n";
        for (const auto& item : member.value.GetArray()) {
            out += itemSeparator;
            out += "    " + Compact(item);
            itemSeparator = ",\n";
        }
        out += "\n  ]";
    }
    return out + "\n}\n";
}

} // namespace ProjectFile
