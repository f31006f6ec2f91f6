#pragma once

#include "ACAPinc.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

// Writing a project file or a dump: stable, readable, numbers rounded to 1e-6.
namespace ProjectFile {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Lays out a compact JSON object for reading: a member a line, and the items of an array member
// a line each; everything deeper stays compact.
std::string Layout(const std::string& compactObject);

void Key(Writer& writer, const char* name);
void Number(Writer& writer, double value);
void Text(Writer& writer, const std::string& text);
void Text(Writer& writer, const GS::UniString& text);
void Point(Writer& writer, const API_Coord& point);
void Point3D(Writer& writer, double x, double y, double z);
void Points(Writer& writer, const std::vector<API_Coord>& points);
void Texts(Writer& writer, const std::vector<std::string>& texts);

} // namespace ProjectFile
