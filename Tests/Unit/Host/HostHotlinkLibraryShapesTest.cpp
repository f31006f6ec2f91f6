// The host's hotlink, module-file, library and project interface as the stand-in declares it:
// enum values, record members and call signatures. A drift in any of them fails a row here.

#include "ACAPinc.h"

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

namespace {

template <class A, class B> constexpr bool Same = std::is_same_v<A, B>;

struct Value {
    const char* name;
    long long actual;
    long long expected;
};

TEST(HostHotlinkLibraryShapes, EnumValuesAreTheHosts) {
    const Value values[] = {
        {"APIHotlink_Module", APIHotlink_Module, 1},
        {"APIHotlink_XRef", APIHotlink_XRef, 2},
        {"APIHotlink_LocalFile", APIHotlink_LocalFile, 0},
        {"APIHotlink_TWFS", APIHotlink_TWFS, 1},
        {"APIHotlink_TWProject", APIHotlink_TWProject, 2},
        {"APIHotlink_SingleStory", APIHotlink_SingleStory, 0},
        {"APIHotlink_AllStories", APIHotlink_AllStories, 1},
        {"APILib_SpecID", APILib_SpecID, 1},
        {"APILib_WindowID", APILib_WindowID, 2},
        {"APILib_DoorID", APILib_DoorID, 3},
        {"APILib_ObjectID", APILib_ObjectID, 4},
        {"APILib_LampID", APILib_LampID, 5},
        {"APILib_RoomID", APILib_RoomID, 6},
        {"APILib_PropertyID", APILib_PropertyID, 7},
        {"APILib_PlanSignID", APILib_PlanSignID, 8},
        {"APILib_LabelID", APILib_LabelID, 9},
        {"APILib_MacroID", APILib_MacroID, 10},
        {"APILib_PictID", APILib_PictID, 11},
        {"APILib_ListSchemeID", APILib_ListSchemeID, 12},
        {"APILib_SkylightID", APILib_SkylightID, 13},
        {"APILib_OpeningSymbolID", APILib_OpeningSymbolID, 14},
    };
    for (const Value& v : values)
        EXPECT_EQ(v.actual, v.expected) << v.name;
}

struct Shape {
    const char* what;
    bool holds;
};

TEST(HostHotlinkLibraryShapes, RecordsHaveTheHostsMembersAndOwnership) {
    using Node = API_HotlinkNode;
    using Geo = API_GeoLocation;
    const Shape shapes[] = {
        // The hotlink node owns its locations: a destructor, no copy.
        {"API_HotlinkNode has a destructor", !std::is_trivially_destructible_v<Node>},
        {"API_HotlinkNode cannot be copied", !std::is_copy_constructible_v<Node>},
        {"API_HotlinkNode.guid", Same<decltype(Node::guid), API_Guid>},
        {"API_HotlinkNode.type", Same<decltype(Node::type), API_HotlinkTypeID>},
        {"API_HotlinkNode.storyRangeType", Same<decltype(Node::storyRangeType), API_HotlinkStoryRangeID>},
        {"API_HotlinkNode.updateTime", Same<decltype(Node::updateTime), GSTime>},
        {"API_HotlinkNode.sourceLocation", Same<decltype(Node::sourceLocation), IO::Location*>},
        {"API_HotlinkNode.storyInfo", Same<decltype(Node::storyInfo), API_StoryType**>},
        {"API_HotlinkNode.name", Same<decltype(Node::name), GS::uchar_t[API_UniLongNameLen]>},
        {"API_HotlinkNode.refFloorName", Same<decltype(Node::refFloorName), GS::uchar_t[API_UniLongNameLen]>},
        {"API_HotlinkNode.refFloorInd", Same<decltype(Node::refFloorInd), short>},
        {"API_HotlinkNode.ownerId", Same<decltype(Node::ownerId), GSType>},
        {"API_HotlinkNode.userData", Same<decltype(Node::userData), API_HotlinkUserData>},
        {"API_HotlinkNode.serverSourceLocation", Same<decltype(Node::serverSourceLocation), IO::Location*>},
        {"API_HotlinkNode.sourceType", Same<decltype(Node::sourceType), API_HotlinkSourceTypeID>},
        {"API_HotlinkNode.fileSize", Same<decltype(Node::fileSize), UInt64>},
        {"API_HotlinkNode.versionNumber", Same<decltype(Node::versionNumber), Int64>},

        {"API_ProjectInfo has a destructor", !std::is_trivially_destructible_v<API_ProjectInfo>},
        {"API_ProjectInfo.untitled", Same<decltype(API_ProjectInfo::untitled), bool>},
        {"API_ProjectInfo.teamwork", Same<decltype(API_ProjectInfo::teamwork), bool>},
        {"API_ProjectInfo.userId", Same<decltype(API_ProjectInfo::userId), short>},
        {"API_ProjectInfo.workGroupMode", Same<decltype(API_ProjectInfo::workGroupMode), Int32>},
        {"API_ProjectInfo.location", Same<decltype(API_ProjectInfo::location), IO::Location*>},
        {"API_ProjectInfo.location_team", Same<decltype(API_ProjectInfo::location_team), IO::Location*>},
        {"API_ProjectInfo.modiStamp", Same<decltype(API_ProjectInfo::modiStamp), UInt64>},
        {"API_ProjectInfo.projectPath", Same<decltype(API_ProjectInfo::projectPath), GS::UniString*>},
        {"API_ProjectInfo.projectName", Same<decltype(API_ProjectInfo::projectName), GS::UniString*>},

        {"API_GeoLocation.placeInfo", Same<decltype(Geo::placeInfo), API_PlaceInfo>},
        {"API_GeoLocation.surveyPointPosition", Same<decltype(Geo::surveyPointPosition), API_Coord3D>},
        {"API_GeoLocation.geoReferenceData", Same<decltype(Geo::geoReferenceData), API_GeoReferenceData>},
        {"API_PlaceInfo.longitude", Same<decltype(API_PlaceInfo::longitude), double>},
        {"API_PlaceInfo.latitude", Same<decltype(API_PlaceInfo::latitude), double>},
        {"API_PlaceInfo.altitude", Same<decltype(API_PlaceInfo::altitude), double>},
        {"API_PlaceInfo.north", Same<decltype(API_PlaceInfo::north), double>},
        {"API_GeoReferenceData.name", Same<decltype(API_GeoReferenceData::name), GS::UniString>},
        {"API_GeoReferenceData.description", Same<decltype(API_GeoReferenceData::description), GS::UniString>},
        {"API_GeoReferenceData.geodeticDatum", Same<decltype(API_GeoReferenceData::geodeticDatum), GS::UniString>},
        {"API_GeoReferenceData.verticalDatum", Same<decltype(API_GeoReferenceData::verticalDatum), GS::UniString>},
        {"API_GeoReferenceData.mapProjection", Same<decltype(API_GeoReferenceData::mapProjection), GS::UniString>},
        {"API_GeoReferenceData.mapZone", Same<decltype(API_GeoReferenceData::mapZone), GS::UniString>},
        {"API_GeoReferenceData.eastings", Same<decltype(API_GeoReferenceData::eastings), double>},
        {"API_GeoReferenceData.northings", Same<decltype(API_GeoReferenceData::northings), double>},
        {"API_GeoReferenceData.orthogonalHeight", Same<decltype(API_GeoReferenceData::orthogonalHeight), double>},
        {"API_GeoReferenceData.xAxisAbscissa", Same<decltype(API_GeoReferenceData::xAxisAbscissa), double>},
        {"API_GeoReferenceData.xAxisOrdinate", Same<decltype(API_GeoReferenceData::xAxisOrdinate), double>},
        {"API_GeoReferenceData.scale", Same<decltype(API_GeoReferenceData::scale), double>},

        {"API_LibPart is plain", std::is_trivially_copyable_v<API_LibPart>},
        {"API_LibPart.typeID", Same<decltype(API_LibPart::typeID), API_LibTypeID>},
        {"API_LibPart.index", Same<decltype(API_LibPart::index), Int32>},
        {"API_LibPart.docu_UName", Same<decltype(API_LibPart::docu_UName), GS::uchar_t[API_UniLongNameLen]>},
        {"API_LibPart.file_UName", Same<decltype(API_LibPart::file_UName), GS::uchar_t[API_UniLongNameLen]>},
        {"API_LibPart.missingDef", Same<decltype(API_LibPart::missingDef), bool>},
        {"API_LibPart.isTemplate", Same<decltype(API_LibPart::isTemplate), bool>},
        {"API_LibPart.isPlaceable", Same<decltype(API_LibPart::isPlaceable), bool>},
        {"API_LibPart.ownerID", Same<decltype(API_LibPart::ownerID), GSType>},
        {"API_LibPart.version", Same<decltype(API_LibPart::version), short>},
        {"API_LibPart.location", Same<decltype(API_LibPart::location), IO::Location*>},
        {"API_LibPart.ownUnID", Same<decltype(API_LibPart::ownUnID), char[128]>},
        {"API_LibPart.parentUnID", Same<decltype(API_LibPart::parentUnID), char[128]>},
        {"API_LibPartSection is plain", std::is_trivially_copyable_v<API_LibPartSection>},
        {"API_LibPartSection.sectType", Same<decltype(API_LibPartSection::sectType), GSType>},
        {"API_LibPartSection.subIdent", Same<decltype(API_LibPartSection::subIdent), unsigned short>},
        {"API_LibPartSection.version", Same<decltype(API_LibPartSection::version), short>},
        {"API_LibPartSection has nothing else", sizeof(API_LibPartSection) == 8},

        {"API_LibraryInfo.location", Same<decltype(API_LibraryInfo::location), IO::Location>},
        {"API_LibraryInfo.name", Same<decltype(API_LibraryInfo::name), GS::UniString>},
        {"API_LibraryInfo.libraryType", Same<decltype(API_LibraryInfo::libraryType), API_LibraryTypeID>},
        {"API_LibraryInfo.available", Same<decltype(API_LibraryInfo::available), bool>},
        {"API_LibraryInfo.readOnly", Same<decltype(API_LibraryInfo::readOnly), bool>},
        {"API_LibraryInfo.filler", Same<decltype(API_LibraryInfo::filler), bool[2]>},
        {"API_LibraryInfo.twServerUrl", Same<decltype(API_LibraryInfo::twServerUrl), GS::UniString>},
        {"API_LibraryInfo.urlWebLibrary", Same<decltype(API_LibraryInfo::urlWebLibrary), GS::UniString>},

        {"ACAPI::Error.text is a std::string", Same<decltype(ACAPI::Error::text), std::string>},
        {"ACAPI::Error from a code and a std::string",
         std::is_constructible_v<ACAPI::Error, GSErrCode, const std::string&>},
        {"ACAPI::Error from a code and a string_view",
         std::is_constructible_v<ACAPI::Error, GSErrCode, std::string_view>},
        {"ACAPI::Error from a code and a C text", std::is_constructible_v<ACAPI::Error, GSErrCode, const char*>},
    };
    for (const Shape& shape : shapes)
        EXPECT_TRUE(shape.holds) << shape.what;
}

TEST(HostHotlinkLibraryShapes, CallsHaveTheHostsSignatures) {
    namespace L = ACAPI::Library;
    const Shape calls[] = {
        {"ACAPI_Hotlink_GetHotlinkNodes",
         Same<decltype(&ACAPI_Hotlink_GetHotlinkNodes),
              GSErrCode (*)(const API_HotlinkTypeID*, GS::Array<API_Guid>*, bool*)>},
        {"ACAPI_Hotlink_GetHotlinkNode",
         Same<decltype(&ACAPI_Hotlink_GetHotlinkNode), GSErrCode (*)(API_HotlinkNode*, bool*)>},
        {"ACAPI_Hotlink_GetHotlinkStoryInfo",
         Same<decltype(&ACAPI_Hotlink_GetHotlinkStoryInfo), GSErrCode (*)(API_HotlinkNode*)>},
        {"ACAPI_Hotlink_CreateHotlinkNode",
         Same<decltype(&ACAPI_Hotlink_CreateHotlinkNode), GSErrCode (*)(API_HotlinkNode*)>},
        {"ACAPI_Hotlink_DeleteHotlinkNode",
         Same<decltype(&ACAPI_Hotlink_DeleteHotlinkNode), GSErrCode (*)(const API_Guid*)>},
        {"ACAPI_ProjectOperation_SaveAsModuleFile",
         Same<decltype(&ACAPI_ProjectOperation_SaveAsModuleFile),
              GSErrCode (*)(const IO::Location*, GS::Array<API_Elem_Head>*)>},
        {"ACAPI_ProjectOperation_Project",
         Same<decltype(&ACAPI_ProjectOperation_Project), GSErrCode (*)(API_ProjectInfo*)>},
        {"ACAPI_ProjectSetting_GetOffset",
         Same<decltype(&ACAPI_ProjectSetting_GetOffset), GSErrCode (*)(API_Coord*)>},
        {"ACAPI_GeoLocation_GetGeoLocation",
         Same<decltype(&ACAPI_GeoLocation_GetGeoLocation), GSErrCode (*)(API_GeoLocation*)>},
        {"ACAPI_LibraryPart_Search",
         Same<decltype(&ACAPI_LibraryPart_Search), GSErrCode (*)(API_LibPart*, bool, bool)>},
        {"ACAPI_LibraryManagement_CopyFilesIntoLibrary",
         Same<decltype(&ACAPI_LibraryManagement_CopyFilesIntoLibrary),
              GSErrCode (*)(const IO::Location*, const GS::Array<IO::Location>*, const bool*)>},
        {"ACAPI_LibraryManagement_OverwriteLibPart",
         Same<decltype(&ACAPI_LibraryManagement_OverwriteLibPart), GSErrCode (*)(bool)>},
        {"ACAPI_LibraryManagement_GetLibraries",
         Same<decltype(&ACAPI_LibraryManagement_GetLibraries), GSErrCode (*)(GS::Array<API_LibraryInfo>*, Int32*)>},
        {"ACAPI::Library::GetLibraryManager takes no token",
         Same<decltype(&L::GetLibraryManager), ACAPI::Result<L::LibraryManager> (*)()>},
        {"LibraryManager::GetEmbeddedLibrary answers a plain Result",
         Same<decltype(&L::LibraryManager::GetEmbeddedLibrary), ACAPI::Result<L::Library> (L::LibraryManager::*)() const>},
    };
    for (const Shape& call : calls)
        EXPECT_TRUE(call.holds) << call.what;
}

// Default arguments are part of how the add-on calls: these calls compile only with them.
TEST(HostHotlinkLibraryShapes, OptionalArgumentsMayBeLeftOut) {
    const Shape defaults[] = {
        {"GetHotlinkNodes(type, list)",
         std::is_invocable_r_v<GSErrCode, decltype([](const API_HotlinkTypeID* t, GS::Array<API_Guid>* l) {
                                   return ACAPI_Hotlink_GetHotlinkNodes(t, l);
                               }),
                               const API_HotlinkTypeID*, GS::Array<API_Guid>*>},
        {"GetHotlinkNode(node)", std::is_invocable_r_v<GSErrCode, decltype([](API_HotlinkNode* n) {
                                                           return ACAPI_Hotlink_GetHotlinkNode(n);
                                                       }),
                                                       API_HotlinkNode*>},
        {"SaveAsModuleFile(location)", std::is_invocable_r_v<GSErrCode, decltype([](const IO::Location* l) {
                                                                 return ACAPI_ProjectOperation_SaveAsModuleFile(l);
                                                             }),
                                                             const IO::Location*>},
    };
    for (const Shape& d : defaults)
        EXPECT_TRUE(d.holds) << d.what;
}

} // namespace
