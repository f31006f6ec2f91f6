// The stand-in's browser bridge, enums, story and unit records, palette and menu types and call
// signatures against the host's interface: each value and shape is checked, so a drift fails here.

#include "ACAPinc.h"
#include "DGBrowser.hpp"
#include "DGPanel.hpp"
#include "JavascriptEngine.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace {

struct EnumValue {
    const char* name;
    long long actual;
    long long host;
};

void ExpectValues(std::initializer_list<EnumValue> values) {
    for (const EnumValue& v : values)
        EXPECT_EQ(v.actual, v.host) << v.name;
}

#define VALUE(name, host) EnumValue{#name, static_cast<long long>(name), host}

constexpr long long Code(const char (&c)[5]) {
    return (static_cast<long long>(c[0]) << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
}

template <typename Member, typename Record>
constexpr bool MemberIs(Member Record::*) {
    return true;
}
#define MEMBER_TYPE(record, member, type) \
    EXPECT_TRUE((std::is_same_v<decltype(record::member), type>)) << #record "::" #member

template <typename T>
constexpr bool kHasGetURL = requires(const T& browser) { browser.GetURL(); };
template <typename T>
constexpr bool kHasGetSize = requires(const T& array) { array.GetSize(); };
template <typename T>
constexpr bool kCallIsPublic = requires(const T& function) { function.Call(GS::Ref<JS::Base>()); };
template <typename T>
constexpr bool kHasGetItems = requires(const T& object) { object.GetItems(); };

TEST(HostBridgeEnumShapes, StoryCommands) {
    ExpectValues({VALUE(APIStory_GoTo, 0), VALUE(APIStory_Delete, 1), VALUE(APIStory_InsAbove, 2),
                  VALUE(APIStory_InsBelow, 3), VALUE(APIStory_SetHeight, 4), VALUE(APIStory_Rename, 5),
                  VALUE(APIStory_SetElevation, 6), VALUE(APIStory_SetDispOnSections, 7)});
}

TEST(HostBridgeEnumShapes, SolidOperations) {
    ExpectValues({VALUE(APISolid_Substract, Code("SSUB")), VALUE(APISolid_SubstUp, Code("SSUU")),
                  VALUE(APISolid_SubstDown, Code("SSUD")), VALUE(APISolid_Intersect, Code("SINT")),
                  VALUE(APISolid_Add, Code("SADD"))});
}

TEST(HostBridgeEnumShapes, LengthUnitsAreAnEnumClass) {
    EXPECT_TRUE(std::is_enum_v<API_LengthTypeID>);
    EXPECT_FALSE((std::is_convertible_v<API_LengthTypeID, int>)); // scoped
    ExpectValues({VALUE(API_LengthTypeID::Meter, 0), VALUE(API_LengthTypeID::Decimeter, 1),
                  VALUE(API_LengthTypeID::Centimeter, 2), VALUE(API_LengthTypeID::Millimeter, 3),
                  VALUE(API_LengthTypeID::FootFracInch, 4), VALUE(API_LengthTypeID::FootDecInch, 5),
                  VALUE(API_LengthTypeID::DecFoot, 6), VALUE(API_LengthTypeID::FracInch, 7),
                  VALUE(API_LengthTypeID::DecInch, 8), VALUE(API_LengthTypeID::KiloMeter, 9),
                  VALUE(API_LengthTypeID::Yard, 10)});
}

TEST(HostBridgeEnumShapes, WorkingUnitPreferences) {
    EXPECT_TRUE(std::is_trivial_v<API_WorkingUnitPrefs>);
    MEMBER_TYPE(API_WorkingUnitPrefs, lengthUnit, API_LengthTypeID);
    MEMBER_TYPE(API_WorkingUnitPrefs, roundInch, short);
    MEMBER_TYPE(API_WorkingUnitPrefs, lenDecimals, short);
    MEMBER_TYPE(API_WorkingUnitPrefs, areaDecimals, short);
    MEMBER_TYPE(API_WorkingUnitPrefs, volumeDecimals, short);
    MEMBER_TYPE(API_WorkingUnitPrefs, angleDecimals, short);
    MEMBER_TYPE(API_WorkingUnitPrefs, angleAccuracy, short);
    EXPECT_TRUE(MemberIs(&API_WorkingUnitPrefs::areaUnit) && MemberIs(&API_WorkingUnitPrefs::volumeUnit) &&
                MemberIs(&API_WorkingUnitPrefs::angleUnit));
}

TEST(HostBridgeEnumShapes, StoryRecords) {
    EXPECT_TRUE(std::is_trivial_v<API_StoryType>);
    MEMBER_TYPE(API_StoryType, index, short);
    MEMBER_TYPE(API_StoryType, floorId, short);
    MEMBER_TYPE(API_StoryType, dispOnSections, bool);
    MEMBER_TYPE(API_StoryType, level, double);
    MEMBER_TYPE(API_StoryType, uName, GS::uchar_t[API_UniLongNameLen]);

    EXPECT_TRUE(std::is_trivial_v<API_StoryInfo>);
    MEMBER_TYPE(API_StoryInfo, firstStory, short);
    MEMBER_TYPE(API_StoryInfo, lastStory, short);
    MEMBER_TYPE(API_StoryInfo, actStory, short);
    MEMBER_TYPE(API_StoryInfo, skipNullFloor, bool);
    MEMBER_TYPE(API_StoryInfo, data, API_StoryType**);
    MEMBER_TYPE(API_StoryInfo, ghostStory, API_GhostStoryType);

    EXPECT_TRUE(std::is_trivial_v<API_StoryCmdType>);
    MEMBER_TYPE(API_StoryCmdType, action, API_StoryCmdID);
    MEMBER_TYPE(API_StoryCmdType, index, short);
    MEMBER_TYPE(API_StoryCmdType, dispOnSections, bool);
    MEMBER_TYPE(API_StoryCmdType, dontRebuild, bool);
    MEMBER_TYPE(API_StoryCmdType, height, double);
    MEMBER_TYPE(API_StoryCmdType, elevation, double);
    MEMBER_TYPE(API_StoryCmdType, uName, GS::uchar_t[API_UniLongNameLen]);
}

TEST(HostBridgeEnumShapes, NotifyEventsAndPaletteMessages) {
    ExpectValues({VALUE(APINotify_New, 0x1), VALUE(APINotify_NewAndReset, 0x2), VALUE(APINotify_Open, 0x4),
                  VALUE(APINotify_PreSave, 0x8), VALUE(APINotify_Save, 0x10), VALUE(APINotify_Close, 0x20),
                  VALUE(APINotify_Quit, 0x40), VALUE(APINotify_TempSave, 0x80),
                  VALUE(APINotify_SendChanges, 0x8000), VALUE(APINotify_ReceiveChanges, 0x10000),
                  VALUE(APINotify_ChangeProjectDB, 0x40000), VALUE(APINotify_ChangeWindow, 0x80000),
                  VALUE(APINotify_ChangeFloor, 0x100000), VALUE(APINotify_ChangeLibrary, 0x200000),
                  VALUE(APINotify_AllInputFinished, 0x400000), VALUE(APINotify_UnitChanged, 0x800000),
                  VALUE(APINotify_SideviewCreated, 0x1000000), VALUE(APINotify_SideviewRebuilt, 0x2000000),
                  VALUE(APINotify_PropertyVisibilityChanged, 0x4000000),
                  VALUE(APINotify_ClassificationVisibilityChanged, 0x8000000),
                  VALUE(APINotify_ShowIn3DChanged, 0x10000000)});
    ExpectValues({VALUE(APIPalMsg_ClosePalette, 1), VALUE(APIPalMsg_HidePalette_Begin, 2),
                  VALUE(APIPalMsg_HidePalette_End, 3), VALUE(APIPalMsg_DisableItems_Begin, 4),
                  VALUE(APIPalMsg_DisableItems_End, 5), VALUE(APIPalMsg_OpenPalette, 6),
                  VALUE(APIPalMsg_IsPaletteVisible, 7)});
}

TEST(HostBridgeEnumShapes, MenuItemReference) {
    MEMBER_TYPE(API_MenuItemRef, menuResID, short);
    MEMBER_TYPE(API_MenuItemRef, filler_1, short);
    MEMBER_TYPE(API_MenuItemRef, itemIndex, Int32);
    MEMBER_TYPE(API_MenuItemRef, filler_2, Int32[2]);
    EXPECT_EQ(offsetof(API_MenuItemRef, filler_1), 2u);
    EXPECT_EQ(offsetof(API_MenuItemRef, itemIndex), 4u);
    EXPECT_EQ(offsetof(API_MenuItemRef, filler_2), 8u);
}

TEST(HostBridgeEnumShapes, JavaScriptValues) {
    ExpectValues({VALUE(JS::Value::DEFAULT, 0), VALUE(JS::Value::BOOL, 1), VALUE(JS::Value::INTEGER, 2),
                  VALUE(JS::Value::UINTEGER, 3), VALUE(JS::Value::DOUBLE, 4), VALUE(JS::Value::STRING, 5)});
    const std::pair<JS::Value, JS::Value::ValueType> made[] = {
        {JS::Value(true), JS::Value::BOOL},         {JS::Value(Int32(-1)), JS::Value::INTEGER},
        {JS::Value(UInt32(1)), JS::Value::UINTEGER}, {JS::Value(0.5), JS::Value::DOUBLE},
        {JS::Value(GS::UniString("a")), JS::Value::STRING}, {JS::Value("a"), JS::Value::STRING},
    };
    for (const auto& [value, type] : made)
        EXPECT_EQ(value.GetType(), type);
    EXPECT_TRUE((std::is_same_v<decltype(JS::Value().GetType()), JS::Value::ValueType>));
    EXPECT_TRUE((std::is_same_v<decltype(JS::Value().GetInteger()), Int32>));
    EXPECT_TRUE((std::is_same_v<decltype(JS::Value().GetUInteger()), UInt32>));
    EXPECT_TRUE((std::is_same_v<decltype(JS::Value().GetDouble()), double>));
    EXPECT_TRUE((std::is_same_v<decltype(JS::Value().GetBool()), bool>));
    EXPECT_TRUE((std::is_same_v<decltype(JS::Value().GetString()), const GS::UniString&>));
    EXPECT_TRUE((std::is_same_v<decltype(JS::Value().IsNull()), bool>));
}

TEST(HostBridgeEnumShapes, JavaScriptContainersAndFunctions) {
    using Callback = std::function<GS::Ref<JS::Base>(GS::Ref<JS::Base>)>;
    EXPECT_TRUE(std::is_default_constructible_v<JS::Function>);
    EXPECT_TRUE((std::is_constructible_v<JS::Function, const GS::UniString&>));
    EXPECT_TRUE((std::is_constructible_v<JS::Function, const GS::UniString&, const Callback&>));
    EXPECT_FALSE(kCallIsPublic<JS::Function>);
    EXPECT_TRUE((std::is_same_v<decltype(std::declval<const JS::Object&>().GetItemTable()),
                                const GS::HashTable<GS::UniString, GS::Ref<JS::Base>>&>));
    EXPECT_FALSE(kHasGetItems<JS::Object>);
    EXPECT_TRUE((std::is_same_v<decltype(&JS::Object::CalledFromJSSide),
                                GS::Ref<JS::Base> (JS::Object::*)(const GS::UniString&, GS::Ref<JS::Base>) const>));
    EXPECT_TRUE((std::is_same_v<decltype(std::declval<const JS::Array&>().GetItemArray()),
                                const GS::Array<GS::Ref<JS::Base>>&>));
    EXPECT_FALSE(kHasGetSize<JS::Array>);
}

TEST(HostBridgeEnumShapes, BrowserItem) {
    EXPECT_TRUE((std::is_same_v<decltype(&DG::Browser::ExecuteJS), bool (DG::Browser::*)(const GS::UniString&)>));
    EXPECT_TRUE((std::is_same_v<decltype(&DG::Browser::RegisterAsynchJSObject),
                                bool (DG::Browser::*)(GS::Ref<JS::Object>)>));
    EXPECT_TRUE((std::is_same_v<decltype(&DG::Browser::LoadURL), void (DG::Browser::*)(const GS::UniString&)>));
    EXPECT_TRUE((std::is_same_v<decltype(&DG::Browser::LoadHTML), void (DG::Browser::*)(const GS::UniString&)>));
    EXPECT_TRUE((std::is_same_v<decltype(&DG::Browser::UnregisterJSObject),
                                void (DG::Browser::*)(const GS::UniString&)>));
    EXPECT_FALSE(kHasGetURL<DG::Browser>);
    EXPECT_TRUE((std::is_same_v<decltype(&DG::PanelObserver::PanelOpened),
                                void (DG::PanelObserver::*)(const DG::PanelOpenEvent&)>));
}

TEST(HostBridgeEnumShapes, CallSignatures) {
    EXPECT_TRUE((std::is_same_v<decltype(&ACAPI_Element_NeigToCoord), GSErrCode (*)(API_Neig*, API_Coord3D*, API_Coord3D*)>));
    EXPECT_TRUE((std::is_same_v<decltype(&ACAPI_Element_SolidLink_Create),
                                GSErrCode (*)(API_Guid, API_Guid, API_SolidOperationID, GSFlags)>));
    EXPECT_TRUE((std::is_same_v<decltype(&ACAPI_GetReleaseNumber), void (*)(API_ServerApplicationInfo*)>));
    EXPECT_TRUE((std::is_same_v<decltype(&ACAPI_Attribute_GetNum), GSErrCode (*)(API_AttrTypeID, UInt32&)>));
    EXPECT_TRUE((std::is_same_v<decltype(&ACAPI_RegisterModelessWindow),
                                GSErrCode (*)(Int32, APIPaletteControlCallBackProc*, GSFlags, const API_Guid&)>));
    // The defaulted parameters (compiled, not run): the document point, the palette identifier and
    // the selection's partial-selection flag.
    [[maybe_unused]] auto defaults = [](API_Neig* neig, API_Coord3D* point, API_SelectionInfo* info,
                                        GS::Array<API_Neig>* neigs) {
        ACAPI_Element_NeigToCoord(neig, point);
        ACAPI_RegisterModelessWindow(0, nullptr, 0);
        ACAPI_Selection_Get(info, neigs, false);
    };
}

} // namespace
