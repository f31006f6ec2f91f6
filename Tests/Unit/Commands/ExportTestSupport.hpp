#pragma once

#include "Commands/MeshData.hpp"
#include "MeshProperties.hpp"

#include "HostTest.hpp"
#include "ModelDriver.hpp"
#include "ProjectDriver.hpp"
#include "ProjectText.hpp"
#include "Utf8.hpp"

#include <rapidjson/document.h>

#include <string>

namespace ExportTest {

// Opens the project text (elements, groups, selection ...) and fails the test when it cannot.
inline void Open(const std::string& text) {
    TavroTest::OpenTextOrFail(text, "/tmp");
}

inline API_Guid Id(const char* name) {
    return HostDriver::ElementId(name);
}

using TavroTest::Utf8;

// A mesh text of the context ({"vertices":...,"faces":...}) as a mesh.
inline JSCommands::MeshData MeshOf(const rapidjson::Value& value) {
    return MeshProperties::MeshOf<JSCommands::MeshData>(value);
}

} // namespace ExportTest
