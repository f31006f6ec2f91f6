#include "AddOnCopy.hpp"
#include "HostTest.hpp"
#include "LibraryDriver.hpp"
#include "Utf8.hpp"

#include "ACAPinc.h"

#include <filesystem>

namespace {

using OwnPartsFlow = TavroTest::HostTest;

// The add-on's own location is the file it was loaded from, and its library parts lie beside it
// in a form the host reads.
TEST_F(OwnPartsFlow, TheLoadedAddOnFindsItsPartsBesideItsFile) {
    TavroTest::AddOnCopy copy;
    std::string error;
    auto addOn = HostDriver::LoadedAddOn::Open((copy.Folder() / "Tavro.apx").string(), &error);
    ASSERT_NE(addOn, nullptr) << error;
    IO::Location own;
    ASSERT_EQ(ACAPI_GetOwnLocation(&own), NoError);
    std::filesystem::path file = TavroTest::Utf8(own.ToDisplayText());
    EXPECT_EQ(file, std::filesystem::absolute(copy.Folder() / "Tavro.apx").lexically_normal());

    GS::Array<IO::Location> parts;
    for (const char* name : {"Tavro Door.gsm", "Tavro Furniture.gsm"})
        parts.Push(IO::Location(GS::UniString((file.parent_path() / "gsm" / name).c_str(), CC_UTF8)));
    IO::Location library(GS::UniString(HostDriver::EmbeddedLibraryFolder().c_str(), CC_UTF8));
    const bool overwrite = true;
    ASSERT_EQ(ACAPI_LibraryManagement_CopyFilesIntoLibrary(&library, &parts, &overwrite), NoError);
    auto door = HostDriver::FindCataloguePart("Tavro Door");
    auto furniture = HostDriver::FindCataloguePart("Tavro Furniture");
    ASSERT_TRUE(door && furniture);
    EXPECT_EQ(door->kind, APILib_DoorID);
    EXPECT_EQ(furniture->kind, APILib_ObjectID);
    ASSERT_EQ(furniture->parameters.size(), 2u);
    EXPECT_STREQ(furniture->parameters[0].name, "A");
    EXPECT_STREQ(furniture->parameters[1].name, "B");

    addOn.reset();
    EXPECT_EQ(ACAPI_GetOwnLocation(&own), APIERR_GENERAL) << "an unloaded add-on has no file";
}

} // namespace
