#pragma once

#include "AddOnFolder.hpp"
#include "BuilderTest.hpp"
#include "LibraryDriver.hpp"
#include "TempFolder.hpp"

#include "Builders/FurnitureLibraryManager.hpp"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace BuilderTests {

inline FurnitureShape Shape(const char* type, const std::vector<std::pair<double, double>>& points) {
    FurnitureShape shape;
    shape.type = type;
    for (const auto& [x, y] : points)
        shape.points.Push(TavroPoint3D{x, y, 0.0});
    return shape;
}

// A template of one closed 600 x 400 mm outline.
inline FurnitureTemplate Template(const char* id, const char* name) {
    FurnitureTemplate furnitureTemplate;
    furnitureTemplate.id = id;
    furnitureTemplate.name = name;
    furnitureTemplate.shape2d.Push(Shape("polyline", {{0, 0}, {600, 0}, {600, 400}, {0, 400}, {0, 0}}));
    return furnitureTemplate;
}

// A test whose add-on sits in a folder of its own, with the repository's "gsm/Tavro Furniture.gsm"
// beside it unless a test removes it.
class FurnitureTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        PlaceAddOn(true);
    }

public:
    // Places the add-on's file, with or without "gsm/Tavro Furniture.gsm" beside it.
    void PlaceAddOn(bool withFallbackPart) {
        std::filesystem::remove_all(addOnFolder.Path() / "gsm");
        if (withFallbackPart)
            CopyShippedPart(addOnFolder.Path(), "Tavro Furniture.gsm");
        UseAddOnFolder(addOnFolder.Path());
    }

protected:
    // A parameter's value of the catalogue part; NaN when it has none of that name.
    static double Parameter(const HostDriver::CataloguePart& part, const char* name) {
        for (const API_AddParType& parameter : part.parameters)
            if (std::string(parameter.name) == name)
                return parameter.value.real;
        return std::numeric_limits<double>::quiet_NaN();
    }

    TavroTest::TempFolder addOnFolder;
};

} // namespace BuilderTests
