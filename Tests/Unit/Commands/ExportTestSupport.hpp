#pragma once

#include "Commands/MeshData.hpp"

#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"

#include <rapidjson/document.h>

#include <string>

namespace ExportTest {

// Opens the project text (elements, groups, selection ...) and fails the test when it cannot.
inline void Open(const std::string& text) {
    std::string error;
    ASSERT_TRUE(HostDriver::OpenProjectText(text, "/tmp", &error)) << error;
}

inline API_Guid Id(const char* name) {
    return HostDriver::ElementId(name);
}

inline std::string Utf8(const GS::UniString& text) {
    return text.ToCStr(0, MaxUSize, CC_UTF8).Get();
}

// A mesh text of the context ({"vertices":...,"faces":...}) as a mesh.
inline JSCommands::MeshData MeshOf(const rapidjson::Value& value) {
    JSCommands::MeshData mesh;
    for (const auto& v : value["vertices"].GetArray())
        mesh.vertices.Push({v[0].GetDouble(), v[1].GetDouble(), v[2].GetDouble()});
    for (const auto& f : value["faces"].GetArray()) {
        GS::Array<int> face;
        for (const auto& i : f.GetArray())
            face.Push(i.GetInt());
        mesh.faces.Push(face);
    }
    return mesh;
}

} // namespace ExportTest
