#pragma once

#include "HostTest.hpp"
#include "ModelDriver.hpp"

#include "Builders/DoorBuilder.hpp"
#include "Builders/DoorLibraryManager.hpp"
#include "Builders/FurnitureLibraryManager.hpp"
#include "Builders/LayerManager.hpp"
#include "Builders/MaterialManager.hpp"
#include "Builders/PropertySetter.hpp"
#include "Builders/ZoneBuilder.hpp"
#include "Data/BIMImportSettings.hpp"
#include "Main/ProjectCaches.hpp"

#include "ACAPinc.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace BuilderTests {

// A polygon in millimetres from rings of (x, y) points.
inline TavroPolygon Polygon(const std::vector<std::vector<std::pair<double, double>>>& rings) {
    TavroPolygon polygon;
    for (const auto& ring : rings) {
        TavroPolyline& polyline = polygon.polylines.PushNew();
        for (const auto& [x, y] : ring)
            polyline.points.Push(TavroPoint3D{x, y, 0.0});
    }
    return polygon;
}

inline const TavroPolygon kSquare = Polygon({{{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}});

// Values a builder must refuse where it takes a finite number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A test on a new model with empty builder caches, which fails when the add-on leaves a handle,
// a host object or an undo-scope violation behind.
class BuilderTest : public TavroTest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ResetCaches();
        blocksAtStart = HostDriver::LiveMemoryBlocks();
    }
    void TearDown() override {
        EXPECT_EQ(HostDriver::LiveMemoryBlocks(), blocksAtStart) << "memory blocks left allocated";
        EXPECT_EQ(HostDriver::BadFrees(), 0u);
        EXPECT_EQ(HostDriver::HeldHostObjects(), 0u);
        EXPECT_THAT(HostDriver::Violations(), ::testing::IsEmpty());
        ResetCaches();
        HostTest::TearDown();
    }

public:
    // The add-on's own reset list, so that every project cache is empty between tests.
    static void ResetCaches() { ResetProjectCaches(); }

    // For a case of a table that resets the host (which forgets its bad frees and violations):
    // nothing freed twice and no rule broken by this case.
    static void ExpectCleanCase() {
        EXPECT_EQ(HostDriver::BadFrees(), 0u);
        EXPECT_THAT(HostDriver::Violations(), ::testing::IsEmpty());
    }

    static GSErrCode InCommand(const std::function<GSErrCode()>& body) {
        return ACAPI_CallUndoableCommand(GS::UniString("Builder Test"), body);
    }

    // Creates the attribute; its index.
    static API_AttributeIndex AddAttribute(API_Attribute attribute, const char* name) {
        std::snprintf(attribute.header.name, sizeof attribute.header.name, "%s", name);
        EXPECT_EQ(InCommand([&] { return ACAPI_Attribute_Create(&attribute, nullptr); }), NoError) << name;
        return attribute.header.index;
    }
    static API_Attribute Attribute(API_AttrTypeID type, API_AttributeIndex index) {
        API_Attribute attribute {};
        attribute.header.typeID = type;
        attribute.header.index = index;
        EXPECT_EQ(ACAPI_Attribute_Get(&attribute), NoError);
        return attribute;
    }
    static API_Element Element(const API_Guid& guid) {
        API_Element element {};
        element.header.guid = guid;
        EXPECT_EQ(ACAPI_Element_Get(&element), NoError);
        return element;
    }

private:
    std::size_t blocksAtStart = 0;
};

} // namespace BuilderTests
